// Sound handles over the back end's audio output, with a record of everything played.
#include "platform/sound.h"

#include "platform/backend.h"
#include "platform/log.h"

namespace hb {

Sound::Sound(AudioOut& out, std::string soundFolder, std::function<double()> clock)
    : out_(out), folder_(std::move(soundFolder)), clock_(std::move(clock)) {}

Sound::~Sound() = default;

SoundHandle Sound::load(const std::string& file) {
    if (file.empty()) return {};
    // Names may carry the folder ("sound/startup.mp3") or not.
    const bool prefixed = file.rfind("sound/", 0) == 0;
    // "sound/startup.mp3" and "startup.mp3" both end up as the folder plus "/startup.mp3", as
    // substr(6) drops the six characters of "sound/".
    const int id = out_.load(folder_ + "/" + (prefixed ? file.substr(6) : file));
    if (id <= 0) {
        platformNote("sound not loaded: " + file);
        return {};
    }
    // Ids count from 1, so id n has its name at index n - 1. The table grows to the highest id
    // seen, and ids skipped on the way keep an empty name.
    if (static_cast<std::size_t>(id) > files_.size()) files_.resize(static_cast<std::size_t>(id));
    files_[static_cast<std::size_t>(id) - 1] = prefixed ? file.substr(6) : file;
    return SoundHandle{id};
}

int Sound::play(SoundHandle sound, int channel) {
    // A negative id turns into a huge number in the cast, so it is refused here too and never
    // indexes files_.
    if (!sound || static_cast<std::size_t>(sound.id) > files_.size()) return 0;
    if (channel < 0 || channel > kChannels) return 0;
    if (channel == 0) {
        for (int c = 1; c <= kChannels; ++c) {
            if (!out_.isPlaying(c)) {
                channel = c;
                break;
            }
        }
        // With all the channels busy, channel 1 is taken over.
        if (channel == 0) channel = 1;
    }
    out_.play(sound.id, channel);
    // Recorded whatever the back end did with the call; without a clock the time is 0.
    history_.push_back(
        {clock_ ? clock_() : 0.0, channel, files_[static_cast<std::size_t>(sound.id) - 1]});
    return channel;
}

void Sound::stop(int channel) {
    if (channel < 0 || channel > kChannels) return;
    out_.stop(channel);
}

void Sound::rewind(int channel) {
    stop(channel);
}

bool Sound::isPlaying(int channel) const {
    if (channel < 1 || channel > kChannels) return false;
    return out_.isPlaying(channel);
}

}  // namespace hb
