// SPDX-License-Identifier: Apache-2.0
#pragma once
// TRunContext: how a pixel routine talks back to the run it belongs to. It is the one protocol
// of every kernel: progress figures, the cancel test, and "show this changed part of my canvas".
// Kernels stay plain functions over bitmaps; tests and benchmarks call them with an empty
// context (no one watching, nothing to cancel), the host with one whose callbacks hand each
// report to the user-interface thread and wait for it there.

#include <QRect>
#include <atomic>
#include <functional>

namespace pictomill {

class TBitmap;
class TThreadBudget;

struct TRunContext {
    // A preview makes no intermediate progress reports.
    bool Preview = false;
    // Hands a progress figure (done, total) to the user-interface thread and waits; may be empty.
    std::function<void(int done, int total)> Progress;
    // Hands the kernel's canvas to whoever displays the run, with the rectangle of it that
    // changed since the previous show (canvas pixels); may be empty.
    std::function<void(const TBitmap& canvas, const QRect& changed)> ShowChanged;
    // The host's cancel flag (Escape), and for a preview on a worker its own flag, raised when a
    // newer preview replaces it. Either stops the run at its next test point; null is never set.
    const std::atomic<bool>* Cancel = nullptr;
    const std::atomic<bool>* Superseded = nullptr;
    // The threads the run's passes may use, obeyed on whichever thread the run's work goes to
    // (TThreadBudgetScope); null for every core.
    const TThreadBudget* Threads = nullptr;

    bool CancelRequested() const {
        return (Cancel != nullptr && Cancel->load(std::memory_order_relaxed)) ||
               (Superseded != nullptr && Superseded->load(std::memory_order_relaxed));
    }
    // An intermediate progress point: full runs only.
    void ReportProgress(int done, int total) const {
        if (!Preview && Progress)
            Progress(done, total);
    }
    // The start or end of a pass, which previews report too ((101, 100) ends the display).
    void ReportStage(int done, int total) const {
        if (Progress)
            Progress(done, total);
    }
    bool ShowsChanges() const { return bool(ShowChanged); }
    void Show(const TBitmap& canvas, const QRect& changed) const {
        if (ShowChanged)
            ShowChanged(canvas, changed);
    }
};

} // namespace pictomill
