// SPDX-License-Identifier: Apache-2.0
#include "effects/host/painting_thread.h"

#include <QThreadPool>
#include <mutex>

#include "effects/host/effect_random.h"
#include "effects/host/happens_before.h"

namespace pictomill {

namespace {

// Several workers may start and end at once; each changes the pool's size by one.
std::mutex sizing;

// What a starting thread and the thread that started it agree on, for the sanitizer: its
// address is known to both without reading anything the other wrote.
char started;

} // namespace

void StartOnPaintingThread(std::function<void()> work, std::function<void()> ended) {
    QThreadPool& pool = *QThreadPool::globalInstance();
    {
        const std::lock_guard lock(sizing);
        pool.setMaxThreadCount(pool.maxThreadCount() + 1);
        pool.reserveThread();
    }
    std::function<void()> task = [&pool, work = std::move(work),
                                  ended = std::move(ended)]() mutable {
        HandOverAcquire(&started);
        // A pool thread is reused: whatever an earlier task left in its generator is replaced.
        EffectRandom::SetRandomSeed(0);
        work();
        work = nullptr; // what the work holds goes before the pool shrinks back
        {
            const std::lock_guard lock(sizing);
            pool.setMaxThreadCount(pool.maxThreadCount() - 1);
        }
        ended();
    };
    // The pool's queue is locked inside Qt, out of the sanitizer's sight: the order is stated,
    // once the task (what the thread reads first) is made.
    HandOverRelease(&started);
    // On the reserved thread: never queued behind other tasks of the pool.
    pool.startOnReservedThread(std::move(task));
}

} // namespace pictomill
