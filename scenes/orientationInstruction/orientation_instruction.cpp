// The orientation instruction: a modal overlay over the main menu on the first visit, closed by
// a tap on its panel or its close icon, or by the back key once it has fully appeared.
#include "app/platform/scene_change.h"
#include "app/platform/session.h"
#include "app/platform/sounds.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "scenes/common/ui.h"
#include "scenes/registry.h"

namespace hb {
namespace {

class OrientationInstruction final : public GameScene {
  public:
    void create(const SceneEvent&) override {
        const ScreenMetrics& m = screen();
        Rect* panel = display().newRoundedRect(view(), m.centerX, m.centerY - 50, 620, 450, 8);
        panel->setFillColor(0.1f, 0.25f, 0.6f, 0.8f);
        panel->name = "instructionPanel";
        panel->addTapListener([this](const TapEvent&) {
            close();
            return true;
        });
        display().newImage(view(), "orientationInstruction.png", panel->x, panel->y);
        Button* cancel =
            ui::imageButton(*this, view(), "cancelIcon.png", 0, 0, "", 0, [this] { close(); });
        cancel->name = "closeButton";
        cancel->setPosition(panel->x - 310 + 4 + cancel->width() / 2,
                            panel->y - 225 + 4 + cancel->height() / 2);
        if (hasBackKey) {
            backKey_ = addKeyListener([this](const KeyEvent& k) {
                if (k.keyName != "back" || k.phase != KeyPhase::Down) return false;
                if (appeared_) close();
                return true;
            });
        }
    }

    void show(const SceneEvent& e) override {
        if (e.phase != ScenePhase::Did) return;
        appeared_ = true;
        session().currentScene = id();
    }

    void hide(const SceneEvent& e) override {
        if (e.phase != ScenePhase::Will) return;
        appeared_ = false;
        removeListener(backKey_);
        backKey_ = 0;
        if (e.parent != nullptr) e.parent->resumeGame();
        // A scene change that sweeps the overlay away (the device turned) is not the player
        // closing it: the instruction is shown again on the rebuilt menu.
        if (closing_) {
            session().myGameSettings.hasBeenShownInstruction = true;
            saveData(session().myGameSettings);
        }
    }

  private:
    void close() {
        if (closing_) return;
        closing_ = true;
        session().myGameSettings.hasBeenShownInstruction = true;
        session().sounds.playSelectItemSound();
        platform().scenes().hideOverlay(SceneEffect::FlipFadeOutIn, 50);
    }

    ListenerId backKey_ = 0;
    bool appeared_ = false;
    bool closing_ = false;
};

}  // namespace

void registerOrientationInstruction(Platform& p, Session& s) {
    registerGameScene<OrientationInstruction>(p, s, SceneId::orientationInstruction);
}
}  // namespace hb
