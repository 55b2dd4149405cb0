// Short sounds from `sound/` played on numbered channels.
//
// A file that does not load stays silent. Without an audio device (headless) nothing is heard,
// but every play is recorded all the same, so tests can see what would have sounded.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hb {

class AudioOut;

struct SoundHandle {
    int id = 0;
    explicit operator bool() const { return id != 0; }
};

struct PlayedSound {
    double timeMs = 0;  // frame time of the play
    int channel = 0;
    std::string file;
};

class Sound {
  public:
    static constexpr int kChannels = 8;

    Sound(AudioOut& out, std::string soundFolder, std::function<double()> clock);
    ~Sound();

    // Loads e.g. "selectItem.mp3" from the sound folder; an empty handle when it does not load.
    SoundHandle load(const std::string& file);
    // Plays once on channel 1..kChannels (0: the first free one), stopping what played there.
    // Returns the channel, or 0 when nothing played (empty handle, bad channel).
    int play(SoundHandle sound, int channel = 0);
    // Stops a channel, or every channel for 0.
    void stop(int channel = 0);
    // Sets a channel (0: every channel) back to the start of its sound; short sounds are played
    // from the start anyway, so this stops them too.
    void rewind(int channel = 0);
    bool isPlaying(int channel) const;

    const std::vector<PlayedSound>& history() const { return history_; }
    void clearHistory() { history_.clear(); }

  private:
    AudioOut& out_;
    std::string folder_;
    std::function<double()> clock_;
    std::vector<std::string> files_;  // by handle id - 1
    std::vector<PlayedSound> history_;
};

}  // namespace hb
