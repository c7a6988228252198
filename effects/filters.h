#pragma once
// TFilters: the effect host. It holds the little state a run needs and runs the effects in their
// two modes, preview and full, through the window's TEffectView.
//
// Thread contract
// - The host lives on the user-interface thread: its entry points, ReportProgress and every
//   TEffectView call run there.
// - A preview runs to its end on the user-interface thread inside the entry point's call.
// - A full run starts one worker thread of its own and returns at once. The worker works only on
//   private copies of the pictures and the read-only built-in textures; whatever must reach the
//   window (progress, results, completion, cancel, history) is a step handed to the
//   user-interface thread with Synchronize, while the worker waits.
// - Cancel is the one flag shared across threads: written on the user-interface thread (Escape,
//   Ctrl-C), polled by the worker at the effect's test points.
// - At most one full run is active: a full-run request while one is working is ignored. A preview
//   may run while a full run works; it neither clears nor obeys the full run's Cancel.
// - Painting 1 previews paint on workers of their own; a newer one may start while an older one
//   still paints, and whichever finishes last leaves its picture in the preview square.
// - A run whose worker fails returns to Idle and reports the failure through the view.

#include <QObject>
#include <atomic>
#include <functional>
#include <vector>

#include "effect_catalogue.h"
#include "effect_view.h"
#include "repository.h"
#include "run_context.h"

class QThread;

namespace pictomill {

class TFilters : public QObject {
    Q_OBJECT

public:
    TFilters(TEffectView& view, const TRepository& repository, QObject* parent = nullptr);
    // Cancels a running full run and waits for its worker to end.
    ~TFilters() override;

    EffectId CurrentEffect = EffectId::None;
    bool PreviewFlag = false;
    std::atomic<bool> Cancel{false};
    int NumberOfCustomBrushes = 40;

    // Runs CurrentEffect once in the given mode; with no effect selected, or an effect whose
    // engine has not been built, it does nothing.
    void Process(bool Preview);
    static bool Implements(EffectId id);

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

signals:
    // A full run has returned to Idle: finished, cancelled or failed.
    void RunFinished();
    // A preview that painted on a worker has finished.
    void PreviewFinished();

private:
    // Runs step on the user-interface thread and waits for it; inline when already there.
    void Synchronize(const std::function<void()>& step);
    enum class TWorker { FullRun, Preview };
    // Starts a worker for a full run or a preview. An exception escaping body ends the run with a
    // message instead of taking the program down.
    void StartWorker(TWorker kind, std::function<void()> body);
    // Ends the progress display, stops the busy indicator and shows the result viewer.
    void EndRunDisplay();
    void ShowRunFailed(const QString& message);
    // Marks the start of a run; returns the context its pixel routine runs under.
    TRunContext StartRun(bool Preview);

    // Pencil Sketch 1.
    void PencilSketch1Preview(const TEffectParameters& T, const TRunContext& run);
    void PencilSketch1FullRun(const TEffectParameters& T, const TRunContext& run);
    // Sketches SourceBmp into DestBmp; false when the run was cancelled (its cancel step done).
    bool PencilSketch(const TBitmap& SourceBmp, TBitmap& DestBmp, const TEffectParameters& T,
                      const TRunContext& run);
    void RunCancelled();

    // Pencil Sketch 2's stroke engine with its start and end progress reports (also Painting 1's).
    void SobelFilter(const TBitmap& SourceBmp, TBitmap& DestBmp, const TEffectParameters& T,
                     const TRunContext& run);

    // Pen and Ink 1: converts SourceBmp in place, showing intermediate results in a full run,
    // then draws the frame on the user-interface thread.
    void BW(TBitmap& SourceBmp, const TEffectParameters& T, const TRunContext& run);
    void ThreadedBW(const TEffectParameters& T, const TRunContext& run);

    // Painting 1: takes the parameters and pictures, then paints on a worker.
    void Watercolor(const TRunContext& run);

    // Painting 2: the notice a preview shows instead of a painting, and the full run's worker.
    void WritePreviewNotice(TBitmap& preview);
    void ThreadedNewRandomStrokes(const TRunContext& run);
    // Shows a run's canvas in the result viewer. The result picture started as the picture the
    // run works on, so only `changed` differs since the last show; a result of another size (a
    // picture opened meanwhile) is replaced whole.
    void ShowRunCanvas(const TBitmap& canvas, const QRect& changed);

    TEffectView& view_;
    const TRepository& repository_;
    QThread* fullRunWorker_ = nullptr;
    std::vector<QThread*> previewWorkers_;
};

} // namespace pictomill
