// The game's scenes, one registration per scene folder, and the one list of them.
#pragma once

namespace hb {

class Platform;
class Session;

// Each registers its scene with the platform's scene manager, built with the session.
void registerGameSites(Platform& platform, Session& session);
void registerLeaderboards(Platform& platform, Session& session);
void registerMainMenu(Platform& platform, Session& session);
void registerMoreGames(Platform& platform, Session& session);
void registerOrientationInstruction(Platform& platform, Session& session);
void registerPlayGame(Platform& platform, Session& session);
void registerRestartGame(Platform& platform, Session& session);
void registerSettingScaleMode(Platform& platform, Session& session);
void registerSettings(Platform& platform, Session& session);

// Registers every scene of the game with the platform's scene manager, built with the session.
void registerAllScenes(Platform& platform, Session& session);

}  // namespace hb
