#pragma once
// ForRowsInParallel: rows first..end-1 shared among the machine's cores, for passes whose every
// row depends only on what the pass reads, so the bytes are the same however rows are shared.

#include <functional>

namespace pictomill {

// Calls work(from, to) on consecutive slices of [first, end), one slice per thread, the first
// on the calling thread, and returns when all are done. Below about a million pixels
// (rows x pixelsPerRow) a second thread costs more than it saves, and the calling thread does
// it all.
void ForRowsInParallel(int first, int end, long long pixelsPerRow,
                       const std::function<void(int from, int to)>& work);

} // namespace pictomill
