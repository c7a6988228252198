#include "painting_thread.h"

#include <QThreadPool>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>

#include "effect_random.h"
#include "happens_before.h"

namespace pictomill {

namespace {

// Several workers may start and end at once; each changes the pool's size by one.
std::mutex sizing;

// One more thread in the pool for as long as it lives, taken at once for the holder's work.
class TPoolThreadLease {
public:
    explicit TPoolThreadLease(QThreadPool& pool)
        : pool_(pool) {
        const std::lock_guard lock(sizing);
        pool_.setMaxThreadCount(pool_.maxThreadCount() + 1);
        pool_.reserveThread();
    }
    ~TPoolThreadLease() {
        const std::lock_guard lock(sizing);
        pool_.setMaxThreadCount(pool_.maxThreadCount() - 1);
    }
    TPoolThreadLease(const TPoolThreadLease&) = delete;
    TPoolThreadLease& operator=(const TPoolThreadLease&) = delete;

    // Starts work on the reserved thread: never queued behind other tasks of the pool.
    void Start(std::function<void()> work) { pool_.startOnReservedThread(std::move(work)); }

private:
    QThreadPool& pool_;
};

} // namespace

void RunOnPaintingThread(const std::function<void()>& work) {
    std::uint32_t seed = EffectRandom::RandomSeed();
    std::exception_ptr failure;
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;

    TPoolThreadLease lease(*QThreadPool::globalInstance());
    HandOverRelease(&seed); // the pool's queue is locked inside Qt, out of the sanitizer's sight
    lease.Start([&] {
        HandOverAcquire(&seed);
        // A pool thread is reused: whatever an earlier task left in its generator is replaced.
        EffectRandom::SetRandomSeed(seed);
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        seed = EffectRandom::RandomSeed();
        const std::lock_guard lock(mutex);
        done = true;
        ended.notify_one();
    });
    std::unique_lock lock(mutex);
    ended.wait(lock, [&] { return done; });
    lock.unlock();
    EffectRandom::SetRandomSeed(seed);
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace pictomill
