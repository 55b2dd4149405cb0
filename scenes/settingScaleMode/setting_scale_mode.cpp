// The screen scale mode: "Auto", "Keep Ratio" or "Stretch", written to the scale file for the
// next launch, with a panel that offers to close the game at once.
#include <array>

#include "app/documents.h"
#include "app/platform/scene_change.h"
#include "app/platform/session.h"
#include "app/platform/sounds.h"
#include "app/scale_mode.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "scenes/common/ui.h"
#include "scenes/registry.h"

namespace hb {
namespace {

// Lets the player pick one of three scale modes and stores the pick only after a confirmation.
// entryMode_ holds the mode in force at creation and pending_ the one highlighted; a tap moves
// pending_ through choose, and showChoice mirrors it in the view. Leaving with the two equal goes
// straight back to the settings, otherwise openPanel asks and its buttons store or drop pending_.
// An orientation change restarts the scene with pending_ in the parameters, so an unsaved pick
// survives the rebuild.
bool isOfferedMode(int mode) {
    return mode == scaleModeAuto || mode == scaleModeLetterbox || mode == scaleModeZoomStretch;
}

class SettingScaleMode final : public GameScene {
  public:
    void create(const SceneEvent& e) override {
        // Taken from the session even when a pick is carried in. With Auto stored and Stretch
        // carried over a restart, the two still differ and leave still asks.
        entryMode_ = session().applicationScaleModeSetting;
        pending_ = entryMode_;
        // A value outside the three modes is ignored, because showChoice would then highlight no
        // option at all.
        if (e.params.scaleModeMessage && isOfferedMode(*e.params.scaleModeMessage)) {
            pending_ = *e.params.scaleModeMessage;
        }
        if (hasBackKey) {
            addKeyListener([this](const KeyEvent& k) {
                if (k.keyName != "back" || k.phase != KeyPhase::Down) return false;
                if (active_ && panel_ == nullptr) leave();
                // The key counts as handled even while the panel is open and nothing happens, so
                // the panel has to be answered with one of its buttons.
                return true;
            });
        }
        readSystemOrientation(session(), device());
        build();
    }

    void show(const SceneEvent& e) override {
        if (e.phase != ScenePhase::Will) return;
        session().currentScene = SceneId::settingAccount;
        arriveFrom(*this, e.params);
        active_ = true;
        orientation_ = addOrientationListener([this](const OrientationEvent& o) {
            if (!takeOrientationChange(session(), o)) return;
            SceneParams p;
            p.scaleModeMessage = pending_;
            restartScene(*this, p);
        });
    }

    void hide(const SceneEvent& e) override {
        if (e.phase != ScenePhase::Will) return;
        // Cleared as soon as the scene starts to go, so a back press during the transition can't
        // call leave again.
        active_ = false;
        saveData(session().myGameSettings);
        events().removeListenersOf(this);
        orientation_ = 0;
    }

  private:
    // One mode's views. The highlighted and plain versions lie on the same spot and only their
    // visibility changes; picture stays null for Auto.
    struct Option {
        int mode = 0;
        Image* selected = nullptr;
        Image* unselected = nullptr;
        Text* selectedText = nullptr;
        Text* unselectedText = nullptr;
        Image* picture = nullptr;
    };

