// Start-up: the global state, the seed, the language, the splash with its progress bar and the
// chain of steps on one-shot timers that ends in the main menu.
#include "app/platform/startup.h"

#include <memory>
#include <string>

#include "app/debug_log.h"
#include "app/device.h"
#include "app/documents.h"
#include "app/language_choice.h"
#include "app/platform/scene_change.h"
#include "app/platform/session.h"
#include "app/platform/sounds.h"
#include "app/scale_mode.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "data/translations.h"
#include "rules/random.h"

namespace hb {

namespace {

// Takes the game from launch to the main menu in a chain of steps linked by one-shot timers, which
// gives control back to the platform between them. startGame fills the session and builds the game
// service, then runs initStep1 directly; the later steps rely on the language, settings and
// leaderboard flows already left in the session. The login steps check a flag and can end the wait
// early. The last step loads the sounds and opens the menu.
constexpr float barWidth = 200, barHeight = 20;

void setProgress(Session& s, int percent) {
    s.startupProgress = percent;
    // The bar is null before buildSplash and after removeStartupScreen; the percentage is stored
    // all the same.
    if (auto* bar = static_cast<Rect*>(s.startupProgressBar)) {
        // At 40 percent the width is 200 * 40 / 100 = 80.
        bar->setSize(barWidth * percent / 100.0f, barHeight);
    }
}

// A start-up step; each runs on a one-shot timer set by the one before.
using Step = void (*)(Platform&, Session&);

void after(Platform& p, Session& s, int ms, Step step) {
    // The timer holds references to the platform and the session, so both must outlive a pending
    // step.
    p.timers().performWithDelay(ms, [&p, &s, step](const TimerEvent&) { step(p, s); });
}

void stepLog(const char* name) {
    debugLog(std::string(name) + "()");
}

void buildSplash(Platform& p, Session& s) {
    Display& d = p.display();
    const ScreenMetrics& m = p.screen();
    Group& stage = d.stage();
    Image* bg = d.newImageRect(stage, m.landscape ? "Palvik.jpg" : "PalvikP.jpg",
                               m.actualContentWidth, m.actualContentHeight);
    bg->setPosition(m.centerX, m.centerY);
    bg->alpha = 0.9f;
    s.startupBgImg = bg;

    Image* title = d.newImage(stage, s.titleFileName);
    const float scale = m.landscape ? 1.0f : 0.8f;
    title->setScale(scale);
    // Placing the centre half the scaled height below the top of the screen puts the title's upper
    // edge on it: a picture 100 high at scale 0.8 has its centre 40 down.
    title->setPosition(m.centerX, m.screenOriginY + title->height() * scale / 2);
    s.startupBgTitle = title;

    TextOptions t;
    t.text = std::string(tr("Loading", s.language));
    t.font = Font::systemBold();
    t.fontSize = 56;
    t.x = 100;
    t.y = m.centerY;
    t.color = {0.8f, 0.5f, 0.1f, 1};
    Text* loading = d.newEmbossedText(stage, t);
    loading->setAnchor(0, 0.5f);
    loading->setEmbossColor({0.3f, 0.1f, 0, 1}, {0.9f, 0.7f, 0.3f, 1});
    s.startupTxt = loading;

    // The text is centred on centerY, so half its height reaches its lower edge, and the bar
    // follows 12 units below.
    const float barTop = m.centerY + loading->height() / 2 + 12;
    Rect* back = d.newRect(stage, 100, barTop, barWidth, barHeight);
    back->setAnchor(0, 0);
    back->setFillColor(0.4f, 0.4f, 0.4f);
    s.startupProgressBarBk = back;
    // The bar starts with no width. Its anchor is the top left corner, so setProgress makes it
    // grow to the right while its left edge stays in place.
    Rect* bar = d.newRect(stage, 100, barTop, 0, barHeight);
    bar->setAnchor(0, 0);
    bar->setFillColor(0.8f, 0.2f, 0.1f);
    s.startupProgressBar = bar;
}

bool onSystemEvent(Session& s, const SystemEvent& e) {
    switch (e.type) {
        case SystemEventType::ApplicationSuspend:
            debugLog("applicationSuspend");
            debugLog("..............................");
            break;
        case SystemEventType::ApplicationResume:
            // Phones re-apply their immersive system bars here; a desktop window has none.
            debugLog("applicationResume");
            break;
        case SystemEventType::ApplicationExit:
            // Closing the window loses nothing: what changed since the last save (the sound
            // switch, a style chosen) is written now.
            debugLog("applicationExit");
            saveData(s.myGameSettings);
            break;
        case SystemEventType::ApplicationStart:
            debugLog("applicationStart");
            break;
    }
    return true;
}

void initStep13(Platform& p, Session& s) {
    stepLog("initStep13");
    // The sounds come before the menu, since playOn drops anything asked for earlier.
    s.sounds.loadGameSounds(p);
    // An exit during the splash does not reach this listener. Added before initStep2, it could
    // save a record that had not yet been read from the documents folder.
    p.events().addSystemListener([&s](const SystemEvent& e) { return onSystemEvent(s, e); });
    p.scenes().gotoScene(sceneMainMenu, SceneOptions{.effect = SceneEffect::Fade, .time = 100});
}

// initStep7 .. initStep12 wait for the login, one step each.
template <int N>
void waitStep(Platform& p, Session& s) {
    stepLog(("initStep" + std::to_string(N)).c_str());
    // Step 7 shows 70 percent and step 12 shows 95.
    setProgress(s, 70 + 5 * (N - 7));
    // Once the login has succeeded, the remaining waits are skipped.
    if (s.hasLoginGameCenter) {
        after(p, s, 50, initStep13);
    } else if constexpr (N < 12) {
        // The constexpr test ends the chain at compile time; with a plain if, waitStep<12> would
        // instantiate waitStep<13> and so on without end.
        after(p, s, 250, waitStep<N + 1>);
    } else {
        // Without a login the menu still opens, after seven waits of 250 ms counted from
        // initStep6, or 1750 ms.
        after(p, s, 250, initStep13);
    }
}

void initStep6(Platform& p, Session& s) {
    stepLog("initStep6");
    // Only a player who has logged in before is made to wait for the login; others go straight to
    // initStep13. The flag comes from the settings that initStep2 read.
    if (s.gameCenterEnabled && s.myGameSettings.gameCerterHasEverLoggedIn) {
        s.leaderboardFlows->gameServiceSetup();
        setProgress(s, 60);
        after(p, s, 250, waitStep<7>);
    } else {
        setProgress(s, 70);
        after(p, s, 50, initStep13);
    }
}

void initStep5(Platform& p, Session& s) {
    stepLog("initStep5");
    setProgress(s, 50);
    after(p, s, 50, initStep6);
}

void initStep4(Platform& p, Session& s) {
    stepLog("initStep4");
    setProgress(s, 40);
    after(p, s, 50, initStep5);
}

void initStep3(Platform& p, Session& s) {
    stepLog("initStep3");
    if (s.isAndroid && s.gameCenterEnabled) s.leaderboardFlows->gameServicePreSetup();
    setProgress(s, 30);
    after(p, s, 50, initStep4);
}

void initStep2(Platform& p, Session& s) {
    stepLog("initStep2");
    // The record is assigned in place, so the reference GameSounds holds to it stays valid and
    // sees the values read.
    s.myGameSettings = takeOverSettings(documentsFolder(), s.myDeviceID);
    setProgress(s, 20);
    after(p, s, 50, initStep3);
}

void initStep1(Platform& p, Session& s) {
    stepLog("initStep1");
    const DeviceInfo& info = p.device().info();
    // The language has to be chosen first, because the title picture and the "Loading" text of the
    // splash depend on it.
    s.language = chooseLanguage({info.localeLanguage, info.localeCountry, info.uiLanguage});
    s.titleFileName = "appTitle2" + std::string(languageImageSuffix(s.language)) + ".png";
    buildSplash(p, s);
    setProgress(s, 5);
    after(p, s, 50, initStep2);
}

void prepareGameService(Platform& p, Session& s) {
    s.gameService = std::make_unique<LocalGameService>(
        documentsFolder(), localAccountPlayer(), [&p](std::function<void()> f) {
            p.timers().performWithDelay(0, [f = std::move(f)](const TimerEvent&) { f(); });
        });
    GameServiceLeaderboards::Hooks hooks;
    // The flows get their timer and the saving of settings as functions, so they call the platform
    // only through what is handed over here.
    hooks.after = [&p](int ms, std::function<void()> f) {
        p.timers().performWithDelay(ms, [f = std::move(f)](const TimerEvent&) { f(); });
    };
    hooks.save = [&s] { saveData(s.myGameSettings); };
    // The flows are built on the service, so it must exist first. The session declares the two in
    // the same order, so the flows are also destroyed before the service.
    s.leaderboardFlows = std::make_unique<GameServiceLeaderboards>(
        *s.gameService, s.myGameSettings, s, std::move(hooks), configuredLeaderboardIds());
    // The scene name is read when the overlay opens, not here, so "from" names the scene then on
    // screen.
    s.gameService->onShowLeaderboards = [&p] {
        p.scenes().showOverlay(sceneLeaderboards,
                               SceneOptions{.effect = SceneEffect::Fade,
                                            .time = 100,
                                            .params = {.from = p.scenes().currentName()},
                                            .isModal = true});
    };
    // This is a second pointer to the flows, which leaderboardFlows owns.
    s.gameLeaderboard = s.leaderboardFlows.get();
}

}  // namespace

// Goes through the addresses of the five pointers so that each can be cleared as well. A second
// call finds only nulls and does nothing, and a later setProgress skips the bar.
void removeStartupScreen(Session& s) {
    for (DisplayObject** o : {&s.startupBgImg, &s.startupBgTitle, &s.startupTxt,
                              &s.startupProgressBarBk, &s.startupProgressBar}) {
        if (*o != nullptr) (*o)->removeSelf();
        *o = nullptr;
    }
}

void configureScreenAtLaunch(Platform& p, Session& session) {
    const Device& d = p.device();
    ScreenInfo screen;
    screen.pixelWidth = d.pixelWidth();
    screen.pixelHeight = d.pixelHeight();
    screen.topInset = d.insets().top;
    screen.leftInset = d.insets().left;
    screen.bottomInset = d.insets().bottom;
    screen.rightInset = d.insets().right;
    screen.portrait = isPortrait(d.orientation());
    const ContentConfig cfg = configureContentAtLaunch(screen, documentsFolder(), session);
    // Letterbox scaling keeps the ratio of width to height; any other scaling stretches the
    // content.
    p.setContentArea(
        {cfg.width, cfg.height,
         cfg.scaling == ContentScaling::letterbox ? ContentFit::KeepRatio : ContentFit::Stretch,
         cfg.framesPerSecond});
}

void startGame(Platform& p, Session& session) {
    // 1. Keep the screen awake while the game runs (a desktop window has no status bar).
    p.device().setIdleTimer(false);
    // 2. The orientation held at launch; a device lying flat counts as landscape.
    session.currentSystemOrientation = "landscapeRight";
    // A flat device leaves the value as it is, so the default above has to be set before this
    // call.
    readSystemOrientation(session, p.device());
    debugLog("currentSystemOrientation:" + session.currentSystemOrientation);
    // 3. The text language starts as English until step 1 chooses.
    session.language = Language::en;
    session.titleFileName = "appTitle2_en.png";
    // 4. The device and the seed.
    session.myDeviceID = p.device().info().deviceId;
    // The seed uses the device id, which must therefore be stored first.
    programRandom().seed(launchSeed(session.myDeviceID, p.timeSeconds()));
    // 5. The platform.
    const DeviceInfo& info = p.device().info();
    session.isAndroid = info.platformName == "Android";
    session.isSimulator = info.isSimulator;
    // This switches off the login in initStep3 and initStep6, so a simulator goes to the menu
    // without the waiting steps.
    if (session.isSimulator) session.gameCenterEnabled = false;
    debugLog("isAndroid:" + std::string(session.isAndroid ? "true" : "false"));
    debugLog("isSimulator:" + std::string(session.isSimulator ? "true" : "false"));
    // 6. Scene state and the game service.
    session.currentScene = SceneId::none;
    // Must come before the chain starts, because initStep3 and initStep6 use leaderboardFlows
    // without testing for null.
    prepareGameService(p, session);
    // 7.
    initStep1(p, session);
}

}  // namespace hb
