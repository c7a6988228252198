#pragma once
// What a pixel routine knows of the run it belongs to, so that kernels stay plain functions over
// bitmaps that tests and benchmarks call with no threads and no window.

#include <atomic>
#include <functional>

namespace pictomill {

struct TRunContext {
    // A preview makes no intermediate progress reports.
    bool Preview = false;
    // The host's cancel flag for a full run; null for a run that cannot be cancelled.
    const std::atomic<bool>* Cancel = nullptr;
    // Hands a progress figure (done, total) to the user-interface thread and waits; may be empty.
    std::function<void(int done, int total)> Progress;

    bool CancelRequested() const {
        return Cancel != nullptr && Cancel->load(std::memory_order_relaxed);
    }
    void ReportProgress(int done, int total) const {
        if (!Preview && Progress)
            Progress(done, total);
    }
};

} // namespace pictomill
