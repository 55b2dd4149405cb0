// The game's five sounds, synthesized as mono PCM.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace hb::sound {

inline constexpr int sampleRate = 44100;

// Samples in -1..1.
using Pcm = std::vector<float>;

struct Voice {
    std::string_view name;  // the file it is written to
    std::function<Pcm()> make;
};

const std::vector<Voice>& voices();

}  // namespace hb::sound
