// SPDX-License-Identifier: Apache-2.0
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "effects/host/effect_random.h"
#include "effects/host/painting_thread.h"

namespace pictomill {
namespace {

// Starts work on the painting thread and waits until its end has been reported.
void RunAndWait(
    std::function<void()> work, std::function<void()> ended = [] {}) {
    std::promise<void> done;
    StartOnPaintingThread(std::move(work), [&] {
        ended();
        done.set_value();
    });
    done.get_future().wait();
}

// Qt's raster engine paints without splitting its fills only on a thread of this pool; the
// pool is one thread larger while the work runs and has its size back when the end is told.
TEST(PaintingThread, WorkRunsOnAThreadOfQtsGlobalPool) {
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int size = pool.maxThreadCount();
    bool onPool = false;
    int sizeWhileWorking = 0, sizeAtTheEnd = 0;
    RunAndWait(
        [&] {
            onPool = pool.contains(QThread::currentThread());
            sizeWhileWorking = pool.maxThreadCount();
        },
        [&] { sizeAtTheEnd = pool.maxThreadCount(); });
    EXPECT_TRUE(onPool);
    EXPECT_EQ(sizeWhileWorking, size + 1);
    EXPECT_EQ(sizeAtTheEnd, size);
}

// A pool thread that ran other work before must still draw what a thread of its own draws.
TEST(PaintingThread, WorkStartsWithAFreshGenerator) {
    auto draw = [] {
        std::vector<int> drawn;
        for (int i = 0; i < 3; ++i)
            drawn.push_back(EffectRandom::Random(100));
        return drawn;
    };
    std::vector<int> onOwnThread;
    std::thread([&] { onOwnThread = draw(); }).join();
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        std::vector<int> onPool;
        RunAndWait([&] {
            onPool = draw();
            EffectRandom::SetRandomSeed(999); // leaves its mark on the thread
        });
        EXPECT_EQ(onPool, onOwnThread);
    }
}

// Two long runs at once (a preview beside a full run) must not take the threads that painting
// on a third thread splits its fills over: that thread would wait for a run to end.
TEST(PaintingThread, RunsSideBySideLeaveThePoolItsThreads) {
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int size = pool.maxThreadCount();
    std::atomic<int> started{0}, ended{0};
    std::atomic<bool> release{false};
    for (int run = 0; run < 2; ++run)
        StartOnPaintingThread(
            [&] {
                ++started;
                while (!release)
                    std::this_thread::yield();
            },
            [&] { ++ended; });
    while (started < 2)
        std::this_thread::yield();
    std::atomic<int> pieces{0};
    for (int i = 0; i < size; ++i)
        pool.start([&] { ++pieces; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (pieces < size && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_EQ(pieces.load(), size) << "the pool's own tasks waited for the runs";
    release = true;
    while (ended < 2)
        std::this_thread::yield();
    EXPECT_EQ(pool.maxThreadCount(), size);
}

} // namespace
} // namespace pictomill
