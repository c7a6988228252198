#include "parallel_rows.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace pictomill {

namespace {

constexpr long long ParallelPixels = 1 << 20;

int ThreadsFor(long long pixels) {
    if (pixels < ParallelPixels)
        return 1;
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

} // namespace

void ForRowsInParallel(int first, int end, long long pixelsPerRow,
                       const std::function<void(int from, int to)>& work) {
    const int rows = end - first;
    if (rows <= 0)
        return;
    const int threads = std::min(rows, ThreadsFor(rows * pixelsPerRow));
    std::vector<std::thread> helpers;
    helpers.reserve(std::size_t(threads - 1));
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(work, first + rows * t / threads, first + rows * (t + 1) / threads);
    work(first, first + rows / threads);
    for (std::thread& helper : helpers)
        helper.join();
}

} // namespace pictomill
