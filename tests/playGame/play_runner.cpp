// The game's launcher as the play screen's scripts need it: the settings record taken over from the
// documents folder, the language, the sounds and every registered scene, entered by a script's
// `goto`. Scenes the game does not register yet are stood in for by the small ones below.
#include "app/debug_log.h"
#include "app/documents.h"
#include "app/globals.h"
#include "app/language_choice.h"
#include "app/scale_mode.h"
#include "app/sounds.h"
#include "data/translations.h"
#include "platform/launch.h"
#include "platform/log.h"
#include "scenes/playGame/play_record.h"
#include "scenes/registry.h"

#include <string>

namespace {

// Enters the scene it came from again after a short pause, so that scene is built anew.
class RestartStandIn final : public hb::Scene {
  public:
    void show(const hb::SceneEvent& e) override {
        if (e.phase != hb::ScenePhase::Did || !e.params.from) return;
        const std::string back = *e.params.from;
        platform().scenes().removeScene(back);
        hb::currentScene = "restartGame";
        performWithDelay(200, [this, back](const hb::TimerEvent&) {
            platform().scenes().gotoScene(
                back,
                {.effect = hb::SceneEffect::Fade, .time = 100, .params = {.from = "restartGame"}});
        });
    }
    void hide(const hb::SceneEvent& e) override {
        if (e.phase == hb::ScenePhase::Will) hb::currentScene = "none";
    }
};

// A plain screen naming itself and the result it was handed.
class LabelStandIn final : public hb::Scene {
  public:
    explicit LabelStandIn(std::string title) : title_(std::move(title)) {}
    void show(const hb::SceneEvent& e) override {
        if (e.phase == hb::ScenePhase::Will && name() == "gameSites") {
            // The city map starts every match from round 1.
            hb::resetRoundRecord(hb::myGameSettings);
        }
        if (e.phase != hb::ScenePhase::Did) return;
        if (e.params.from && *e.params.from != name())
            platform().scenes().removeScene(*e.params.from);
        hb::currentScene = name();
        hb::TextOptions t;
        t.text = title_ + " result " +
                 (e.params.result ? std::to_string(*e.params.result) : std::string("none"));
        t.x = screen().centerX;
        t.y = screen().centerY;
        display().newText(view(), t);
    }
    void hide(const hb::SceneEvent& e) override {
        if (e.phase == hb::ScenePhase::Will) hb::currentScene = "none";
    }

  private:
    std::string title_;
};

void registerStandIns(hb::Platform& p) {
    hb::SceneManager& scenes = p.scenes();
    if (!scenes.isRegistered("restartGame")) scenes.registerScene<RestartStandIn>("restartGame");
    for (const char* name : {"mainMenu", "gameSites"}) {
        if (scenes.isRegistered(name)) continue;
        scenes.registerScene(name, [name] { return std::make_unique<LabelStandIn>(name); });
    }
}

}  // namespace

int main(int argc, char** argv) {
    hb::GameHooks hooks;
    hooks.setup = [](hb::Platform& p) {
        hb::setDebugLogEnabled(p.options().log);
        hb::setPlatformLogSink([](std::string_view line) { hb::debugLog(line); });
        if (!p.documentsDir().empty()) hb::setDocumentsFolder(p.documentsDir());
        // The content area as start-up chooses it: the scale mode of the documents folder.
        hb::ScreenInfo screen;
        screen.pixelWidth = p.device().pixelWidth();
        screen.pixelHeight = p.device().pixelHeight();
        screen.topInset = p.device().insets().top;
        screen.leftInset = p.device().insets().left;
        screen.bottomInset = p.device().insets().bottom;
        screen.rightInset = p.device().insets().right;
        screen.portrait = hb::isPortrait(p.device().orientation());
        const hb::ContentConfig cfg = hb::configureContentAtLaunch(screen, hb::documentsFolder());
        p.setContentArea({cfg.width, cfg.height,
                          cfg.scaling == hb::ContentScaling::letterbox ? hb::ContentFit::KeepRatio
                                                                       : hb::ContentFit::Stretch,
                          cfg.framesPerSecond});
        const hb::DeviceInfo& info = p.device().info();
        hb::myDeviceID = info.deviceId;
        hb::myGameSettings = hb::takeOverSettings(hb::documentsFolder(), hb::myDeviceID);
        hb::language =
            hb::chooseLanguage({info.localeLanguage, info.localeCountry, info.uiLanguage});
        hb::loadGameSounds(p);
        hb::registerAllScenes(p);
        registerStandIns(p);
    };
    hooks.start = [](hb::Platform&) {};
    return hb::launchGame(argc, argv, hooks);
}
