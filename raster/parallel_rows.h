// SPDX-License-Identifier: Apache-2.0
#pragma once
// ForRowsInParallel: rows first..end-1 shared among the machine's cores, for passes whose every
// row depends only on what the pass reads, so the bytes are the same however rows are shared.

#include <atomic>
#include <functional>

namespace pictomill {

// Calls work(from, to) on consecutive slices of [first, end), one slice per thread as the calling
// thread's budget allows (ThreadsPerPass), the first on the calling thread, and returns when all
// are done. Below parallelPixels pixels
// (rows x pixelsPerRow) the calling thread does it all: by default about a million, where a
// second thread surely pays for itself; a pass doing more per pixel, or run band after band,
// may ask for less.
inline constexpr long long ParallelPixels = 1 << 20;
void ForRowsInParallel(int first, int end, long long pixelsPerRow,
                       const std::function<void(int from, int to)>& work,
                       long long parallelPixels = ParallelPixels);

// The cores passes are shared among: the machine's, at most eight.
int MachineCores();

// The threads a pass may use, as a run is given them: every core unless whoever starts the run
// shares the cores out (a batch, among the pictures it renders side by side). One budget may be
// shared by several runs and changed while they work (a batch gives the cores of a job that ran
// out of pictures to the others); passes read it when they start. Any thread may read and set it.
class TThreadBudget {
public:
    // threads <= 0: every core.
    explicit TThreadBudget(int threads = 0) { Set(threads); }
    void Set(int threads);
    // At least 1, at most MachineCores().
    int Threads() const;

private:
    std::atomic<int> threads_{0};
};

// The budget that passes on the calling thread obey while this scope lives: a run's budget goes
// with it to each thread its work runs on. Without a scope (null budget) a pass has every core.
// Scopes nest; each restores the one outside it.
class TThreadBudgetScope {
public:
    explicit TThreadBudgetScope(const TThreadBudget* budget);
    ~TThreadBudgetScope();
    TThreadBudgetScope(const TThreadBudgetScope&) = delete;
    TThreadBudgetScope& operator=(const TThreadBudgetScope&) = delete;

private:
    const TThreadBudget* outer_;
};

// The calling thread's budget: for work started on another thread on the run's behalf.
const TThreadBudget* CurrentThreadBudget();
// The threads a pass on the calling thread may use now: at least 1. Work that runs beside a pass
// on a thread of its own asks here whether there is a core for it.
int ThreadsPerPass();

} // namespace pictomill
