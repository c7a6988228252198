// SPDX-License-Identifier: Apache-2.0
#include "effects/host/effect_random.h"

namespace pictomill::EffectRandom {

namespace {
thread_local std::uint32_t threadSeed = 0;
}

std::uint32_t RandomSeed() {
    return threadSeed;
}

void SetRandomSeed(std::uint32_t seed) {
    threadSeed = seed;
}

void Skip(std::uint64_t n) {
    // One draw is the affine step s -> s x M + 1. Steps compose as affine maps, and powers of
    // one map commute, so n steps are the binary powers of the step whose bit is set in n.
    std::uint32_t multiplier = 1, increment = 0;      // the steps taken so far
    std::uint32_t stepMul = Multiplier, stepInc = 1u; // 2^k steps
    for (; n != 0; n >>= 1) {
        if (n & 1u) {
            multiplier *= stepMul;
            increment = increment * stepMul + stepInc;
        }
        stepInc = stepInc * stepMul + stepInc;
        stepMul *= stepMul;
    }
    threadSeed = threadSeed * multiplier + increment;
}

std::int32_t Random(std::int32_t n) {
    TLocalGenerator generator;
    return generator.Random(n);
}

} // namespace pictomill::EffectRandom
