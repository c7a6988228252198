// SPDX-License-Identifier: Apache-2.0
#include "painting_thread.h"

#include <QThreadPool>
#include <memory>
#include <mutex>

#include "effect_random.h"
#include "happens_before.h"

namespace pictomill {

namespace {

// Several workers may start and end at once; each changes the pool's size by one.
std::mutex sizing;

} // namespace

void StartOnPaintingThread(std::function<void()> work, std::function<void()> ended) {
    QThreadPool& pool = *QThreadPool::globalInstance();
    {
        const std::lock_guard lock(sizing);
        pool.setMaxThreadCount(pool.maxThreadCount() + 1);
        pool.reserveThread();
    }
    // The pool's queue is locked inside Qt, out of the sanitizer's sight: the order is stated.
    auto token = std::make_shared<char>();
    HandOverRelease(token.get());
    // On the reserved thread: never queued behind other tasks of the pool.
    pool.startOnReservedThread(
        [&pool, token, work = std::move(work), ended = std::move(ended)]() mutable {
            HandOverAcquire(token.get());
            // A pool thread is reused: whatever an earlier task left in its generator is replaced.
            EffectRandom::SetRandomSeed(0);
            work();
            work = nullptr; // what the work holds goes before the pool shrinks back
            {
                const std::lock_guard lock(sizing);
                pool.setMaxThreadCount(pool.maxThreadCount() - 1);
            }
            ended();
        });
}

} // namespace pictomill
