// The main menu: title, crowns, the play button (to the city map), settings, more games,
// leaderboards with their waiting pulse, and the sound switch.
#include <algorithm>

#include "app/debug_log.h"
#include "app/platform/scene_change.h"
#include "app/platform/session.h"
#include "app/platform/sounds.h"
#include "app/platform/startup.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "scenes/common/ui.h"
#include "scenes/mainMenu/crown_row.h"
#include "scenes/registry.h"

namespace hb {
namespace {

// Icon buttons with a label band: the label's centre lies this far below the picture's centre.
constexpr float iconLabelOffset = 41;

// Lays out the menu in create(), brings it to life in show() once the scene has arrived, and takes
// down its listeners, pulse timer and sound in hide() as it starts to leave. Between those two
// points shown_ is true, and the play, settings, more-games and leaderboards buttons act only
// then. The back key passes between the menu and the instruction overlay: create() gives it up and
// resumeGame() takes it again. A leaderboards press that cannot open the boards at once starts a
// pulse, which endPulse() stops after its last step or when the game service calls back.
class MainMenu final : public GameScene {
  public:
    void create(const SceneEvent&) override {
        if (GameServiceLeaderboards* l = session().leaderboards()) {
            // The callback captures the platform and not this scene, so it holds no pointer that
            // would dangle once this menu is gone; the menu is looked up when the call comes.
            l->setStopDimming([&p = platform()] { stopDimming(p); });
        }
        if (hasBackKey) registerBackKey();
        device().setIdleTimer(false);
        readSystemOrientation(session(), device());
        build();
        session().gameCenterEnabled = true;
        if (!session().myGameSettings.hasBeenShownInstruction) {
            removeListener(backKey_);
            // Zero stands for "no listener". resumeGame() registers the key again only when it
            // finds zero here, so the reset must go with the removal.
            backKey_ = 0;
            platform().scenes().showOverlay(sceneOrientationInstruction,
                                            SceneOptions{.effect = SceneEffect::Fade,
                                                         .time = 50,
                                                         .params = {.from = name()},
                                                         .isModal = true});
        }
        // The request for permission to track across apps exists on iOS only.
    }

    void show(const SceneEvent& e) override {
        if (e.phase != ScenePhase::Did) return;
        session().currentScene = id();
        if (e.params.from) {
            arriveFrom(*this, e.params);
        } else {
            removeStartupScreen(session());
        }
        session().sounds.playStartupSound();
        // build() left the title at its resting place. That y is read before the picture is moved
        // away, because it is where the slide has to end.
        const float titleY = titleImage_->y;
        // Half the scaled height above zero hides the title just past the top edge: a title 200
        // high starts at y = -100, with its lower edge at 0.
        titleImage_->y = -titleImage_->contentHeight() / 2;
        transitions().to(titleImage_, {.time = 1000, .y = titleY});
        if (titlePlate_ != nullptr) {
            titlePlate_->y = titleImage_->y;
            transitions().to(titlePlate_, {.time = 1000, .y = titleY});
        }
        // The button was built at alpha 0.2 and comes to full strength only now that it can be
        // pressed.
        transitions().to(playButton_, {.time = 20, .alpha = 1.f});
        shown_ = true;
        orientation_ = addOrientationListener([this](const OrientationEvent& o) {
            if (!takeOrientationChange(session(), o)) return;
            // Must be set before the restart: hide() reads it to tell a turn of the device from a
            // real departure.
            bouncing_ = true;
            restartScene(*this);
        });
    }

    void hide(const SceneEvent& e) override {
        if (e.phase != ScenePhase::Will) return;
        // Turning the device rebuilds the menu; only really leaving it counts as having seen the
        // orientation instruction.
        if (!bouncing_) session().myGameSettings.hasBeenShownInstruction = true;
        shown_ = false;
        removeListener(orientation_);
        removeListener(backKey_);
        orientation_ = backKey_ = 0;
        // The repeating timer calls into this menu and its pictures, so it must not run on after
        // the menu has left. The emptied handle also makes a late endPulse() return at once.
        if (pulseTimer_) timers().cancel(pulseTimer_);
        pulseTimer_ = {};
        sound().rewind(startupChannel);
        sound().stop(startupChannel);
        // From here on the comparison of currentScene with id() fails, so a leaderboards press
        // whose delay runs out after leaving starts no pulse.
        session().currentScene = SceneId::none;
    }

    // The orientation overlay has closed: the back key is the menu's again.
    void resumeGame() override {
        // The test for zero keeps a second listener from being added when the key is already the
        // menu's.
        if (hasBackKey && backKey_ == 0) registerBackKey();
        // The overlay put its own id here when it appeared. If the menu has not fully arrived yet,
        // show() will set the id itself.
        if (shown_) session().currentScene = id();
    }