    void build() {
        const ScreenMetrics& m = screen();
        const bool portrait = !m.landscape;
        const ui::Insets in = ui::insets(*this);
        ui::background(*this, "playGameBackground.jpg", "playGameBackgroundP.jpg");
        back_ = ui::backButton(*this, 8, [this] {
            if (active_ && panel_ == nullptr) leave();
        });

        TextOptions t;
        t.text = text("The changes will take effect");
        t.fontSize = fontSize(28, 32);
        t.width = m.contentWidth - 200 - in.left - in.right;
        t.align = TextAlign::Center;
        t.color = ui::ink;
        t.font = Font::systemBold();
        Text* note = display().newText(view(), t);
        note->setAnchor(0.5f, 0);
        // Centres the note between the side insets: a left inset of 40 and a right one of 0 shift
        // it 20 to the right.
        note->setPosition(m.centerX + (in.left - in.right) / 2, 24 + in.top);

        // Measured from the finished note, so a translation that wraps onto more lines pushes the
        // header and the options down.
        const float headerY = note->y + note->height() + 56;
        Image* plate = display().newImage(view(), "infoBaseS.png");
        plate->setScale(1.4f, 0.8f);
        Text* header =
            ui::label(*this, view(), text("Screen Scale Mode"), fontSize(26, 30), ui::paper, true);
        header->setFitWidth(plateTextWidth(plate->contentWidth()));

        const std::array<std::pair<int, const char*>, 3> modes = {
            {{scaleModeAuto, "Auto"},
             {scaleModeLetterbox, "Keep Ratio"},
             {scaleModeZoomStretch, "Stretch"}}};
        const float optionW = 240, optionH = 72;
        float headerX = m.centerX;
        for (int i = 0; i < 3; ++i) {
            Option o;
            o.mode = modes[i].first;
            float x, y;
            if (portrait) {
                // The column of options and the pictures beside them, centred together.
                x = m.centerX - (optionW + 24 + 160) / 2 + optionW / 2;
                // Rows are 176 apart: the centres lie 92, 268 and 444 below headerY.
                y = headerY + 56 + optionH / 2 + i * (optionH + 104);
            } else {
                // With a step of 272 the three centres lie at -272, 0 and +272 from the middle.
                x = m.centerX + (i - 1) * (optionW + 32);
                y = headerY + 56 + optionH / 2;
            }
            o.unselected = display().newImage(view(), "itemBaseLightL.png", x, y);
            o.selected = display().newImage(view(), "itemBaseL.png", x, y);
            o.selectedText =
                ui::label(*this, view(), text(modes[i].second), fontSize(32, 36), ui::gold, true);
            o.unselectedText = ui::embossedLabel(*this, view(), text(modes[i].second),
                                                 fontSize(28, 32), ui::olive);
            for (Text* txt : {o.selectedText, o.unselectedText}) {
                txt->setPosition(x, y);
                txt->setFitWidth(plateTextWidth(o.selected->width()));
            }
            for (Image* base : {o.selected, o.unselected}) {
                // The mode is copied into the listener because o lasts only for this pass of the
                // loop. Both images get the listener, since either may be the visible one.
                base->addTapListener([this, mode = o.mode](const TapEvent&) {
                    choose(mode);
                    return true;
                });
                base->focusable = true;
            }
            if (o.mode != scaleModeAuto) {
                o.picture = display().newImage(view(), o.mode == scaleModeLetterbox
                                                           ? "scaleModeLetterbox.png"
                                                           : "scaleModeZoomStretch.png");
                if (portrait) {
                    o.picture->rotation = 90;
                    // After the quarter turn the picture's height runs sideways, so half of it is
                    // the horizontal distance from its edge to its centre.
                    o.picture->setPosition(x + optionW / 2 + 24 + o.picture->height() / 2, y);
                } else {
                    o.picture->setPosition(x, y + optionH / 2 + 16 + o.picture->height() / 2);
                }
            }
            o.selected->name = "scaleMode." + std::to_string(o.mode) + ".selected";
            o.unselected->name = "scaleMode." + std::to_string(o.mode);
            if (o.picture != nullptr)
                o.picture->name = "scaleModePicture." + std::to_string(o.mode);
            options_[i] = o;
        }
        headerX = m.centerX;
        plate->setPosition(headerX, headerY);
        header->setPosition(headerX, headerY);
        // Has to come after the loop, since it dereferences the images of all three options.
        showChoice();
    }

    void showChoice() {
        for (const Option& o : options_) {
            const bool on = o.mode == pending_;
            o.selected->isVisible = o.selectedText->isVisible = on;
            o.unselected->isVisible = o.unselectedText->isVisible = !on;
            if (o.picture != nullptr) o.picture->isVisible = on;
        }
    }

    // Changes only the highlight; nothing is stored before keepChoice. A tap on the current mode,
    // or one made while the panel is open, makes no sound and has no effect.
    void choose(int mode) {
        if (panel_ != nullptr || mode == pending_) return;
        session().sounds.playSelectItemSound();
        pending_ = mode;
        showChoice();
    }

    void backToSettings() {
        session().sounds.playSelectItemSound();
        changeScene(*this, sceneSettings, SceneEffect::FromLeft, 100);
    }

