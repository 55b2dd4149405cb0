// The program's one seedable uniform generator: every random draw of the game goes through it.
#pragma once

#include <array>
#include <cstdint>

namespace hb {

// xoshiro256** seeded through splitmix64: the same seed gives the same draws on every platform
// and standard library, which std::uniform_int_distribution does not promise.
class Random {
  public:
    explicit Random(uint64_t seed = 1) { seed_(seed); }

    void seed(uint64_t s) { seed_(s); }

    // The generator's whole state, to carry a match's draws over a restart. All four words zero
    // is no state of the generator (it would draw zeros for ever): setState refuses it.
    using State = std::array<uint64_t, 4>;
    State state() const { return {s_[0], s_[1], s_[2], s_[3]}; }
    static bool isValidState(const State& s) { return (s[0] | s[1] | s[2] | s[3]) != 0; }
    bool setState(const State& s) {
        if (!isValidState(s)) return false;
        for (int i = 0; i < 4; ++i) s_[i] = s[i];
        return true;
    }

    // A whole number 1..n, uniform, for n >= 1 (n < 1 gives 1).
    int random(int n) {
        if (n <= 1) {
            next();
            return 1;
        }
        const uint64_t bound = static_cast<uint64_t>(n);
        const uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
        uint64_t x;
        do {
            x = next();
        } while (x >= limit);
        return static_cast<int>(x % bound) + 1;
    }

    uint64_t next() {
        const uint64_t result = rotl(s_[1] * 5, 7) * 9;
        const uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
        return result;
    }

  private:
    static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    void seed_(uint64_t s) {
        for (auto& word : s_) {
            s += 0x9E3779B97F4A7C15ULL;
            uint64_t z = s;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
            word = z ^ (z >> 31);
        }
    }
    uint64_t s_[4];
};

// The generator of this thread. The game runs on one thread and so has exactly one; the
// engine's parallel self-play gives each worker thread its own.
inline Random& programRandom() {
    thread_local Random generator;
    return generator;
}

// random(n) of the game: 1..n from the program's generator.
inline int random(int n) {
    return programRandom().random(n);
}

}  // namespace hb
