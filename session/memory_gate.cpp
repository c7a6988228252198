// SPDX-License-Identifier: Apache-2.0
#include "session/memory_gate.h"

namespace pictomill {

// Counts held bytes and holders under one mutex; Enter sleeps until a Leave or Open wakes it to
// look again.
bool TMemoryGate::Enter(std::uint64_t bytes) {
    std::unique_lock lock(mutex_);
    // Budget 100, 60 held: 50 waits, 40 enters; with no holders, 150 enters.
    changed_.wait(lock, [&] { return open_ || holders_ == 0 || held_ + bytes <= budget_; });
    if (open_)
        return false;
    held_ += bytes;
    ++holders_;
    return true;
}

void TMemoryGate::Leave(std::uint64_t bytes) {
    {
        const std::lock_guard lock(mutex_);
        held_ -= bytes;
        --holders_;
    }
    changed_.notify_all();
}

void TMemoryGate::Open() {
    {
        const std::lock_guard lock(mutex_);
        open_ = true;
    }
    changed_.notify_all();
}

} // namespace pictomill