    // Updates both copies: the session value, which the next create reads as entryMode_, and the
    // scale file for the next launch.
    void keepChoice() {
        session().applicationScaleModeSetting = pending_;
        saveScaleData(pending_, documentsFolder());
    }

    // Shared by the back button and the back key. Only the end result counts: going from Auto to
    // Stretch and back to Auto leaves without a question.
    void leave() {
        if (pending_ == entryMode_) {
            backToSettings();
            return;
        }
        openPanel();
    }

    // Once panel_ is set it also blocks leave and choose. Nothing sets it back to null, as each of
    // the three buttons ends the scene or the game.
    void openPanel() {
        const ScreenMetrics& m = screen();
        back_->isVisible = false;
        panel_ = display().newGroup(view());
        panel_->name = "confirmPanel";
        panel_->focusTrap = true;
        // The group stands 64 above the screen centre, so the shield's local y of 64 brings it
        // back to the middle to cover the whole content area.
        panel_->setPosition(m.centerX, m.centerY - 64);
        // The panel swallows every touch, so the options beneath stop reacting.
        Rect* shield =
            display().newRect(*panel_, 0, 64, m.actualContentWidth, m.actualContentHeight);
        shield->setFillColor(0, 0, 0, 0.35f);
        shield->addTouchListener([](const TouchEvent&) { return true; });
        Image* base = display().newImage(*panel_, "gameResultBase.png");
        base->setSize(m.contentWidth + 128, base->height() * 1.5f);
        TextOptions t;
        t.text = text("Close this game now");
        t.fontSize = fontSize(32, 36);
        t.font = Font::systemBold();
        t.color = ui::ink;
        t.align = TextAlign::Center;
        // The text is 520 wide at most; a content width below 600 makes it narrower.
        t.width = std::min(m.contentWidth - 80, 520.f);
        Text* question = display().newText(*panel_, t);
        const float buttonStep = 88;
        // Keeps the bottom edge of the text at -124 whatever its height, so a longer question
        // grows upward, away from the first button.
        question->setPosition(0, -1.5f * buttonStep - question->height() / 2 + 8);
        const std::array<std::pair<const char*, void (SettingScaleMode::*)()>, 3> buttons = {
            {{"Yes", &SettingScaleMode::pressYes},
             {"Later", &SettingScaleMode::pressLater},
             {"Give up modification", &SettingScaleMode::pressGiveUp}}};
        for (int i = 0; i < 3; ++i) {
            // The button centres come out at -44, 44 and 132 in the group.
            Button* b = ui::imageButton(*this, *panel_, "buttonL.png", 0, (i - 0.5f) * buttonStep,
                                        text(buttons[i].first), fontSize(28, 32),
                                        [this, f = buttons[i].second] { (this->*f)(); });
            ui::fitLabel(b);
        }
    }

    // Stores the choice before asking the app to end. It plays the sound itself because it doesn't
    // go through backToSettings, which does so for the other two buttons.
    void pressYes() {
        if (decided_) return;
        decided_ = true;
        session().sounds.playSelectItemSound();
        keepChoice();
        endAppSoon(platform());
    }

    // Stores the mode for the next launch and lets the game run on.
    void pressLater() {
        if (decided_) return;
        decided_ = true;
        keepChoice();
        backToSettings();
    }

    // Stores nothing, so the session still holds entryMode_ and the highlighted pick is dropped
    // with the scene.
    void pressGiveUp() {
        if (decided_) return;
        decided_ = true;
        backToSettings();
    }

    std::array<Option, 3> options_{};
    Button* back_ = nullptr;
    Group* panel_ = nullptr;
    int entryMode_ = scaleModeAuto;
    // The highlighted mode, which must be one of the three offered.
    int pending_ = scaleModeAuto;
    ListenerId orientation_ = 0;
    bool active_ = false;
    // Set by the first panel button pressed; later presses do nothing while the scene or the app
    // is closing.
    bool decided_ = false;
};

}  // namespace

void registerSettingScaleMode(Platform& p, Session& s) {
    registerGameScene<SettingScaleMode>(p, s, SceneId::settingScaleMode);
}
}  // namespace hb
