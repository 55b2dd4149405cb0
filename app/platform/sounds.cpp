// The five sounds on their channels, played only while musicOn of the settings record is set.
#include "app/platform/sounds.h"

#include "app/settings.h"
#include "platform/platform.h"

namespace hb {

// Plays the sounds through one gate: the public play methods pass their handle and channel to
// playOn, which drops the request before loadGameSounds has run, while musicOn is off, or for an
// empty handle. The setting is read through a reference at every call, so a change counts from the
// next sound on, without a reload.
void GameSounds::playOn(SoundHandle sound, int channel) const {
    if (platform_ == nullptr || !settings_.musicOn || !sound) return;
    platform_->sound().play(sound, channel);
}

void GameSounds::loadGameSounds(Platform& platform) {
    // The pointer is kept for later playing, so the platform must outlive this object's use.
    platform_ = &platform;
    Sound& s = platform.sound();
    selectItemSound = s.load("selectItem.mp3");
    movePieceSound = s.load("movePiece.mp3");
    eatPieceSound = s.load("eatPiece.mp3");
    forbidChasingSound = s.load("forbidChasing.mp3");
    startupSound = s.load("startup.mp3");
}

void GameSounds::playSelectItemSound() const {
    playOn(selectItemSound, selectItemChannel);
}
void GameSounds::playMovePieceSound() const {
    playOn(movePieceSound, movePieceChannel);
}
void GameSounds::playEatPieceSound() const {
    playOn(eatPieceSound, eatPieceChannel);
}
void GameSounds::playForbidChasingSound() const {
    playOn(forbidChasingSound, forbidChasingChannel);
}
void GameSounds::playStartupSound() const {
    playOn(startupSound, startupChannel);
}

}  // namespace hb
