// The headless game of the shell tests.
#include "tests/scenes/shell_support.h"

#include <sstream>

#include "app/documents.h"
#include "app/platform/script_commands.h"
#include "app/platform/sounds.h"
#include "app/platform/startup.h"
#include "platform/script.h"
#include "platform/text_layout.h"
#include "scenes/registry.h"

namespace hb::test {

namespace {

// Until the play scene joins the build, a stand-in takes its name so that "Play" leads somewhere.
class PlayGameStandIn final : public Scene {
  public:
    // Once the new scene is fully shown, the one it came from is removed. A scene opened without a
    // predecessor has no from, so there is nothing to remove.
    void show(const SceneEvent& e) override {
        if (e.phase == ScenePhase::Did && e.params.from) {
            platform().scenes().removeScene(*e.params.from);
        }
    }
};

}  // namespace

// The order matters: the log is captured and the documents folder set before anything can log or
// read files, and the scenes, commands and sounds are in place before the launch uses them.
Shell::Shell(const std::filesystem::path& documents, const ShellOptions& o) {
    capture_ = std::make_unique<DebugLogCapture>(
        [this](std::string_view line) { log.emplace_back(line); });
    setDocumentsFolder(documents);
    session_ = std::make_unique<Session>();
    PlatformOptions po;
    po.headless = true;
    po.assetRoot = HB_BUILD_DIR;
    po.screenWidth = o.width;
    po.screenHeight = o.height;
    po.insets = o.insets;
    po.documentsDir = documents.string();
    parseLocaleTag(o.locale, po.device);
    // A fixed id keeps runs repeatable, and the startup tests put the same one into the records
    // they store.
    po.device.deviceId = "5f3c8a2e9b1d4c7a8e6f0b2d4a6c8e1f";
    std::string error;
    platform_ = Platform::create(po, error);
    // Throwing here means that no test ever holds a shell without a platform, so the other methods
    // use platform_ unchecked.
    if (!platform_) throw std::runtime_error(error);
    configureScreenAtLaunch(*platform_, *session_);
    registerAllScenes(*platform_, *session_);
    if (!platform_->scenes().isRegistered("playGame")) {
        platform_->scenes().registerScene<PlayGameStandIn>("playGame");
    }
    addGameScriptCommands(*platform_, *session_);
    session_->sounds.loadGameSounds(*platform_);
    if (o.start) startGame(*platform_, *session_);
}

// The scenes go while the platform and session they use still exist. The log capture ends after
// the platform, so lines written during its teardown still reach log.
Shell::~Shell() {
    platform_->scenes().clear();
    platform_.reset();
    capture_.reset();
    setDocumentsFolder({});
}

std::string Shell::run(const std::string& lines) {
    ScriptProgram program;
    std::ostringstream err;
    // Parsing covers the whole text before anything runs, and a parse error skips the run. "test"
    // is the source name that appears in messages such as "test:2: ".
    if (parseScriptText(platform_->scriptCommands(), lines, "test", program, err) != 0 ||
        runScriptProgram(*platform_, program, err) != 0) {
        return err.str();
    }
    return "";
}

DisplayObject* Shell::named(const std::string& name) const {
    // Removed objects are skipped, and if several share the name the last one found is returned;
    // null means none.
    auto found = findObjects(platform_->display().root(), [&](const DisplayObject& o) {
        return o.name == name && !o.isRemoved();
    });
    return found.empty() ? nullptr : found.back();
}

bool Shell::showsText(const std::string& text) const {
    return !findObjects(platform_->display().root(), [&](const DisplayObject& o) {
                // The kind is checked before the cast. The whole text must match, with no-break
                // marks taken out so that tests can write plain strings.
                return o.kind() == DisplayKind::Text &&
                       withoutNoBreakMarks(static_cast<const Text&>(o).text()) == text &&
                       o.isShown();
            }).empty();
}

int Shell::played(const std::string& file) const {
    int n = 0;
    for (const PlayedSound& s : platform_->sound().history()) n += s.file == file;
    return n;
}

// Compares whole lines, so part of a logged line does not count.
bool Shell::logged(const std::string& line) const {
    for (const std::string& l : log) {
        if (l == line) return true;
    }
    return false;
}

std::string toMainMenu(Shell& shell) {
    std::string out = shell.run("wait 600\nexpect scene mainMenu");
    if (!out.empty()) return out;
    // Only the first-visit overlay is closed, by a tap 50 units above the centre. Any other
    // overlay still open at the end is returned as an error.
    if (shell.platform().scenes().overlayName() == "orientationInstruction") {
        shell.platform().tap(shell.platform().screen().centerX,
                             shell.platform().screen().centerY - 50);
        shell.advance(200);
    }
    shell.advance(1100);
    return shell.platform().scenes().overlayName().empty() ? "" : "an overlay is still open";
}

}  // namespace hb::test
