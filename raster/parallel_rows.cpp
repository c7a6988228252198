// SPDX-License-Identifier: Apache-2.0
#include "raster/parallel_rows.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>
#include <vector>

namespace pictomill {

namespace {

// Shares a pass's rows among threads started for that pass, as many as the calling thread's budget
// allows when it begins. TThreadBudgetScope swaps this pointer and puts the outer one back; the
// budget is only borrowed, so it must outlive the scope. A new thread starts with null until it
// opens its own scope.
thread_local const TThreadBudget* threadBudget = nullptr;

int ThreadsFor(long long pixels, long long parallelPixels) {
    return pixels < parallelPixels ? 1 : ThreadsPerPass();
}

} // namespace

void TThreadBudget::Set(int threads) {
    threads_.store(std::max(0, threads), std::memory_order_relaxed);
}

int TThreadBudget::Threads() const {
    const int limit = threads_.load(std::memory_order_relaxed);
    return limit > 0 ? std::min(MachineCores(), limit) : MachineCores();
}

TThreadBudgetScope::TThreadBudgetScope(const TThreadBudget* budget)
    : outer_(std::exchange(threadBudget, budget)) {}

TThreadBudgetScope::~TThreadBudgetScope() {
    threadBudget = outer_;
}

const TThreadBudget* CurrentThreadBudget() {
    return threadBudget;
}

int MachineCores() {
    // hardware_concurrency may return 0 when the count is unknown; that becomes 1.
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

int ThreadsPerPass() {
    return threadBudget ? threadBudget->Threads() : MachineCores();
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
    // Each slice ends where the next begins, so the division's remainder loses no row: 10 rows on
    // 3 threads give 0-3, 3-6 and 6-10.
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(work, first + rows * t / threads, first + rows * (t + 1) / threads);
    work(first, first + rows / threads);
    for (std::thread& helper : helpers)
        helper.join();
}

} // namespace pictomill
