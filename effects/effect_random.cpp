/*
 * Keeps a separate random seed for each thread, starting at 0, so setting one leaves other
 * threads' seeds alone.
 */
#include "effect_random.h"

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

std::int32_t Random(std::int32_t n) {
    TLocalGenerator generator;
    return generator.Random(n);
}

} // namespace pictomill::EffectRandom
