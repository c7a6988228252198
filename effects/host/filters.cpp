// SPDX-License-Identifier: Apache-2.0
#include "effects/host/filters.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>

#include "effects/effect_catalogue.h"
#include "effects/host/effect_random.h"
#include "effects/host/happens_before.h"
#include "effects/host/painting_thread.h"
#include "effects/host/preview_square.h"
#include "effects/media/brush_sets.h"
#include "effects/surface_drawing.h"
#include "raster/parallel_rows.h"

namespace pictomill {

namespace {

QString FailureText(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return QStringLiteral("not enough memory for the effect");
    } catch (const std::exception& error) {
        return QString::fromStdString(error.what());
    } catch (...) {
        return QStringLiteral("the effect stopped unexpectedly");
    }
}

} // namespace

// A step handed to the user-interface thread and the worker waiting for it. It lives on the
// worker's stack until the step has run there.
struct TFilters::THandOver {
    explicit THandOver(const std::function<void()>& step)
        : Step(step) {}
    const std::function<void()>& Step;
    std::mutex Mutex;
    std::condition_variable Done;
    bool Finished = false;
    std::exception_ptr Failure;
};

// A worker's end as the host waits for it: Done is set on the worker once it will touch the host
// no more (its end is already queued to the host's thread).
struct TFilters::TWorkerEnd {
    std::mutex Mutex;
    std::condition_variable Ended;
    bool Done = false;

    void WaitFor(std::chrono::milliseconds time) {
        std::unique_lock lock(Mutex);
        Ended.wait_for(lock, time, [this] { return Done; });
    }
    bool IsDone() {
        const std::lock_guard lock(Mutex);
        return Done;
    }
};

class TFilters::THandOverEvent : public QEvent {
public:
    explicit THandOverEvent(THandOver* handOver)
        : QEvent(Kind())
        , HandOver(handOver) {}
    static QEvent::Type Kind() {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }
    THandOver* HandOver;
};

TFilters::TFilters(TEffectView& view, const TRepository& repository, QObject* parent)
    : QObject(parent)
    , view_(view)
    , repository_(repository) {}

TFilters::~TFilters() {
    Cancel = true;
    std::vector<std::shared_ptr<TWorkerEnd>> workers;
    for (const TPreviewWorker& preview : previewWorkers_) {
        *preview.Superseded = true;
        workers.push_back(preview.End);
    }
    if (fullRunWorker_)
        workers.push_back(fullRunWorker_);
    // A worker may be waiting on a hand-over to this thread, so keep serving those until every
    // worker has ended; a plain wait would deadlock.
    for (const std::shared_ptr<TWorkerEnd>& worker : workers) {
        while (!worker->IsDone()) {
            QCoreApplication::sendPostedEvents(this);
            worker->WaitFor(std::chrono::milliseconds(10));
        }
    }
    HandOverAcquire(this);
}

// --- Entry points -------------------------------------------------------------------------

void TFilters::Process(bool Preview) {
    Run(CurrentEffect, Preview);
}

void TFilters::Run(EffectId id, bool Preview) {
    const TEffectInfo* effect = FindEffect(id);
    if (!effect || (!Preview && FullRunActive()))
        return;
    // A preview started while a full run works must not swallow that run's Escape.
    if (!Preview || !FullRunActive())
        Cancel = false;
    try {
        const TEffectParameters T = effect->Parameters(view_.SliderValues());
        if (Preview)
            RunPreview(*effect, T);
        else
            StartFullRun(*effect, T);
    } catch (...) {
        ShowRunFailed(FailureText(std::current_exception()));
    }
}

void TFilters::RunPreview(const TEffectInfo& effect, const TEffectParameters& T) {
    previewFrame_ = effect.Frame;
    effect.Preview(*this, T);
    if (effect.Frame.PreviewOnWorker)
        return; // its end comes with its worker's outcome
    if (effect.Frame.Finish)
        effect.Frame.Finish(view_.PreviewBitmap());
    if (effect.Frame.PreviewEndsProgress)
        ReportProgress(101, 100);
}

void TFilters::StartFullRun(const TEffectInfo& effect, const TEffectParameters& T) {
    const TRunFrame& frame = effect.Frame;
    BeginRunDisplay(frame);
    const bool blank = view_.StartFromBlankCanvas();
    auto canvas = std::make_shared<TBitmap>(StartingCanvas(frame, blank));
    if (frame.Thread == TRunThread::UserInterface) {
        TRunContext run = RunContext(false);
        run.Cancel = nullptr; // Escape cannot reach this thread before the run has ended anyway
        TRunOutcome outcome = effect.FullRun({.T = T,
                                              .Source = view_.SourcePicture(),
                                              .Canvas = *canvas,
                                              .BlankCanvas = blank,
                                              .Repository = repository_,
                                              .Run = run,
                                              .ReadCheckedBrushes = BrushReader(frame)});
        CompleteFullRun(frame, outcome);
        return;
    }
    auto source = std::make_shared<TBitmap>();
    if (frame.ReadsSource)
        source->Assign(view_.SourcePicture());
    StartWorker(
        TWorker::FullRun, [this, &effect, T, source, canvas, blank](const TRunContext& run) {
            TRunOutcome outcome = effect.FullRun({.T = T,
                                                  .Source = *source,
                                                  .Canvas = *canvas,
                                                  .BlankCanvas = blank,
                                                  .Repository = repository_,
                                                  .Run = run,
                                                  .ReadCheckedBrushes = BrushReader(effect.Frame)});
            Synchronize([&] { CompleteFullRun(effect.Frame, outcome); });
        });
}

