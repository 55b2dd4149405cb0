// Start-up: the global state, the seed, the language, the splash with its progress bar and the
// chain of steps on one-shot timers that ends in the main menu.
#include "app/startup.h"

#include <memory>
#include <string>

#include "app/debug_log.h"
#include "app/device.h"
#include "app/documents.h"
#include "app/language_choice.h"
#include "app/scale_mode.h"
#include "app/scene_change.h"
#include "app/session.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "app/sounds.h"
#include "data/translations.h"
#include "rules/random.h"

namespace hb {

// Carries the program from launch to the main menu. startGame stores the platform and session in
// file-scope pointers, fills in the session and builds the game service; then initStep1 draws the
// splash, and each step arranges its successor through a timer. The steps take no arguments and
// share those pointers, so startGame must run first. initStep2 loads the settings record, which
// initStep6 reads to choose between waiting for a login and going straight on. initStep13
// registers the system listener and opens the main menu.
DisplayObject* startupBgImg = nullptr;
DisplayObject* startupBgTitle = nullptr;
DisplayObject* startupTxt = nullptr;
DisplayObject* startupProgressBarBk = nullptr;
DisplayObject* startupProgressBar = nullptr;

namespace {

Platform* shellPlatform = nullptr;
Session* shellSession = nullptr;
int progress = 0;
// Declared before flows, so that at program end flows, which is built on *service, is destroyed
// first.
std::unique_ptr<LocalGameService> service;
std::unique_ptr<GameServiceLeaderboards> flows;
ListenerId systemListener = 0;

constexpr float barWidth = 200, barHeight = 20;

// Scales the bar linearly: 30 percent gives 200 * 30 / 100 = 60 units. Without a bar, before the
// splash or after its removal, only the number is kept.
void setProgress(int percent) {
    progress = percent;
    if (auto* bar = static_cast<Rect*>(startupProgressBar)) {
        bar->setSize(barWidth * percent / 100.0f, barHeight);
    }
}

// Takes a plain function pointer, so the timer holds nothing that could expire before the step
// runs.
void after(int ms, void (*step)()) {
    shellPlatform->timers().performWithDelay(ms, [step](const TimerEvent&) { step(); });
}

void stepLog(const char* name) {
    debugLog(std::string(name) + "()");
}

void buildSplash(Platform& p) {
    Display& d = p.display();
    const ScreenMetrics& m = p.screen();
    Group& stage = d.stage();
    Image* bg = d.newImageRect(stage, m.landscape ? "Palvik.jpg" : "PalvikP.jpg",
                               m.actualContentWidth, m.actualContentHeight);
    bg->setPosition(m.centerX, m.centerY);
    bg->alpha = 0.9f;
    startupBgImg = bg;

    Image* title = d.newImage(stage, shellSession->titleFileName);
    const float scale = m.landscape ? 1.0f : 0.8f;
    title->setScale(scale);
    // The offset is half the scaled height: a title 200 high at scale 0.8 sits 80 below
    // screenOriginY.
    title->setPosition(m.centerX, m.screenOriginY + title->height() * scale / 2);
    startupBgTitle = title;

    TextOptions t;
    t.text = std::string(tr("Loading", shellSession->language));
    t.font = Font::systemBold();
    t.fontSize = 56;
    t.x = 100;
    t.y = m.centerY;
    t.color = {0.8f, 0.5f, 0.1f, 1};
    Text* loading = d.newEmbossedText(stage, t);
    loading->setAnchor(0, 0.5f);
    loading->setEmbossColor({0.3f, 0.1f, 0, 1}, {0.9f, 0.7f, 0.3f, 1});
    startupTxt = loading;

    // The text is anchored at its vertical middle, so half its height reaches its lower edge and
    // 12 more is the gap. With centerY 160 and a height of 64, the bar starts at 204.
    const float barTop = m.centerY + loading->height() / 2 + 12;
    Rect* back = d.newRect(stage, 100, barTop, barWidth, barHeight);
    back->setAnchor(0, 0);
    back->setFillColor(0.4f, 0.4f, 0.4f);
    startupProgressBarBk = back;
    // Starts with no width and is anchored at its left edge, so setProgress makes it grow
    // rightwards over the background bar.
    Rect* bar = d.newRect(stage, 100, barTop, 0, barHeight);
    bar->setAnchor(0, 0);
    bar->setFillColor(0.8f, 0.2f, 0.1f);
    startupProgressBar = bar;
}

// Registered only in initStep13, after initStep2 has loaded the record, so an exit event cannot
// write a record that was never loaded over the file.
bool onSystemEvent(const SystemEvent& e) {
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
            saveData(shellSession->myGameSettings);
            break;
        case SystemEventType::ApplicationStart:
            debugLog("applicationStart");
            break;
    }
    return true;
}

void initStep13() {
    stepLog("initStep13");
    // The sounds are loaded before the scene change, so the main menu finds them ready.
    shellSession->sounds.loadGameSounds(*shellPlatform);
    systemListener = shellPlatform->events().addSystemListener(onSystemEvent);
    shellPlatform->scenes().gotoScene(sceneMainMenu,
                                      SceneOptions{.effect = SceneEffect::Fade, .time = 100});
}

// initStep7 .. initStep12 wait for the login, one step each.
template <int N>
void waitStep() {
    stepLog(("initStep" + std::to_string(N)).c_str());
    // Steps 7 to 12 show 70, 75, 80, 85, 90 and 95 percent.
    setProgress(70 + 5 * (N - 7));
    if (shellSession->hasLoginGameCenter) {
        after(50, initStep13);
    } else if constexpr (N < 12) {
        // The branch must be decided at compile time: an ordinary if would make the compiler
        // instantiate waitStep without end.
        after(250, waitStep<N + 1>);
    } else {
        // Step 12 gives up on the login and starts the game anyway, nominally 1750 ms after
        // initStep6: seven waits of 250 ms.
        after(250, initStep13);
    }
}

void initStep6() {
    stepLog("initStep6");
    // Only a player who has logged in before is made to wait for the service; everybody else skips
    // steps 7 to 12. The flag comes from the record, so this must follow initStep2.
    if (shellSession->gameCenterEnabled && shellSession->myGameSettings.gameCerterHasEverLoggedIn) {
        flows->gameServiceSetup();
        setProgress(60);
        after(250, waitStep<7>);
    } else {
        setProgress(70);
        after(50, initStep13);
    }
}

void initStep5() {
    stepLog("initStep5");
    setProgress(50);
    after(50, initStep6);
}

// Moves the bar on and does no other work, as does initStep5.
void initStep4() {
    stepLog("initStep4");
    setProgress(40);
    after(50, initStep5);
}

void initStep3() {
    stepLog("initStep3");
    if (shellSession->isAndroid && shellSession->gameCenterEnabled) flows->gameServicePreSetup();
    setProgress(30);
    after(50, initStep4);
}

void initStep2() {
    stepLog("initStep2");
    // Needs the device ID set in startGame, since a record of another device is discarded. The
    // result is assigned into the same session member that was passed to the flows.
    shellSession->myGameSettings = takeOverSettings(documentsFolder(), shellSession->myDeviceID);
    setProgress(20);
    after(50, initStep3);
}

void initStep1() {
    stepLog("initStep1");
    const DeviceInfo& info = shellPlatform->device().info();
    // The language must be known before buildSplash, which reads both it and the title file name
    // derived from it.
    shellSession->language =
        chooseLanguage({info.localeLanguage, info.localeCountry, info.uiLanguage});
    shellSession->titleFileName =
        "appTitle2" + std::string(languageImageSuffix(shellSession->language)) + ".png";
    buildSplash(*shellPlatform);
    setProgress(5);
    after(50, initStep2);
}

void prepareGameService(Platform& p) {
    // The last argument makes the service's callbacks go through a timer with delay 0 instead of
    // being called directly.
    service = std::make_unique<LocalGameService>(
        documentsFolder(), localAccountPlayer(), [&p](std::function<void()> f) {
            p.timers().performWithDelay(0, [f = std::move(f)](const TimerEvent&) { f(); });
        });
    GameServiceLeaderboards::Hooks hooks;
    hooks.after = [&p](int ms, std::function<void()> f) {
        p.timers().performWithDelay(ms, [f = std::move(f)](const TimerEvent&) { f(); });
    };
    // Looks the record up when called, so it writes the values of that moment and not those at
    // launch.
    hooks.save = [] { saveData(shellSession->myGameSettings); };
    flows = std::make_unique<GameServiceLeaderboards>(*service, shellSession->myGameSettings,
                                                      *shellSession, std::move(hooks),
                                                      configuredLeaderboardIds());
    service->onShowLeaderboards = [&p] {
        p.scenes().showOverlay(sceneLeaderboards,
                               SceneOptions{.effect = SceneEffect::Fade,
                                            .time = 100,
                                            .params = {.from = p.scenes().currentName()},
                                            .isModal = true});
    };
    // The session gets a plain pointer; flows keeps the ownership.
    shellSession->gameLeaderboard = flows.get();
}

}  // namespace

