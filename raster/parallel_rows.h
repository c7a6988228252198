#pragma once
// ForRowsInParallel: rows first..end-1 shared among the machine's cores, for passes whose every
// row depends only on what the pass reads, so the bytes are the same however rows are shared.

#include <functional>

namespace pictomill {

// Calls work(from, to) on consecutive slices of [first, end), one slice per thread, the first
// on the calling thread, and returns when all are done. Below parallelPixels pixels
// (rows x pixelsPerRow) the calling thread does it all: by default about a million, where a
// second thread surely pays for itself; a pass doing more per pixel, or run band after band,
// may ask for less.
inline constexpr long long ParallelPixels = 1 << 20;
void ForRowsInParallel(int first, int end, long long pixelsPerRow,
                       const std::function<void(int from, int to)>& work,
                       long long parallelPixels = ParallelPixels);

// The cores passes are shared among: the machine's, at most eight.
int MachineCores();

// The most threads one pass may use, for the whole program: 0 (the start) for one per core.
// Whoever renders several pictures side by side shares the cores out among them, so that the
// pictures do not fight over the cores with passes of their own.
void SetThreadsPerPass(int threads);
// The threads a pass may use now: at least 1. Work that runs beside a pass on a thread of its
// own asks here whether there is a core for it.
int ThreadsPerPass();

} // namespace pictomill
