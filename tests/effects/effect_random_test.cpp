// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>
#include <thread>

#include "effects/host/effect_random.h"

namespace pictomill {
namespace {

// Reference values worked out by hand from the recurrence, not by this code.
TEST(EffectRandom, DrawsFollowTheRecurrence) {
    EffectRandom::SetRandomSeed(EffectRandom::DefaultSeed);
    const int expected[] = {78, 64, 33, 70, 37, 68, 39, 52};
    for (int value : expected)
        EXPECT_EQ(EffectRandom::Random(100), value);

    EffectRandom::SetRandomSeed(0);
    EXPECT_EQ(EffectRandom::Random(1), 0);
    EXPECT_EQ(EffectRandom::Random(1000), 31) << "Random(1) advanced the state";
    EXPECT_EQ(EffectRandom::Random(7), 6);
    // A wide range tells scaling from a remainder: 870078620 x 2147483647 / 2^32 is 435039309.8,
    // cut to 435039309, while the remainder would be 870078620 itself.
    EXPECT_EQ(EffectRandom::Random(2147483647), 435039309);
    EXPECT_EQ(EffectRandom::RandomSeed(), 870078620u);
}

TEST(EffectRandom, LocalGeneratorStoresItsStateBack) {
    EffectRandom::SetRandomSeed(EffectRandom::DefaultSeed);
    {
        // The inner block matters: the state goes back when the local generator is destroyed. The
        // draw after it must be the third of the sequence, 33; without the store it would be 78
        // again.
        EffectRandom::TLocalGenerator local;
        EXPECT_EQ(local.Random(100), 78);
        EXPECT_EQ(local.Random(100), 64);
    }
    EXPECT_EQ(EffectRandom::Random(100), 33);
}

TEST(EffectRandom, EachThreadHasItsOwnStateStartingAtZero) {
    EffectRandom::SetRandomSeed(12345);
    // Both start at values the checks reject, so a worker that wrote nothing cannot pass.
    std::uint32_t workerStart = 1;
    int workerFirst = -1;
    std::thread worker([&] {
        workerStart = EffectRandom::RandomSeed();
        EffectRandom::Random(1);
        workerFirst = EffectRandom::Random(1000);
        for (int i = 0; i < 100; ++i)
            EffectRandom::Random(10);
    });
    // Joining first makes the worker's writes visible here and keeps the reads below free of a
    // data race.
    worker.join();
    EXPECT_EQ(workerStart, 0u);
    EXPECT_EQ(workerFirst, 31);
    EXPECT_EQ(EffectRandom::RandomSeed(), 12345u) << "the worker's draws left this thread alone";
}

TEST(EffectRandom, SkipJumpsAheadAsManyDraws) {
    for (std::uint64_t n : {0ull, 1ull, 2ull, 3ull, 64ull, 1000ull, 123457ull}) {
        EffectRandom::SetRandomSeed(EffectRandom::DefaultSeed);
        // Random(1) can only return 0 but still advances the state, so n calls are n steps; for n
        // = 0 the seed must stay as it was.
        for (std::uint64_t k = 0; k < n; ++k)
            EffectRandom::Random(1);
        // Read before the reseeding below, which overwrites it. Comparing states is stricter than
        // comparing draws, since different states can give the same small number.
        const std::uint32_t drawn = EffectRandom::RandomSeed();
        EffectRandom::SetRandomSeed(EffectRandom::DefaultSeed);
        EffectRandom::Skip(n);
        EXPECT_EQ(EffectRandom::RandomSeed(), drawn) << n;
    }
}

} // namespace
} // namespace pictomill
