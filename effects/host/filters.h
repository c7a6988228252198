// SPDX-License-Identifier: Apache-2.0
#pragma once
// TFilters: the effect host. It holds the little state a run needs and runs the effects of the
// catalogue in their two modes, preview and full, through the window's TEffectView. What is
// particular to an effect lives in the effect's own unit: its catalogue entry names its preview
// and its full run's work, and declares the facts in which its run frame differs (TRunFrame).
// The host keeps the frame every effect shares: workers, hand-overs, the private copies a run
// works from, progress, busy, the run's start and end display, showing a run's canvas, the
// result, the history push, the answer to Escape and refreshing the preview square.
//
// Thread contract
// - The host lives on the user-interface thread: its entry points, ReportProgress and every
//   TEffectView call run there.
// - A preview runs to its end on the user-interface thread inside the entry point's call, unless
//   its effect starts a preview worker (Painting 1).
// - A full run either runs inside the entry point's call (TRunThread::UserInterface) or starts one
// worker
//   of its own and returns at once. A worker works only on private copies of the pictures and
//   the read-only built-in textures; whatever must reach the window (progress, results,
//   completion, cancel, history) is a step handed to the user-interface thread with Synchronize,
//   while the worker waits. A step that throws there ends the run like a failing worker.
// - Cancel is the flag shared with workers: written on the user-interface thread (Escape,
//   Ctrl-C), polled at the effect's test points. A preview on the user-interface thread neither
//   clears nor obeys a full run's Cancel; a preview worker obeys it.
// - At most one full run is active: a full-run request while one is working is ignored. A preview
//   may run while a full run works.
// - Starting a preview worker supersedes every older one: each stops at its next test point, so
//   only the newest paints the preview square to its end.
// - A run that fails (on its worker or in a hand-over) returns to Idle and reports the failure
//   through the view.

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "effects/host/effect_host.h"
#include "effects/host/effect_info.h"

namespace pictomill {

class TFilters : public QObject, public TEffectHost {
    Q_OBJECT

public:
    TFilters(TEffectView& view, const TRepository& repository, QObject* parent = nullptr);
    // Stops every worker and waits for it to end.
    ~TFilters() override;

    EffectId CurrentEffect = EffectId::None;
    std::atomic<bool> Cancel{false};
    int NumberOfCustomBrushes = 40;

    // Runs CurrentEffect once in the given mode; with no effect selected it does nothing.
    void Process(bool Preview);

    // Turns the result picture grey in place; no history, no progress.
    void SurfaceDrawing();

    // Refreshes the preview square: PreviewBitmap shows the source at PreviewAnchorPoint again.
    void RefreshPreviewSquare() override;

    // Status-bar progress; (101, 100) marks a run as finished. User-interface thread only.
    void ReportProgress(int done, int total);

    bool FullRunActive() const { return fullRunWorker_ != nullptr; }
    // A full run or a preview is working on a thread of its own.
    bool WorkersActive() const { return fullRunWorker_ != nullptr || !previewWorkers_.empty(); }

    // TEffectHost: what the effects' previews use (see effect_host.h).
    TEffectView& View() override { return view_; }
    const TRepository& Repository() const override { return repository_; }
    TRunContext PreviewContext() override { return RunContext(true); }
    void StartPreviewWorker(std::function<TRunOutcome(const TRunContext&)> work) override;

    // Runs step on the user-interface thread and waits for it; inline when already there. An
    // exception thrown by step is raised again in the caller. Any thread.
    void Synchronize(const std::function<void()>& step);

signals:
    // A full run has returned to Idle: finished, cancelled or failed.
    void RunFinished();
    // A preview that painted on a worker has ended.
    void PreviewFinished();

protected:
    // Runs the steps that workers hand to this thread.
    void customEvent(QEvent* event) override;

private:
    struct THandOver;
    class THandOverEvent;
    struct TWorkerEnd;
    struct TPreviewWorker {
        std::shared_ptr<TWorkerEnd> End;
        std::shared_ptr<std::atomic<bool>> Superseded;
    };

    enum class TWorker { FullRun, Preview };

    // Marks the start of a run and runs the effect's mode; a failure ends the run with a message.
    void Run(EffectId id, bool Preview);
    void RunPreview(const TEffectInfo& effect, const TEffectParameters& T);
    void StartFullRun(const TEffectInfo& effect, const TEffectParameters& T);
    // The display of a full run's start, as its frame says.
    void BeginRunDisplay(const TRunFrame& frame);
    // The copy of the result picture a run paints over, as its frame says.
    TBitmap StartingCanvas(const TRunFrame& frame, bool blank);
    std::function<void(const std::function<void(const TBrushAtlas&)>&)>
    BrushReader(const TRunFrame& frame);
    // A full run's end on the user-interface thread: display, result, Escape, history.
    void CompleteFullRun(const TRunFrame& frame, TRunOutcome& outcome);
    void CompletePreview(const TRunFrame& frame, TRunOutcome& outcome);
    // Ends the progress display and, for a frame that showed it, the busy one.
    void EndRunDisplay(bool busy);
    // Shows a full run's canvas in the result viewer: only `changed` is copied when the result
    // picture still holds what the run showed last (it started as the picture the run works
    // on); anything else (a picture opened, an undo, a crop meanwhile) gets the whole canvas.
    void ShowRunCanvas(const TBitmap& canvas, const QRect& changed);
    TRunContext RunContext(bool Preview);
    void StartWorker(TWorker kind, std::function<void(const TRunContext&)> body);
    void ShowRunFailed(const QString& message);
    void WorkerEnded(const TWorkerEnd* worker, TWorker kind);

    TEffectView& view_;
    const TRepository& repository_;
    std::shared_ptr<TWorkerEnd> fullRunWorker_;
    std::vector<TPreviewWorker> previewWorkers_;
    // The frame of the preview being started, for the end of its worker.
    TRunFrame previewFrame_;
    // The result picture's stamp after the full run last wrote it.
    std::uint64_t shownResultStamp_ = 0;
};

} // namespace pictomill
