// Loading pictures with SDL_image, finding the Chinese font with fontconfig, and text layout.
#include "platform/sdl/sdl_assets.h"

#include "platform/log.h"
#include "platform/sdl/sdl_parts.h"
#include "platform/text_layout.h"

#include <SDL_image.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace hb {

// ---- libraries ----

SdlLibraries::SdlLibraries() {
    // Starts no subsystem, so this also works where there is no display; video and audio are added
    // by those who need them.
    if (SDL_Init(0) != 0) {
        error_ = std::string("SDL did not start: ") + SDL_GetError();
        return;
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    if (TTF_Init() != 0) {
        // The message is read before the quit calls, and what was started is undone here because
        // the destructor does nothing unless ok_ is set.
        error_ = std::string("SDL_ttf did not start: ") + TTF_GetError();
        IMG_Quit();
        SDL_Quit();
        return;
    }
    ok_ = true;
}

SdlLibraries::~SdlLibraries() {
    if (!ok_) return;
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
}

// ---- the system font ----

namespace {
// Asks fontconfig for its fonts in order of closeness to a Traditional Chinese sans-serif. The
// first one listing Taiwan Chinese, mainland Chinese and English wins; failing that, the first
// with a file. An empty path means there was none.
SystemFontFile findSystemFont() {
    SystemFontFile found;
    if (!FcInit()) return found;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=zh-tw"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    // FcFalse keeps fonts that add no new characters to those before them, as one of these may be
    // the one that covers both scripts.
    FcFontSet* fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    auto take = [&](FcPattern* font, bool chinese) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || file == nullptr) {
            return false;
        }
        int index = 0;
        // One file can hold several faces; without an index in the pattern it stays 0.
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        // Copied into a string, because fontconfig's memory is released before the result is
        // returned.
        found.path = reinterpret_cast<const char*>(file);
        found.index = index;
        found.coversChinese = chinese;
        return true;
    };
    if (fonts != nullptr) {
        for (int i = 0; i < fonts->nfont && found.path.empty(); ++i) {
            FcLangSet* langs = nullptr;
            if (FcPatternGetLangSet(fonts->fonts[i], FC_LANG, 0, &langs) != FcResultMatch) {
                continue;
            }
            const auto tw = reinterpret_cast<const FcChar8*>("zh-tw");
            const auto cn = reinterpret_cast<const FcChar8*>("zh-cn");
            const auto en = reinterpret_cast<const FcChar8*>("en");
            // Both territories need an exact match: a font for one kind of Chinese compares as a
            // different territory for the other, not as equal.
            if (FcLangSetHasLang(langs, tw) == FcLangEqual &&
                FcLangSetHasLang(langs, cn) == FcLangEqual &&
                FcLangSetHasLang(langs, en) == FcLangEqual) {
                take(fonts->fonts[i], true);
            }
        }
        // Nothing covers Chinese: any font at all, the closest first.
        for (int i = 0; i < fonts->nfont && found.path.empty(); ++i) take(fonts->fonts[i], false);
        FcFontSetDestroy(fonts);
    }
    FcPatternDestroy(pattern);
    FcFini();
    return found;
}
}  // namespace

// The search and its message happen on the first call; later calls return the same object.
const SystemFontFile& systemFontFile() {
    static const SystemFontFile font = [] {
        SystemFontFile f = findSystemFont();
        if (f.path.empty()) {
            platformError("no font was found at all: texts will not show");
        } else if (!f.coversChinese) {
            platformError(
                "no installed font covers both Traditional and Simplified Chinese; "
                "falling back to " +
                f.path + ", where Chinese text shows as boxes");
        } else {
            platformNote("font: " + f.path);
        }
        return f;
    }();
    return font;
}

// ---- assets ----

std::unique_ptr<AssetSource> makeSdlAssets(const std::string& assetRoot) {
    return std::make_unique<SdlAssets>(assetRoot);
}

SdlAssets::SdlAssets(std::string assetRoot) : root_(std::move(assetRoot)) {
    // Searches now, so a message about fonts comes at start-up and not with the first text.
    systemFontFile();
}

// Must run while SDL_ttf is still started, since fonts cannot be closed after TTF_Quit.
SdlAssets::~SdlAssets() {
    for (auto& [name, s] : surfaces_) {
        if (s != nullptr) SDL_FreeSurface(s);
    }
    for (auto& [key, f] : fonts_) {
        if (f != nullptr) TTF_CloseFont(f);
    }
}

