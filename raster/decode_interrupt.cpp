// SPDX-License-Identifier: Apache-2.0
#include "raster/decode_interrupt.h"

#include <memory>
#include <mutex>

namespace pictomill {

namespace {

// The test is replaced rarely (once, at start-up) and asked once a row on every decoding
// thread: a shared pointer taken under a short lock lets a replacement never pull the function
// from under a thread that is calling it.
std::mutex TestMutex;
std::shared_ptr<const std::function<bool()>> CurrentTest;

std::shared_ptr<const std::function<bool()>> Test() {
    const std::lock_guard lock(TestMutex);
    return CurrentTest;
}

} // namespace

void SetDecodeInterrupt(std::function<bool()> test) {
    auto next = test ? std::make_shared<const std::function<bool()>>(std::move(test)) : nullptr;
    const std::lock_guard lock(TestMutex);
    CurrentTest = std::move(next);
}

bool DecodeInterrupted() {
    const auto test = Test();
    return test && (*test)();
}

} // namespace pictomill
