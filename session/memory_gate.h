// SPDX-License-Identifier: Apache-2.0
#pragma once
// TMemoryGate: keeps the memory of the pictures in flight within a budget. A worker asks for
// what its picture will cost before decoding it and waits until that fits beside what the
// pictures already in flight hold; a picture alone is always let through, however big, so a
// batch never stalls on one that exceeds the budget by itself (it then simply runs alone).
//
// Thread-safe: any number of workers may wait, and Open may come from any thread (not from a
// signal handler).

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace pictomill {

class TMemoryGate {
public:
    explicit TMemoryGate(std::uint64_t budgetBytes)
        : budget_(budgetBytes) {}

    // Waits until `bytes` fit, then holds them; false (nothing held) once Open was called.
    bool Enter(std::uint64_t bytes);
    // Gives back what an Enter took.
    void Leave(std::uint64_t bytes);
    // Lets every waiter go, refusing them: the batch is stopping.
    void Open();

private:
    const std::uint64_t budget_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t held_ = 0;
    int holders_ = 0;
    bool open_ = false;
};

} // namespace pictomill
