// The game's five sounds, each on a channel of its own, silent while the sound is switched off.
#pragma once

namespace hb {

class Platform;

// Loads the five sound files; a file that does not load leaves its sound silent.
void loadGameSounds(Platform& platform);

void playSelectItemSound();
void playMovePieceSound();
void playEatPieceSound();
void playForbidChasingSound();
void playStartupSound();

// Channels of the sounds above, 1..5 in that order.
constexpr int selectItemChannel = 1;
constexpr int movePieceChannel = 2;
constexpr int eatPieceChannel = 3;
constexpr int forbidChasingChannel = 4;
constexpr int startupChannel = 5;

}  // namespace hb
