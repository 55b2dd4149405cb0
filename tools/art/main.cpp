// hb-art: draws every image of the manifest into a folder, and a contact sheet of them all; or,
// with --icons, the program's icon for the desktop in its sizes.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tools/art/contact.h"
#include "tools/art/drawers.h"
#include "tools/art/icon.h"
#include "tools/art/manifest.h"

namespace {

// Parses the command line and then does one of two jobs: it writes the desktop icons, or draws the
// manifest's images into a folder with an optional contact sheet. The manifest decides what is
// drawn and at what size, and the drawers are looked up by name. Exit status 2 means a bad request
// and 1 a failed write or a disagreement between manifest and drawers.
constexpr int jpegQuality = 90;

int usage(const char* problem) {
    std::fprintf(stderr,
                 "hb-art: %s\nusage: hb-art --out DIR [--only NAME]... [--contact FILE]\n"
                 "       hb-art --icons DIR --icon-name NAME\n",
                 problem);
    return 2;
}

// A linear search by exact name. The result points into the registry, so it holds only while that
// vector is alive and unchanged.
const hb::art::Drawer* findDrawer(const hb::art::Registry& drawers, std::string_view name) {
    for (const auto& d : drawers)
        if (d.name == name) return &d;
    return nullptr;
}

// Font and surface caches live until the libraries are told to let go; releasing them at the
// end keeps a leak checker's report down to our own allocations.
void releaseLibraries() {
    // Pango's font map goes first because it holds cairo and fontconfig objects, and fontconfig,
    // which the others rest on, is shut down last.
    pango_cairo_font_map_set_default(nullptr);
    cairo_debug_reset_static_data();
    FcFini();
}

int generate(int argc, char** argv) {
    std::string out;
    std::string contact;
    std::string icons;
    std::string iconName;
    std::set<std::string> only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Checking for a missing value up front lets each branch below use argv[++i] without a
        // bounds test. The value is taken as it stands, even if it looks like an option.
        if ((arg == "--out" || arg == "--only" || arg == "--contact" || arg == "--icons" ||
             arg == "--icon-name") &&
            i + 1 >= argc)
            return usage(("missing value after " + arg).c_str());
        if (arg == "--out")
            out = argv[++i];
        else if (arg == "--only")
            only.insert(argv[++i]);
        else if (arg == "--contact")
            contact = argv[++i];
        else if (arg == "--icons")
            icons = argv[++i];
        else if (arg == "--icon-name")
            iconName = argv[++i];
        else
            return usage(("unknown argument '" + arg + "'").c_str());
    }
    if (!icons.empty()) {
        // The name becomes the last part of a path, with .png added by writeAppIcons, so a slash
        // would point into another folder.
        if (iconName.empty() || iconName.find('/') != std::string::npos)
            return usage("--icons needs --icon-name, a plain file name");
        if (!hb::art::writeAppIcons(icons, iconName)) {
            std::fprintf(stderr, "hb-art: cannot write the icons into %s\n", icons.c_str());
            return 1;
        }
        return 0;
    }
    if (out.empty()) return usage("--out is required");
    const hb::art::Registry drawers = hb::art::allDrawers();
    // Unknown names are refused before the output folder is created or anything is drawn.
    for (const auto& name : only) {
        if (!findDrawer(drawers, name)) {
            std::fprintf(stderr, "hb-art: no image named '%s'\n", name.c_str());
            return 2;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    // The error code is tested rather than the return value, which is also false when the folder
    // already exists.
    if (ec) {
        std::fprintf(stderr, "hb-art: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }

    using hb::assets::AssetKind;
    using hb::assets::assetManifest;

    // The manifest and the drawers must name the same images, so that nothing is drawn that
    // the tests do not check and nothing listed is left undrawn.
    int problems = 0;
    // This check covers the whole registry even when --only narrows the drawing. A mismatch is
    // counted and the run goes on.
    for (const auto& d : drawers) {
        bool listed = false;
        for (const auto& e : assetManifest) listed = listed || e.name == d.name;
        if (!listed) {
            // A string_view need not end in a zero byte, so its length is passed along.
            std::fprintf(stderr, "hb-art: %.*s is drawn but not in the manifest\n",
                         static_cast<int>(d.name.size()), d.name.data());
            ++problems;
        }
    }

    std::vector<hb::art::ContactItem> drawn;
    for (const auto& e : assetManifest) {
        if (e.kind != AssetKind::png && e.kind != AssetKind::jpeg) continue;
        const std::string name(e.name);
        if (!only.empty() && !only.count(name)) continue;
        const hb::art::Drawer* d = findDrawer(drawers, e.name);
        if (!d) {
            std::fprintf(stderr, "hb-art: no drawer for %s\n", name.c_str());
            ++problems;
            continue;
        }
        hb::art::Canvas canvas = d->draw();
        // An image of the wrong size is neither written nor put on the contact sheet, but the loop
        // continues so that one run reports every such mismatch. A failed write, below, stops at
        // once.
        if (canvas.width() != e.width || canvas.height() != e.height) {
            std::fprintf(stderr, "hb-art: %s drawn at %dx%d, the manifest says %dx%d\n",
                         name.c_str(), canvas.width(), canvas.height(), e.width, e.height);
            ++problems;
            continue;
        }
        const std::string path = out + "/" + name;
        const bool ok =
            e.kind == AssetKind::png ? canvas.writePng(path) : canvas.writeJpeg(path, jpegQuality);
        if (!ok) {
            std::fprintf(stderr, "hb-art: cannot write %s\n", path.c_str());
            return 1;
        }
        // The canvas is moved, so this has to be its last use.
        drawn.push_back({name, e.frameWidth, e.frameCount, std::move(canvas)});
    }

    if (!contact.empty() && !hb::art::writeContactSheet(drawn, contact)) {
        std::fprintf(stderr, "hb-art: cannot write %s\n", contact.c_str());
        return 1;
    }
    return problems == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Drawing has its own function so that its canvases are destroyed before the libraries' caches
    // are released.
    const int status = generate(argc, argv);
    releaseLibraries();
    return status;
}