    // Ends the leaderboard button's waiting pulse.
    void endPulse() {
        // The game service may call at any time, so a call with no pulse running, or with another
        // scene current, changes nothing.
        if (session().currentScene != id() || !pulseTimer_ || !timers().isActive(pulseTimer_))
            return;
        timers().cancel(pulseTimer_);
        pulseTimer_ = {};
        transitions().to(leaderboardsButton_, {.time = 800, .alpha = 1.f});
        transitions().to(smallLogo_, {.time = 800, .alpha = 1.f});
        // The login state is read again, as it may have changed since build() set this visibility.
        smallLogo_->isVisible = session().hasLoginGameCenter;
        smallLogo_->name = "smallLogo";
        pulsingLogo_->isVisible = false;
        pulsingLogo_->name = "pulsingLogo";
    }

    // Ends the pulse of the menu the platform holds, whichever visit built it.
    static void stopDimming(Platform& p) {
        // dynamic_cast gives null both for a null pointer and for a scene of another type, so
        // nothing happens while the platform holds no menu.
        if (auto* menu = dynamic_cast<MainMenu*>(p.scenes().find(sceneMainMenu))) menu->endPulse();
    }

  private:
    // Only the press of the back key is taken; other keys and the key's release are passed on.
    // Before the menu is shown the press is still consumed, but does nothing.
    void registerBackKey() {
        backKey_ = addKeyListener([this](const KeyEvent& k) {
            if (k.keyName != "back" || k.phase != KeyPhase::Down) return false;
            if (shown_) {
                saveData(session().myGameSettings);
                SceneParams p;
                // The more-games page reads this as its exit mode, in which it offers the button
                // that ends the game.
                p.showMessage = true;
                changeScene(*this, sceneMoreGames, SceneEffect::Fade, 100, p);
            }
            return true;
        });
    }

