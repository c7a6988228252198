// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>
#include <thread>

#include "session/memory_gate.h"

namespace pictomill {
namespace {

// Checks how a memory gate shares out its budget between threads: a request that does not fit
// blocks in Enter until Leave gives room back, or until Open makes it return false.
TEST(MemoryGate, LetsInWhatFitsAndAlwaysOneAlone) {
    TMemoryGate gate(100);
    ASSERT_TRUE(gate.Enter(250)) << "a picture bigger than the budget still runs, alone";
    std::atomic<bool> second{false};
    std::thread waiter([&] { second = gate.Enter(10); });
    // Gives the waiter time to reach Enter and block there.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(second) << "nothing may join a picture that fills the budget";
    gate.Leave(250);
    waiter.join();
    EXPECT_TRUE(second);
    EXPECT_TRUE(gate.Enter(90)) << "10 + 90 fit in 100";
    gate.Leave(90);
    gate.Leave(10);
}

TEST(MemoryGate, OpeningSendsWaitersAwayEmptyHanded) {
    TMemoryGate gate(100);
    ASSERT_TRUE(gate.Enter(80));
    bool entered = true;
    std::thread waiter([&] { entered = gate.Enter(80); });
    // Needs no pause before it: an Enter that comes after Open returns false as well, as the last
    // check shows.
    gate.Open();
    waiter.join();
    EXPECT_FALSE(entered);
    EXPECT_FALSE(gate.Enter(1));
}

} // namespace
} // namespace pictomill