void removeStartupScreen() {
    // Goes through the addresses of the globals so that each can be set to null. A second call
    // then does nothing, and a later setProgress finds no bar.
    for (DisplayObject** o : {&startupBgImg, &startupBgTitle, &startupTxt, &startupProgressBarBk,
                              &startupProgressBar}) {
        if (*o != nullptr) (*o)->removeSelf();
        *o = nullptr;
    }
}

// Must run before startGame, whose splash is laid out from the screen metrics.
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
    p.setContentArea(
        {cfg.width, cfg.height,
         cfg.scaling == ContentScaling::letterbox ? ContentFit::KeepRatio : ContentFit::Stretch,
         cfg.framesPerSecond});
}

void startGame(Platform& p, Session& session) {
    shellPlatform = &p;
    shellSession = &session;
    // 1. Keep the screen awake while the game runs (a desktop window has no status bar).
    p.device().setIdleTimer(false);
    // 2. The orientation held at launch; a device lying flat counts as landscape.
    session.currentSystemOrientation = "landscapeRight";
    readSystemOrientation(session, p.device());
    debugLog("currentSystemOrientation:" + session.currentSystemOrientation);
    // 3. The text language starts as English until step 1 chooses.
    session.language = Language::en;
    session.titleFileName = "appTitle2_en.png";
    // 4. The device and the seed.
    session.myDeviceID = p.device().info().deviceId;
    // Seeding has to come before initStep2, because saving the settings draws its key and decoys
    // from this generator.
    programRandom().seed(launchSeed(session.myDeviceID, p.timeSeconds()));
    // 5. The platform.
    const DeviceInfo& info = p.device().info();
    session.isAndroid = info.platformName == "Android";
    session.isSimulator = info.isSimulator;
    // Cleared before the chain starts, since initStep3 and initStep6 test it.
    if (session.isSimulator) session.gameCenterEnabled = false;
    debugLog("isAndroid:" + std::string(session.isAndroid ? "true" : "false"));
    debugLog("isSimulator:" + std::string(session.isSimulator ? "true" : "false"));
    // 6. Scene state and the game service.
    session.currentScene = SceneId::none;
    // Must precede initStep1: later steps use flows without a null check.
    prepareGameService(p);
    // 7.
    initStep1();
}

// Does not reach 100: the last value is 70 when the login wait is skipped, otherwise 70 to 95
// depending on the step that ended it.
int startupProgress() {
    return progress;
}

LocalGameService* localGameService() {
    return service.get();
}
GameServiceLeaderboards* leaderboards() {
    return flows.get();
}

void resetShellState() {
    // The listener goes first, while the platform pointer is still set, because its exit branch
    // uses shellSession. An id of 0 means initStep13 has not run.
    if (shellPlatform != nullptr && systemListener != 0) {
        shellPlatform->events().removeListener(systemListener);
    }
    systemListener = 0;
    // Only forgets the objects; removeStartupScreen is what takes them off the stage.
    startupBgImg = startupBgTitle = startupTxt = startupProgressBarBk = startupProgressBar =
        nullptr;
    // flows refers to the service, so it is destroyed before it.
    flows.reset();
    service.reset();
    shellPlatform = nullptr;
    shellSession = nullptr;
    progress = 0;
}

}  // namespace hb
