// The game's five sounds, synthesized as mono PCM: click, wooden step, clack, buzz, fanfare.
#include "tools/sound/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace hb::sound {
namespace {

constexpr double twoPi = 6.283185307179586;

Pcm silence(double seconds) {
    return Pcm(static_cast<size_t>(seconds * sampleRate), 0.0f);
}

double timeOf(size_t i) {
    return static_cast<double>(i) / sampleRate;
}

// Deterministic white noise.
class Noise {
  public:
    explicit Noise(uint32_t seed) : s_(seed) {}
    double next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return static_cast<double>(s_) / 2147483648.0 - 1.0;
    }

  private:
    uint32_t s_;
};

// A struck mode: a sine that starts at once and dies away exponentially.
void addMode(Pcm& out, double start, double freq, double amp, double decay) {
    const auto first = static_cast<size_t>(start * sampleRate);
    for (size_t i = first; i < out.size(); ++i) {
        const double t = timeOf(i - first);
        const double env = std::exp(-t / decay);
        if (env < 1e-4) break;
        out[i] += static_cast<float>(amp * env * std::sin(twoPi * freq * t));
    }
}

// A short burst of band-limited noise: the contact of the strike.
void addTick(Pcm& out, double start, double amp, double decay, double brightness, uint32_t seed) {
    Noise noise(seed);
    const auto first = static_cast<size_t>(start * sampleRate);
    double low = 0;
    for (size_t i = first; i < out.size(); ++i) {
        const double t = timeOf(i - first);
        const double env = std::exp(-t / decay);
        if (env < 1e-4) break;
        low += brightness * (noise.next() - low);  // one-pole low-pass
        out[i] += static_cast<float>(amp * env * low);
    }
}

// Scales the sound to the given peak and fades its last few milliseconds to silence.
Pcm finish(Pcm pcm, double peak) {
    float top = 0;
    for (float v : pcm) top = std::max(top, std::fabs(v));
    if (top > 0)
        for (float& v : pcm) v = static_cast<float>(v * peak / top);
    const size_t fade = std::min(pcm.size(), static_cast<size_t>(0.01 * sampleRate));
    for (size_t i = 0; i < fade; ++i)
        pcm[pcm.size() - 1 - i] *= static_cast<float>(static_cast<double>(i) / fade);
    return pcm;
}

// A soft, quick click of a lacquered button.
Pcm selectItem() {
    Pcm p = silence(0.12);
    addTick(p, 0.0, 0.5, 0.004, 0.6, 11);
    addMode(p, 0.0, 2350, 0.6, 0.012);
    addMode(p, 0.0, 1480, 0.35, 0.02);
    return finish(p, 0.7);
}

// A wooden piece set down on a wooden board: low hollow modes, a short contact.
Pcm movePiece() {
    Pcm p = silence(0.28);
    addTick(p, 0.0, 0.6, 0.006, 0.35, 21);
    addMode(p, 0.0, 190, 0.9, 0.045);
    addMode(p, 0.0, 445, 0.55, 0.03);
    addMode(p, 0.0, 980, 0.3, 0.018);
    addMode(p, 0.0, 1730, 0.12, 0.01);
    return finish(p, 0.8);
}

// Two pieces clack together: brighter modes, a double strike.
Pcm eatPiece() {
    Pcm p = silence(0.32);
    for (int hit = 0; hit < 2; ++hit) {
        const double t = hit * 0.032;
        const double a = hit == 0 ? 1.0 : 0.45;
        addTick(p, t, 0.9 * a, 0.005, 0.7, 31 + hit);
        addMode(p, t, 1180, 0.8 * a, 0.03);
        addMode(p, t, 2410, 0.5 * a, 0.022);
        addMode(p, t, 3720, 0.3 * a, 0.014);
        addMode(p, t, 620, 0.4 * a, 0.04);
    }
    return finish(p, 0.85);
}

// A dull, low buzz: a refused move.
Pcm forbidChasing() {
    Pcm p = silence(0.42);
    const double f0 = 118;
    double low = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const double t = timeOf(i);
        const double attack = std::min(1.0, t / 0.012);
        const double release = std::min(1.0, (0.40 - t) / 0.08);
        const double env = std::max(0.0, attack * release);
        const double f = f0 * (1 + 0.01 * std::sin(twoPi * 7 * t));
        double v = 0;
        for (int h = 1; h <= 9; h += 2) v += std::sin(twoPi * f * h * t) / h;
        low += 0.25 * (v - low);  // soften the edges of the square
        p[i] = static_cast<float>(env * low);
    }
    return finish(p, 0.32);
}

// A brass-like note with a little vibrato, added at the given time.
void addHorn(Pcm& out, double start, double length, double freq, double amp) {
    const auto first = static_cast<size_t>(start * sampleRate);
    const auto count = static_cast<size_t>((length + 0.35) * sampleRate);
    for (size_t k = 0; k < count && first + k < out.size(); ++k) {
        const double t = timeOf(k);
        const double attack = std::min(1.0, t / 0.025);
        const double held = t < length ? 1.0 : std::exp(-(t - length) / 0.09);
        const double env = attack * held * (1.0 - 0.15 * std::min(1.0, t / 0.3));
        const double vib = 1 + 0.004 * std::sin(twoPi * 5.5 * t) * std::min(1.0, t / 0.2);
        // Brightness grows with loudness, as in a real horn.
        double v = 0;
        const double bright = 0.35 + 0.5 * attack;
        double weight = 1;
        for (int h = 1; h <= 7; ++h) {
            v += weight * std::sin(twoPi * freq * vib * h * t);
            weight *= bright;
        }
        out[first + k] += static_cast<float>(amp * env * v);
    }
}

// A short rising fanfare on a major triad, ending on a held chord.
Pcm startup() {
    Pcm p = silence(2.1);
    const double c5 = 523.25, e5 = 659.26, g5 = 783.99, c6 = 1046.5;
    addHorn(p, 0.00, 0.12, c5, 0.5);
    addHorn(p, 0.16, 0.12, e5, 0.5);
    addHorn(p, 0.32, 0.12, g5, 0.5);
    addHorn(p, 0.48, 1.0, c6, 0.45);
    addHorn(p, 0.48, 1.0, g5, 0.3);
    addHorn(p, 0.48, 1.0, e5, 0.25);
    addHorn(p, 0.48, 1.0, c5 / 2, 0.3);
    // A soft drum under the first and last notes.
    addMode(p, 0.0, 95, 0.6, 0.08);
    addMode(p, 0.48, 80, 0.8, 0.12);
    addTick(p, 0.48, 0.3, 0.01, 0.3, 41);
    return finish(p, 0.8);
}

}  // namespace

const std::vector<Voice>& voices() {
    static const std::vector<Voice> all = {
        {"selectItem.mp3", selectItem}, {"movePiece.mp3", movePiece},
        {"eatPiece.mp3", eatPiece},     {"forbidChasing.mp3", forbidChasing},
        {"startup.mp3", startup},
    };
    return all;
}

}  // namespace hb::sound
