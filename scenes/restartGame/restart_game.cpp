// The bounce scene: it builds nothing, removes the scene that came to it and, 200 ms later,
// enters that scene again so that it is built from scratch.
#include "app/debug_log.h"
#include "app/platform/scene_change.h"
#include "app/platform/session.h"
#include "scenes/registry.h"

namespace hb {
namespace {

class RestartGame final : public GameScene {
  public:
    void create(const SceneEvent&) override { debugLog("((create scene restartGame's view))"); }

    void show(const SceneEvent& e) override {
        if (e.phase == ScenePhase::Will) {
            debugLog("((show scene restartGame's view, will))");
            return;
        }
        debugLog("((show scene restartGame's view, did))");
        if (!e.params.from) return;
        target_ = *e.params.from;
        pending_ = e.params;
        platform().scenes().removeScene(target_);
        performWithDelay(200, [this](const TimerEvent&) {
            SceneParams p;
            p.from = name();
            p.showMessage = pending_.showMessage;
            p.scaleModeMessage = pending_.scaleModeMessage;
            platform().scenes().gotoScene(
                target_, SceneOptions{.effect = SceneEffect::Fade, .time = 100, .params = p});
        });
    }

    void hide(const SceneEvent& e) override {
        debugLog(e.phase == ScenePhase::Will ? "((hide scene restartGame's view, will))"
                                             : "((hide scene restartGame's view, did))");
    }

  private:
    std::string target_;
    SceneParams pending_;
};

}  // namespace

void registerRestartGame(Platform& p, Session& s) {
    registerGameScene<RestartGame>(p, s, SceneId::restartGame);
}
}  // namespace hb
