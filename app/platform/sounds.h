// The game's five sounds, each on a channel of its own, silent while the sound is switched off.
#pragma once

#include "platform/sound.h"

namespace hb {

class Platform;
struct GameSettings;

// The loaded sounds of a session; one that did not load (or before loading) stays silent.
class GameSounds {
  public:
    explicit GameSounds(const GameSettings& settings) : settings_(settings) {}

    // Loads the five sound files; a file that does not load leaves its sound silent.
    void loadGameSounds(Platform& platform);

    void playSelectItemSound() const;
    void playMovePieceSound() const;
    void playEatPieceSound() const;
    void playForbidChasingSound() const;
    void playStartupSound() const;

  private:
    void playOn(SoundHandle sound, int channel) const;

    const GameSettings& settings_;  // musicOn
    Platform* platform_ = nullptr;
    SoundHandle selectItemSound, movePieceSound, eatPieceSound, forbidChasingSound, startupSound;
};

// Channels of the sounds above, 1..5 in that order.
constexpr int selectItemChannel = 1;
constexpr int movePieceChannel = 2;
constexpr int eatPieceChannel = 3;
constexpr int forbidChasingChannel = 4;
constexpr int startupChannel = 5;

}  // namespace hb