    // Places everything outward from the play button: the title above it, settings beside or below
    // it, the sound switch left of settings, more games under the sound switch, then leaderboards.
    // Each step uses the position and size of an earlier one, so the order matters.
    void build() {
        const ScreenMetrics& m = screen();
        const bool portrait = !m.landscape;
        const ui::Insets in = ui::insets(*this);
        ui::background(*this, "playGameBackground.jpg", "playGameBackgroundP.jpg");

        const CrownRow crowns = crownRow(
            session().myGameSettings.becomeKingCount,
            {m.contentWidth, m.contentHeight, in.top, in.left, in.bottom, in.right, portrait});
        for (const CrownPlace& c : crowns.crowns) {
            Image* crown = display().newImage(view(), "crown.png", c.x, c.y);
            crown->setScale(crowns.scale);
            crown->alpha = c.alpha;
            crown->name = "crown";
        }

        playButton_ = ui::imageButton(*this, view(), "playIcon.png", m.contentWidth * 3 / 4,
                                      portrait ? m.contentHeight * 2 / 5 : m.contentHeight / 2 - 24,
                                      "", 0, [this] { pressPlay(); });
        playButton_->alpha = 0.2f;
        playButton_->name = "playButton";
        // These edges are what the title, settings and, when upright, leaderboards are measured
        // from.
        const float playHalf = playButton_->width() / 2;
        const float playLeft = playButton_->x - playHalf, playRight = playButton_->x + playHalf;
        const float playTop = playButton_->y - playButton_->height() / 2;
        const float playBottom = playButton_->y + playButton_->height() / 2;

        // The title keeps clear of the buttons below it: it is scaled down where it would reach
        // them.
        // With crowns in the top row the title stands on a paper plate, so that it reads whole
        // over the crowns behind it.
        if (!crowns.crowns.empty()) titlePlate_ = display().newRoundedRect(view(), 0, 0, 0, 0, 0);
        titleImage_ = display().newImage(view(), session().titleFileName);
        const float titleTop = (portrait ? 120.f : 70.f) + in.top;
        const float room = playTop - 8 - titleTop;
        // With titleTop 70 and playTop 196, room is 196 - 8 - 70 = 118; a title 160 high gets
        // scale 0.7375 and ends at 188, 8 above the button. The title is never enlarged, and never
        // goes below half size, even where room is smaller still or negative.
        const float titleScale = std::clamp(room / titleImage_->height(), 0.5f, 1.f);
        titleImage_->setScale(titleScale);
        titleImage_->setPosition(m.centerX, titleTop + titleImage_->height() * titleScale / 2);
        // The plate was created before the title so that it lies beneath it, with no size, because
        // its size follows from the title's scale, known only now.
        if (titlePlate_ != nullptr) {
            const float w = titleImage_->contentWidth() + 24, h = titleImage_->contentHeight();
            titlePlate_->setSize(w, h);
            titlePlate_->setCornerRadius(h / 3);
            titlePlate_->setFillColor(ui::paper.r, ui::paper.g, ui::paper.b, 0.85f);
            titlePlate_->setStrokeColor(ui::gold.r, ui::gold.g, ui::gold.b, 0.7f);
            titlePlate_->setStrokeWidth(2);
            titlePlate_->setPosition(titleImage_->x, titleImage_->y);
            titlePlate_->name = "titlePlate";
        }

        const float labelSize = fontSize(28, 32);
        Button* settings = ui::imageButton(
            *this, view(), "settingIcon.png", 0, 0, text("Settings"), labelSize, [this] {
                if (!shown_) return;
                session().sounds.playSelectItemSound();
                changeScene(*this, sceneSettings, SceneEffect::Fade, 200);
            });
        labelBand(settings);
        settings->name = "settingsButton";
        // The button is created at 0, 0 and placed afterwards, since its position depends on its
        // own size. The same goes for more games and leaderboards below.
        const float sw = settings->width(), sh = settings->height();
        if (portrait) {
            settings->setPosition(playRight - 96 - sw / 2, playBottom + 96 + sh / 2);
        } else {
            // Tops are level and the gap is 96: with playLeft 600 and a width of 120 the centre is
            // at 444, so the right edge is at 504.
            settings->setPosition(playLeft - 96 - sw / 2, playTop + sh / 2);
        }

        soundOn_ = display().newImage(view(), "soundOn.png");
        soundOff_ = display().newImage(view(), "soundOff.png");
        // Both pictures stand 24 to the left of settings and share one handler. Their visibility
        // is always set as a pair, so that one shows and the other does not.
        for (Image* img : {soundOn_, soundOff_}) {
            img->setPosition(settings->x - sw / 2 - 24 - img->width() / 2, settings->y);
            img->addTapListener([this](const TapEvent&) {
                toggleSound();
                return true;
            });
            img->focusable = true;
        }
        soundOn_->name = "soundOn";
        soundOff_->name = "soundOff";
        soundOn_->isVisible = session().myGameSettings.musicOn;
        soundOff_->isVisible = !session().myGameSettings.musicOn;
        const float soundLeft = soundOn_->x - soundOn_->width() / 2;
        const float soundBottom = soundOn_->y + soundOn_->height() / 2;

        Button* more = ui::imageButton(
            *this, view(), "moreAppsIcon.png", 0, 0, text("More Games"), labelSize, [this] {
                if (!shown_) return;
                session().sounds.playSelectItemSound();
                SceneParams p;
                // Opens the page in its ordinary mode, without the button that ends the game.
                p.showMessage = false;
                changeScene(*this, sceneMoreGames, SceneEffect::FromRight, 200, p);
            });
        labelBand(more);
        more->name = "moreGamesButton";
        // Left edge in line with the sound switch, top 16 below it.
        more->setPosition(soundLeft + more->width() / 2, soundBottom + 16 + more->height() / 2);
        // The more-games button's top reaches the settings button's label band: the label is drawn
        // over it, so that it reads whole.
        settings->toFront();

        leaderboardsButton_ = ui::imageButton(*this, view(), "leaderboardsIcon.png", 0, 0, "", 0,
                                              [this] { pressLeaderboards(); });
        leaderboardsButton_->name = "leaderboardsButton";
        const float lw = leaderboardsButton_->width(), lh = leaderboardsButton_->height();
        if (portrait) {
            leaderboardsButton_->setPosition(playLeft - 96 - lw / 2, playBottom - lh / 2);
        } else {
            // On its side the screen has room under more games: left edges line up, with a gap of
            // 16.
            leaderboardsButton_->setPosition(more->x - more->width() / 2 + lw / 2,
                                             more->y + more->height() / 2 + 16 + lh / 2);
        }

        const char* logo =
            session().isAndroid ? "Android_Game_Centre_logo.png" : "Apple_Game_Centre_logo.png";
        smallLogo_ = display().newImage(view(), logo);
        smallLogo_->setScale(0.15f);
        // width() does not include the scale, hence the factor. A picture 400 wide gives 400 *
        // 0.15 / 2 = 30. The same half serves for the height, which takes the logo as square.
        const float logoHalf = smallLogo_->width() * 0.15f / 2;
        // In the button's lower left corner, 20 in from both edges, and 8 higher on Android.
        smallLogo_->setPosition(
            leaderboardsButton_->x - lw / 2 + 20 + logoHalf,
            leaderboardsButton_->y + lh / 2 - 20 - logoHalf - (session().isAndroid ? 8.f : 0.f));
        smallLogo_->alpha = 0.7f;
        smallLogo_->isVisible = session().hasLoginGameCenter;
        smallLogo_->name = "smallLogo";
        pulsingLogo_ =
            display().newImage(view(), logo, leaderboardsButton_->x, leaderboardsButton_->y);
        pulsingLogo_->isVisible = false;
        pulsingLogo_->name = "pulsingLogo";
    }

