// The five sounds on their channels, played only while musicOn of the settings record is set.
#include "app/sounds.h"

#include "app/settings.h"
#include "platform/platform.h"

namespace hb {
namespace {

// Loading stores the platform pointer and one handle per sound at file scope, and each play
// function hands its own handle and channel to playOn. Until loadGameSounds has run, the pointer
// is null and play calls do nothing.
Platform* soundPlatform = nullptr;
SoundHandle selectItemSound, movePieceSound, eatPieceSound, forbidChasingSound, startupSound;

void playOn(SoundHandle sound, int channel) {
    // musicOn is read at every call, so flipping the switch affects the next sound without
    // reloading. An empty handle is skipped here.
    if (soundPlatform == nullptr || !myGameSettings.musicOn || !sound) return;
    soundPlatform->sound().play(sound, channel);
}

}  // namespace

void loadGameSounds(Platform& platform) {
    soundPlatform = &platform;
    Sound& s = platform.sound();
    selectItemSound = s.load("selectItem.mp3");
    movePieceSound = s.load("movePiece.mp3");
    eatPieceSound = s.load("eatPiece.mp3");
    forbidChasingSound = s.load("forbidChasing.mp3");
    startupSound = s.load("startup.mp3");
}

void playSelectItemSound() {
    playOn(selectItemSound, selectItemChannel);
}
void playMovePieceSound() {
    playOn(movePieceSound, movePieceChannel);
}
void playEatPieceSound() {
    playOn(eatPieceSound, eatPieceChannel);
}
void playForbidChasingSound() {
    playOn(forbidChasingSound, forbidChasingChannel);
}
void playStartupSound() {
    playOn(startupSound, startupChannel);
}

}  // namespace hb
