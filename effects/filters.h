#pragma once
// TFilters: the effect host. It holds the little state a run needs and runs the effects of the
// catalogue in their two modes, preview and full, through the window's TEffectView. What is
// particular to an effect lives in the effect's own unit (its catalogue entry names its preview
// and full run); the host keeps what every effect shares: workers, hand-overs, progress, cancel,
// the run's start and end display, showing a run's canvas and refreshing the preview square.
//
// Thread contract
// - The host lives on the user-interface thread: its entry points, ReportProgress and every
//   TEffectView call run there.
// - A preview runs to its end on the user-interface thread inside the entry point's call, unless
//   its effect starts a preview worker (Painting 1).
// - A full run either runs inside the entry point's call (Pencil Sketch 2) or starts one worker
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

#include "effect_catalogue.h"
#include "effect_view.h"
#include "repository.h"
#include "run_context.h"

class QThread;

namespace pictomill {

// The two kinds of worker a run may start.
enum class TWorker { FullRun, Preview };

class TFilters : public QObject {
    Q_OBJECT

public:
    TFilters(TEffectView& view, const TRepository& repository, QObject* parent = nullptr);
    // Stops every worker and waits for it to end.
    ~TFilters() override;

    EffectId CurrentEffect = EffectId::None;
    bool PreviewFlag = false;
    std::atomic<bool> Cancel{false};
    int NumberOfCustomBrushes = 40;

    // Runs CurrentEffect once in the given mode; with no effect selected it does nothing.
    void Process(bool Preview);

    void ProcessPencilSketch1(bool Preview);
    void ProcessWatercolor1(bool Preview);
    void ProcessPencilSketch2(bool Preview);
    void ProcessPenandInk1(bool Preview);
    void ProcessPainting2(bool Preview);

    // Turns the result picture grey in place; no history, no progress.
    void SurfaceDrawing();

    // Refreshes the preview square: PreviewBitmap shows the source at PreviewAnchorPoint again.
    void RefreshPreviewSquare();

    // Status-bar progress; (101, 100) marks a run as finished. User-interface thread only.
    void ReportProgress(int done, int total);

    bool FullRunActive() const { return fullRunWorker_ != nullptr; }
    // A full run or a preview is working on a thread of its own.
    bool WorkersActive() const { return fullRunWorker_ != nullptr || !previewWorkers_.empty(); }

    // --- What the effect units use; user-interface thread unless said otherwise ----------------

    TEffectView& View() { return view_; }
    const TRepository& Repository() const { return repository_; }

    // The context a kernel of this run reports through: progress and canvas shows handed to the
    // user-interface thread (a full run's canvas to the result viewer, a preview's to the
    // preview square), and for a full run the Cancel flag. Safe to use from the run's worker.
    TRunContext RunContext(bool Preview);

    // Runs step on the user-interface thread and waits for it; inline when already there. An
    // exception thrown by step is raised again in the caller. Any thread.
    void Synchronize(const std::function<void()>& step);

    // Starts a worker. body gets the run's context (RunContext of its mode); a preview worker's
    // also obeys Cancel and a flag of its own that the next preview worker raises. An exception
    // escaping body ends the run with a message instead of taking the program down.
    void StartWorker(TWorker kind, std::function<void(const TRunContext&)> body);

    // Ends the progress display, stops the busy indicator and shows the result viewer.
    void EndRunDisplay();

    // Shows a full run's canvas in the result viewer: only `changed` is copied when the result
    // picture still holds what the run showed last (it started as the picture the run works on);
    // anything else (a picture opened, an undo, a crop meanwhile) gets the whole canvas.
    void ShowRunCanvas(const TBitmap& canvas, const QRect& changed);

signals:
    // A full run has returned to Idle: finished, cancelled or failed.
    void RunFinished();
    // A preview that painted on a worker has ended.
    void PreviewFinished();

private:
    struct TPreviewWorker {
        QThread* Thread;
        std::shared_ptr<std::atomic<bool>> Superseded;
    };

    // Marks the start of a run and runs the effect's mode; a failure ends the run with a message.
    void Run(EffectId id, bool Preview);
    void ShowRunFailed(const QString& message);
    void WorkerEnded(QThread* worker, TWorker kind);

    TEffectView& view_;
    const TRepository& repository_;
    QThread* fullRunWorker_ = nullptr;
    std::vector<TPreviewWorker> previewWorkers_;
    // The result picture's stamp after the full run last wrote it.
    std::uint64_t shownResultStamp_ = 0;
};

} // namespace pictomill
