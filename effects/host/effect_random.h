// SPDX-License-Identifier: Apache-2.0
#pragma once
// EffectRandom: the effects' only source of randomness, a 32-bit linear congruential generator.
//
// One draw of Random(n), n >= 1: RandomSeed := RandomSeed x 134775813 + 1 (mod 2^32), then the
// result is the upper 32 bits of the 64-bit product RandomSeed x n, in 0..n-1. Random(1) is
// always 0 and still advances the state, so leaving such a draw out shifts every later one.
//
// The state belongs to the calling thread: the user-interface thread has one, 0 when the program
// starts and shared by every run on it; each worker starts at 0 with its own, so a worker run and
// a preview never disturb each other's sequence. Effects that must repeat exactly reseed with
// DefaultSeed at the start of each run.

#include <cstdint>
#include <utility>

namespace pictomill::EffectRandom {

inline constexpr std::uint32_t DefaultSeed = 1969;
// One draw steps the state s -> s x Multiplier + 1 (mod 2^32).
inline constexpr std::uint32_t Multiplier = 134775813u;

// The calling thread's state.
std::uint32_t RandomSeed();
void SetRandomSeed(std::uint32_t seed);

// One draw from the calling thread's state.
std::int32_t Random(std::int32_t n);

// Moves the calling thread's state on by n draws at once, in O(log n) steps: for draws made on a
// worker on this thread's behalf, whose values are not needed here.
void Skip(std::uint64_t n);

// The calling thread's generator held in a local for a pixel loop, and stored back when the
// loop's scope ends. A local the compiler can keep in a register is what makes a draw cost a
// multiply; a thread-local touched per draw would be reloaded after every pixel store.
class TLocalGenerator {
public:
    TLocalGenerator()
        : seed_(RandomSeed()) {}
    ~TLocalGenerator() { SetRandomSeed(seed_); }
    TLocalGenerator(const TLocalGenerator&) = delete;
    TLocalGenerator& operator=(const TLocalGenerator&) = delete;

    void Reseed(std::uint32_t seed) { seed_ = seed; }

    std::int32_t Random(std::int32_t n) {
        seed_ = seed_ * Multiplier + 1u;
        return std::int32_t((std::uint64_t(seed_) * std::uint32_t(n)) >> 32);
    }

    // Advances the state by N draws in one step, for draws whose value is known: Random(1) is
    // always 0. N steps of s -> s x M + 1 are s -> s x M^N + (M^(N-1) + ... + M + 1).
    template <int N> void Skip() {
        constexpr auto step = [] {
            std::uint32_t multiplier = 1, increment = 0;
            for (int i = 0; i < N; ++i) {
                increment = increment * Multiplier + 1u;
                multiplier *= Multiplier;
            }
            return std::pair{multiplier, increment};
        }();
        seed_ = seed_ * step.first + step.second;
    }

private:
    std::uint32_t seed_;
};

} // namespace pictomill::EffectRandom