    static void labelBand(Button* b) {
        b->labelText()->y = iconLabelOffset;
        ui::fitLabel(b, 28);
    }

    void pressPlay() {
        if (!shown_) return;
        session().sounds.playSelectItemSound();
        // The title needs 300 ms to leave, while the scene change starts after 100 ms, so the two
        // overlap. The plate gets the same time and target to stay under the title.
        transitions().to(titleImage_, {.time = 300, .y = -titleImage_->contentHeight() / 2});
        if (titlePlate_ != nullptr) {
            transitions().to(titlePlate_, {.time = 300, .y = -titleImage_->contentHeight() / 2});
        }
        performWithDelay(100, [this](const TimerEvent&) {
            changeScene(*this, sceneGameSites, SceneEffect::Fade, 100);
        });
    }

    // Flips the setting in the session, swaps the pictures and stops or starts the sound to match.
    // It does not write the settings file itself.
    void toggleSound() {
        if (session().myGameSettings.musicOn) {
            session().myGameSettings.musicOn = false;
            soundOff_->isVisible = true;
            soundOn_->isVisible = false;
            sound().rewind(0);
            sound().stop(0);
        } else {
            session().myGameSettings.musicOn = true;
            soundOn_->isVisible = true;
            soundOff_->isVisible = false;
            session().sounds.playStartupSound();
        }
    }

    void pressLeaderboards() {
        if (!shown_) return;
        session().sounds.playSelectItemSound();
        performWithDelay(100, [this](const TimerEvent&) {
            GameServiceLeaderboards* l = session().leaderboards();
            // A true result means there is nothing to wait for; only a false one goes on to the
            // pulse.
            if (l == nullptr || l->showLeaderboards()) return;
            // A running timer means an earlier press already started the pulse, and a second timer
            // would disturb its rhythm.
            if (session().currentScene != id() || pulsingLogo_ == nullptr || pulseTimer_) return;
            transitions().to(leaderboardsButton_, {.time = 500, .alpha = 0.f});
            transitions().to(smallLogo_, {.time = 500, .alpha = 0.f});
            pulsingLogo_->isVisible = true;
            // Alpha 0 is what pulseStep() takes as the sign to grow, so it must be set before the
            // first step.
            pulsingLogo_->alpha = 0;
            pulsingLogo_->setScale(0.2f);
            pulseStep();
            pulseTimer_ = performWithDelay(
                1200,
                [this](const TimerEvent& t) {
                    // With the first call counted as 1, the step above and calls 1 to 15 make 16
                    // steps, or eight times growing and shrinking. Call 16, after 16 * 1200 =
                    // 19200 ms, ends the pulse when the logo has just faded out.
                    if (t.count >= 16) {
                        endPulse();
                    } else {
                        pulseStep();
                    }
                },
                0);
        });
    }

    // Chooses the direction from the logo's alpha alone. The exact comparison with 0 works because
    // shrinking ends on exactly 0 and the timer's 1200 ms outlast the 1000 ms transition; a step
    // taken too early would find an alpha in between and shrink again.
    void pulseStep() {
        if (pulsingLogo_->alpha == 0) {
            transitions().to(pulsingLogo_,
                             {.time = 1000, .xScale = 1.f, .yScale = 1.f, .alpha = 0.8f});
        } else {
            transitions().to(pulsingLogo_,
                             {.time = 1000, .xScale = 0.2f, .yScale = 0.2f, .alpha = 0.f});
        }
    }

    Button* playButton_ = nullptr;
    Button* leaderboardsButton_ = nullptr;
    Image* titleImage_ = nullptr;
    // Null when there are no crowns, so each use checks it first.
    Rect* titlePlate_ = nullptr;
    Image* soundOn_ = nullptr;
    Image* soundOff_ = nullptr;
    Image* smallLogo_ = nullptr;
    Image* pulsingLogo_ = nullptr;
    // Empty while no pulse is running.
    TimerHandle pulseTimer_;
    ListenerId backKey_ = 0, orientation_ = 0;
    bool shown_ = false;
    // Set only when the device is turned, just before this scene is restarted.
    bool bouncing_ = false;
};

}  // namespace

// The class is local to its source, so the scene is made known to the program through this call.
void registerMainMenu(Platform& p, Session& s) {
    registerGameScene<MainMenu>(p, s, SceneId::mainMenu);
}
}  // namespace hb