void TFilters::BeginRunDisplay(const TRunFrame& frame) {
    if (frame.ShowsBusy)
        view_.SetSourceImageVisible(false);
    view_.SetProgressLabel(true, QStringLiteral("0%"));
    if (frame.ShowsProgressBar)
        view_.SetProgressBar(true, 0);
    if (frame.ReportsStart)
        ReportProgress(0, 100);
    if (frame.ResultStartsAsSource)
        view_.ResultPicture().Assign(view_.SourcePicture());
    if (frame.ShowsBusy) {
        view_.SetDestImageVisible(false);
        view_.SetBusy(true);
    }
}

TBitmap TFilters::StartingCanvas(const TRunFrame& frame, bool blank) {
    TBitmap canvas;
    switch (frame.Canvas) {
    case TRunCanvas::None:
        break;
    case TRunCanvas::Source:
        canvas.Assign(view_.SourcePicture());
        break;
    case TRunCanvas::ResultUnlessBlank:
        if (blank)
            break;
        [[fallthrough]];
    case TRunCanvas::Result:
        canvas.Assign(view_.ResultPicture());
        break;
    }
    return canvas;
}

std::function<void(const std::function<void(const TBrushAtlas&)>&)>
TFilters::BrushReader(const TRunFrame& frame) {
    if (!frame.ReadsBrushesLive)
        return {};
    // The custom set can be replaced on the user-interface thread while the run works, so the
    // atlas is only ever read there.
    return [this](const std::function<void(const TBrushAtlas&)>& read) {
        Synchronize([&] {
            read(BrushSetAtlas(repository_, view_.CheckedBrushSet(), NumberOfCustomBrushes));
        });
    };
}

void TFilters::CompleteFullRun(const TRunFrame& frame, TRunOutcome& outcome) {
    if (frame.AdvancesGenerator)
        EffectRandom::Skip(std::uint64_t(outcome.Draws));
    if (outcome.Finished && frame.Finish)
        frame.Finish(outcome.Picture);
    EndRunDisplay(frame.ShowsBusy);
    if (outcome.Finished || frame.CancelShows == TCancelShows::PartialCanvas)
        view_.ResultPicture() = std::move(outcome.Picture);
    view_.RepaintResult();
    if (!outcome.Finished && frame.AnswersCancel)
        Cancel = false;
    if (outcome.Finished || frame.HistoryOnCancel)
        view_.PushHistory(view_.SourcePicture(), view_.ResultPicture());
}

void TFilters::CompletePreview(const TRunFrame& frame, TRunOutcome& outcome) {
    if (frame.AdvancesGenerator)
        EffectRandom::Skip(std::uint64_t(outcome.Draws));
    if (frame.Finish)
        frame.Finish(outcome.Picture);
    ReportProgress(101, 100);
    view_.PreviewBitmap() = std::move(outcome.Picture);
    view_.RepaintPreview();
}

void TFilters::SurfaceDrawing() {
    SurfaceDrawingKernel(view_.ResultPicture());
    view_.RepaintResult();
}

void TFilters::RefreshPreviewSquare() {
    pictomill::RefreshPreviewSquare(repository_.TransparentImage(), view_.SourcePicture(),
                                    view_.PreviewAnchorPoint(), view_.PreviewBitmap());
    view_.RepaintPreview();
}

void TFilters::ReportProgress(int done, int total) {
    if (done < total) {
        const double value = std::clamp(done * 100.0 / total, 0.0, 100.0);
        view_.SetProgressBar(true, value);
        view_.SetProgressLabel(true, QString::number(int(value)) + QLatin1Char('%'));
    } else {
        view_.SetProgressBar(true, 0);
        view_.SetProgressLabel(false, QStringLiteral("0%"));
    }
}

// --- Services of the effect units -----------------------------------------------------------

TRunContext TFilters::RunContext(bool Preview) {
    TRunContext run;
    run.Preview = Preview;
    run.Threads = CurrentThreadBudget(); // the host's thread carries its run's budget
    run.Progress = [this](int done, int total) {
        Synchronize([&] { ReportProgress(done, total); });
    };
    if (Preview) {
        run.ShowChanged = [this](const TBitmap& canvas, const QRect&) {
            Synchronize([&] {
                view_.PreviewBitmap().Assign(canvas);
                view_.RepaintPreview();
            });
        };
    } else {
        run.Cancel = &Cancel;
        run.ShowChanged = [this](const TBitmap& canvas, const QRect& changed) {
            Synchronize([&] { ShowRunCanvas(canvas, changed); });
        };
    }
    return run;
}

