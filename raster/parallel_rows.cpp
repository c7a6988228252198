#include "parallel_rows.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace pictomill {

namespace {

std::atomic<int> threadsPerPass{0};

int ThreadsFor(long long pixels, long long parallelPixels) {
    return pixels < parallelPixels ? 1 : ThreadsPerPass();
}

} // namespace

void SetThreadsPerPass(int threads) {
    threadsPerPass.store(std::max(0, threads), std::memory_order_relaxed);
}

int MachineCores() {
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

int ThreadsPerPass() {
    const int limit = threadsPerPass.load(std::memory_order_relaxed);
    return limit > 0 ? std::min(MachineCores(), limit) : MachineCores();
}

void ForRowsInParallel(int first, int end, long long pixelsPerRow,
                       const std::function<void(int from, int to)>& work,
                       long long parallelPixels) {
    const int rows = end - first;
    if (rows <= 0)
        return;
    const int threads = std::min(rows, ThreadsFor(rows * pixelsPerRow, parallelPixels));
    std::vector<std::thread> helpers;
    helpers.reserve(std::size_t(threads - 1));
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(work, first + rows * t / threads, first + rows * (t + 1) / threads);
    work(first, first + rows / threads);
    for (std::thread& helper : helpers)
        helper.join();
}

} // namespace pictomill
