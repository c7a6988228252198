#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <vector>

#include "effects/effect_random.h"
#include "effects/painting_thread.h"

namespace pictomill {
namespace {

// Qt's raster engine paints without splitting its fills only on a thread of this pool.
TEST(PaintingThread, WorkRunsOnAThreadOfQtsGlobalPool) {
    bool onPool = false;
    RunOnPaintingThread(
        [&] { onPool = QThreadPool::globalInstance()->contains(QThread::currentThread()); });
    EXPECT_TRUE(onPool);
}

// A pool thread that ran other work before must still draw the caller's sequence, and the
// caller must go on from where the work stopped, as if it had run here.
TEST(PaintingThread, GeneratorStateGoesAndComesBack) {
    EffectRandom::SetRandomSeed(12345);
    RunOnPaintingThread([] { EffectRandom::SetRandomSeed(999); }); // leaves its mark on a thread
    EffectRandom::SetRandomSeed(EffectRandom::DefaultSeed);
    std::vector<int> drawn;
    RunOnPaintingThread([&] {
        for (int i = 0; i < 3; ++i)
            drawn.push_back(EffectRandom::Random(100));
    });
    EXPECT_EQ(drawn, (std::vector<int>{78, 64, 33}));
    EXPECT_EQ(EffectRandom::Random(100), 70);
}

TEST(PaintingThread, FailureReachesTheCallerAndThePoolKeepsItsSize) {
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int size = pool.maxThreadCount();
    EXPECT_THROW(RunOnPaintingThread([] { throw std::runtime_error("brush missing"); }),
                 std::runtime_error);
    EXPECT_EQ(pool.maxThreadCount(), size);
}

// Two long runs at once (a preview beside a full run) must not take the threads that painting
// on a third thread splits its fills over: that thread would wait for a run to end.
TEST(PaintingThread, RunsSideBySideLeaveThePoolItsThreads) {
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int size = pool.maxThreadCount();
    std::atomic<int> started{0};
    std::atomic<bool> release{false};
    auto longRun = [&] {
        RunOnPaintingThread([&] {
            ++started;
            while (!release)
                std::this_thread::yield();
        });
    };
    std::thread preview(longRun), fullRun(longRun);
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
    preview.join();
    fullRun.join();
    EXPECT_EQ(pool.maxThreadCount(), size);
}

} // namespace
} // namespace pictomill