void TFilters::Synchronize(const std::function<void()>& step) {
    if (QThread::currentThread() == thread()) {
        step();
        return;
    }
    THandOver handOver(step);
    // The event is built here and read on the user-interface thread; Qt's queue between the two
    // is invisible to ThreadSanitizer, so the order is stated.
    auto* event = new THandOverEvent(&handOver);
    HandOverRelease(event);
    QCoreApplication::postEvent(this, event);
    std::unique_lock lock(handOver.Mutex);
    handOver.Done.wait(lock, [&] { return handOver.Finished; });
    if (handOver.Failure)
        std::rethrow_exception(handOver.Failure);
}

void TFilters::customEvent(QEvent* event) {
    HandOverAcquire(event);
    if (event->type() != THandOverEvent::Kind()) {
        QObject::customEvent(event);
        return;
    }
    THandOver& handOver = *static_cast<THandOverEvent*>(event)->HandOver;
    // Qt's event loop must never see an exception: carry it back to the waiting worker.
    std::exception_ptr failure;
    try {
        handOver.Step();
    } catch (...) {
        failure = std::current_exception();
    }
    // Notified under the lock: the worker may free the hand-over as soon as it sees Finished.
    const std::lock_guard lock(handOver.Mutex);
    handOver.Failure = failure;
    handOver.Finished = true;
    handOver.Done.notify_one();
}

void TFilters::StartPreviewWorker(std::function<TRunOutcome(const TRunContext&)> work) {
    StartWorker(TWorker::Preview, [this, frame = previewFrame_,
                                   work = std::move(work)](const TRunContext& run) {
        TRunOutcome outcome = work(run);
        if (!outcome.Finished)
            return; // superseded or stopped: the preview square belongs to whoever comes next
        Synchronize([&] { CompletePreview(frame, outcome); });
    });
}

void TFilters::StartWorker(TWorker kind, std::function<void(const TRunContext&)> body) {
    TRunContext run = RunContext(kind == TWorker::Preview);
    std::shared_ptr<std::atomic<bool>> superseded;
    if (kind == TWorker::Preview) {
        for (const TPreviewWorker& older : previewWorkers_)
            *older.Superseded = true;
        superseded = std::make_shared<std::atomic<bool>>(false);
        run.Cancel = &Cancel;
        run.Superseded = superseded.get();
    }
    auto end = std::make_shared<TWorkerEnd>();
    if (kind == TWorker::FullRun) {
        fullRunWorker_ = end;
        // The result picture holds what this run starts from: later shows may copy only what
        // changed since.
        shownResultStamp_ = view_.ResultPicture().ContentStamp();
    } else {
        previewWorkers_.push_back({end, superseded});
    }
    StartOnPaintingThread(
        [this, run, superseded, body = std::move(body)] {
            const TThreadBudgetScope budget(run.Threads);
            try {
                body(run);
            } catch (...) {
                const QString message = FailureText(std::current_exception());
                try {
                    Synchronize([&] { ShowRunFailed(message); });
                } catch (...) {
                    // Nothing is left to tell the user with; the run still returns to Idle.
                }
            }
        },
        [this, end, kind] {
            HandOverRelease(this); // to WorkerEnded and the destructor's wait
            QMetaObject::invokeMethod(
                this, [this, end, kind] { WorkerEnded(end.get(), kind); }, Qt::QueuedConnection);
            const std::lock_guard lock(end->Mutex);
            end->Done = true;
            end->Ended.notify_all();
        });
}

void TFilters::WorkerEnded(const TWorkerEnd* worker, TWorker kind) {
    HandOverAcquire(this);
    if (kind == TWorker::FullRun) {
        if (fullRunWorker_.get() == worker)
            fullRunWorker_.reset();
        emit RunFinished();
        return;
    }
    std::erase_if(previewWorkers_,
                  [worker](const TPreviewWorker& preview) { return preview.End.get() == worker; });
    emit PreviewFinished();
}

void TFilters::ShowRunCanvas(const TBitmap& canvas, const QRect& changed) {
    TBitmap& result = view_.ResultPicture();
    // Copying only what changed keeps big pictures from stalling the window on a full copy at
    // every progress point.
    if (result.ContentStamp() == shownResultStamp_ && result.Width() == canvas.Width() &&
        result.Height() == canvas.Height())
        result.CopyFromBitmap(canvas, changed, changed.left(), changed.top());
    else
        result.Assign(canvas);
    shownResultStamp_ = result.ContentStamp();
    view_.RepaintResult();
}

void TFilters::EndRunDisplay(bool busy) {
    ReportProgress(101, 100);
    if (busy) {
        view_.SetBusy(false);
        view_.SetDestImageVisible(true);
    }
}

void TFilters::ShowRunFailed(const QString& message) {
    EndRunDisplay(true);
    view_.ShowRunError(message);
}

} // namespace pictomill
