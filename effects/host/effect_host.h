// SPDX-License-Identifier: Apache-2.0
#pragma once
// TEffectHost: what an effect unit may ask of the host that runs it. The host (TFilters)
// implements it; an effect sees nothing else of the host, so it cannot reach another effect or
// the host's bookkeeping.
//
// Thread contract: every member is called on the user-interface thread, except Synchronize, and
// the contexts RunContext hands out, which the run's worker may use.

#include <QRect>
#include <atomic>
#include <functional>

#include "effects/host/effect_view.h"
#include "effects/media/repository.h"
#include "effects/host/run_context.h"

namespace pictomill {

// The two kinds of worker a run may start.
enum class TWorker { FullRun, Preview };

class TEffectHost {
public:
    virtual TEffectView& View() = 0;
    virtual const TRepository& Repository() const = 0;
    // Brushes in the custom set, as the last load left it.
    virtual int CustomBrushCount() const = 0;
    // Escape: set on the user-interface thread, tested by the runs. A run that has answered it
    // clears it.
    virtual std::atomic<bool>& CancelFlag() = 0;

    // The context a kernel of this run reports through: progress and canvas shows handed to the
    // user-interface thread (a full run's canvas to the result viewer, a preview's to the
    // preview square), and for a full run the cancel flag.
    virtual TRunContext RunContext(bool Preview) = 0;
    // Runs step on the user-interface thread and waits for it; inline when already there. An
    // exception thrown by step is raised again in the caller. Any thread.
    virtual void Synchronize(const std::function<void()>& step) = 0;
    // Starts a worker. body gets the run's context (RunContext of its mode); a preview worker's
    // also obeys the cancel flag and a flag of its own that the next preview worker raises. An
    // exception escaping body ends the run with a message instead of taking the program down.
    virtual void StartWorker(TWorker kind, std::function<void(const TRunContext&)> body) = 0;

    // Status-bar progress; (101, 100) ends the progress display.
    virtual void ReportProgress(int done, int total) = 0;
    // Ends the progress display, stops the busy indicator and shows the result viewer.
    virtual void EndRunDisplay() = 0;
    // Shows a full run's canvas in the result viewer: only `changed` is copied when the result
    // picture still holds what the run showed last (it started as the picture the run works on);
    // anything else (a picture opened, an undo, a crop meanwhile) gets the whole canvas.
    virtual void ShowRunCanvas(const TBitmap& canvas, const QRect& changed) = 0;
    // PreviewBitmap shows the source at PreviewAnchorPoint again.
    virtual void RefreshPreviewSquare() = 0;

protected:
    ~TEffectHost() = default;
};

} // namespace pictomill
