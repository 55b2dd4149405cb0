// The game's state while it runs, in one object, and the scenes that reach it.
//
// The program's start makes the session (main, for as long as the platform runs; a test, one for
// each game) and hands it to start-up, the scenes and the script commands. A scene of the game is
// a GameScene: it reaches its session as it reaches the display, through session().
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/game_service.h"
#include "app/leaderboards.h"
#include "app/platform/sounds.h"
#include "app/session_state.h"
#include "app/settings.h"
#include "data/translations.h"
#include "platform/platform.h"

namespace hb {

class Session : public SessionState {
  public:
    Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    GameSounds sounds{myGameSettings};

    // The splash screen's objects, on the stage above every scene; null once the main menu has
    // removed them.
    DisplayObject* startupBgImg = nullptr;
    DisplayObject* startupBgTitle = nullptr;
    DisplayObject* startupTxt = nullptr;
    DisplayObject* startupProgressBarBk = nullptr;
    DisplayObject* startupProgressBar = nullptr;
    // The percentage the progress bar shows.
    int startupProgress = 0;

    // The game service of this desktop and the flows that use it; null before start-up.
    std::unique_ptr<LocalGameService> gameService;
    std::unique_ptr<GameServiceLeaderboards> leaderboardFlows;
    LocalGameService* localGameService() const { return gameService.get(); }
    GameServiceLeaderboards* leaderboards() const { return leaderboardFlows.get(); }
};

class GameScene : public Scene {
  public:
    Session& session() const { return *session_; }
    // The scene's own id, named as the scene manager knows it.
    SceneId id() const { return id_; }
    // The text of a key in the session's language, and a font size for it: Chinese texts are set
    // a few points larger.
    std::string_view tr(std::string_view key) const { return hb::tr(key, session_->language); }
    std::string text(std::string_view key) const { return std::string(tr(key)); }
    float fontSize(float english, float chinese) const {
        return isChinese(session_->language) ? chinese : english;
    }
    void attach(Session& session, SceneId id) {
        session_ = &session;
        id_ = id;
    }

  private:
    Session* session_ = nullptr;
    SceneId id_ = SceneId::none;
};

// Registers a scene of the game under its name, built with the session.
template <class T>
void registerGameScene(Platform& platform, Session& session, SceneId id) {
    platform.scenes().registerScene(sceneName(id), [&session, id] {
        auto scene = std::make_unique<T>();
        scene->attach(session, id);
        return scene;
    });
}

}  // namespace hb