std::string SdlAssets::picPath(const std::string& file) const {
    // Names may carry the folder ("pic/crown.png") or not ("crown.png").
    const bool prefixed = file.rfind("pic/", 0) == 0;
    return root_ + "/pic/" + (prefixed ? file.substr(4) : file);
}

// The map owns the surface, so callers must not free it. A failed load is stored as nullptr, which
// means one message per file and no second try.
SDL_Surface* SdlAssets::surface(const std::string& file) {
    auto it = surfaces_.find(file);
    if (it != surfaces_.end()) return it->second;
    SDL_Surface* converted = nullptr;
    const std::string path = picPath(file);
    if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
        converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    if (converted == nullptr)
        platformError("image not loaded: " + path + " (" + IMG_GetError() + ")");
    surfaces_[file] = converted;
    return converted;
}

std::optional<ImageInfo> SdlAssets::imageInfo(const std::string& file) {
    SDL_Surface* s = surface(file);
    if (s == nullptr) return std::nullopt;
    return ImageInfo{s->w, s->h};
}

// Does not decode: for a picture not yet asked for, an existing file is enough. After a failed
// load the answer is false.
bool SdlAssets::hasImage(const std::string& file) {
    if (auto it = surfaces_.find(file); it != surfaces_.end()) return it->second != nullptr;
    std::error_code ec;
    return std::filesystem::is_regular_file(picPath(file), ec);
}

TTF_Font* SdlAssets::font(const Font& font, int pointSize) {
    // The clamped size goes into the key, so sizes beyond the range share one font.
    pointSize = std::clamp(pointSize, 1, 1000);
    std::string path = systemFontFile().path;
    int index = systemFontFile().index;
    if (!font.file.empty()) {
        const std::string own = picPath(font.file);
        if (std::filesystem::is_regular_file(own)) {
            path = own;
            // The system font's index has no meaning in another file, so the file's first face is
            // used.
            index = 0;
        } else if (!missingFontFiles_[own]) {
            // Looking the name up also creates its entry as false; setting it to true limits the
            // message to one per file.
            missingFontFiles_[own] = true;
            platformError("font not found: " + own + "; using the default font");
        }
    }
    if (path.empty()) return nullptr;
    const std::string key = path + "#" + std::to_string(index) + "#" + std::to_string(pointSize) +
                            (font.bold ? "b" : "");
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(path.c_str(), pointSize, index);
    if (f == nullptr && path != systemFontFile().path) {
        if (!missingFontFiles_[path]) {
            missingFontFiles_[path] = true;
            platformError("font not usable: " + path + " (" + TTF_GetError() +
                          "); using the default font");
        }
        // The replacement is stored under the asked file's key, so the unusable file is not opened
        // again for this size and weight.
        f = TTF_OpenFontIndex(systemFontFile().path.c_str(), pointSize, systemFontFile().index);
    }
    // The style belongs to the opened font, which is why bold has its own key: plain text would
    // otherwise turn bold as well.
    if (f != nullptr && font.bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    fonts_[key] = f;
    return f;
}

// Measures at the nearest whole point size, with one pixel counting as one layout unit. The
// painter scales the result later, so line breaks do not depend on the screen.
TextLayout SdlAssets::layoutText(const std::string& text, const Font& fontSpec, float size,
                                 float wrapWidth) {
    const int pt = std::max(1, static_cast<int>(std::lround(size)));
    TTF_Font* f = font(fontSpec, pt);
    auto measure = [&](const std::string& s) -> float {
        if (s.empty()) return 0;
        int w = 0, h = 0;
        if (f == nullptr || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) {
            // Without a measurement the width is guessed from the bytes: 5 bytes at size 20 give
            // 60. A Chinese character in UTF-8 usually counts as three.
            return 0.6f * static_cast<float>(pt) * static_cast<float>(s.size());
        }
        return static_cast<float>(w);
    };
    const float lineHeight = f != nullptr ? static_cast<float>(TTF_FontLineSkip(f)) : 1.2f * pt;
    return wrapText(text, wrapWidth, lineHeight, measure);
}

}  // namespace hb
