/*
 * Runs effects for a view and brings their results back to it. Run finds the effect, turns the
 * slider values into parameters and calls its preview or full run, which can pass the long work to
 * StartWorker. The worker's progress and canvases return through the callbacks made by RunContext,
 * and Synchronize carries those to this object's thread while the worker waits. When a thread
 * finishes, WorkerEnded forgets it and emits the matching signal.
 */
#include "filters.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <exception>

#include "effect_catalogue.h"
#include "happens_before.h"
#include "preview_square.h"
#include "surface_drawing.h"

namespace pictomill {

namespace {

// Rethrowing is how the message is got out of an exception_ptr, which must not be null here.
// Whatever does not derive from std::exception gets the general text.
QString FailureText(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return QString::fromStdString(error.what());
    } catch (...) {
        return QStringLiteral("the effect stopped unexpectedly");
    }
}

} // namespace

TFilters::TFilters(TEffectView& view, const TRepository& repository, QObject* parent)
    : QObject(parent)
    , view_(view)
    , repository_(repository) {}

TFilters::~TFilters() {
    // Both kinds of stop flag are set before the wait below, so that workers polling them can end
    // early.
    Cancel = true;
    std::vector<QThread*> workers;
    for (const TPreviewWorker& preview : previewWorkers_) {
        *preview.Superseded = true;
        workers.push_back(preview.Thread);
    }
    if (fullRunWorker_)
        workers.push_back(fullRunWorker_);
    // A worker may be waiting on a hand-over to this thread, so keep serving those until every
    // worker has ended; a plain wait() would deadlock.
    for (QThread* worker : workers) {
        // Waits 10 ms at a time, then delivers the calls posted to this object. WorkerEnded may be
        // among them and shrink previewWorkers_, so the loop goes over a local copy of the thread
        // pointers.
        while (!worker->wait(10))
            QCoreApplication::sendPostedEvents(this);
        HandOverAcquire(this);
        delete worker;
    }
}

// --- Entry points -------------------------------------------------------------------------

void TFilters::Process(bool Preview) {
    Run(CurrentEffect, Preview);
}

void TFilters::ProcessPencilSketch1(bool Preview) {
    Run(EffectId::PencilSketch1, Preview);
}
void TFilters::ProcessWatercolor1(bool Preview) {
    Run(EffectId::Painting1, Preview);
}
void TFilters::ProcessPencilSketch2(bool Preview) {
    Run(EffectId::PencilSketch2, Preview);
}
void TFilters::ProcessPenandInk1(bool Preview) {
    Run(EffectId::PenAndInk1, Preview);
}
void TFilters::ProcessPainting2(bool Preview) {
    Run(EffectId::Painting2, Preview);
}

void TFilters::Run(EffectId id, bool Preview) {
    // An unknown id, or a full run asked for during another, is dropped without a message.
    const TEffectInfo* effect = FindEffect(id);
    if (!effect || (!Preview && FullRunActive()))
        return;
    // A preview started while a full run works must not swallow that run's Escape.
    if (!Preview || !FullRunActive())
        Cancel = false;
    PreviewFlag = Preview;
    // Catches what is thrown on this thread, before or without a worker; a worker's own exceptions
    // are caught in StartWorker.
    try {
        const TEffectParameters T = effect->Parameters(view_.SliderValues());
        (Preview ? effect->Preview : effect->FullRun)(*this, T);
    } catch (...) {
        ShowRunFailed(FailureText(std::current_exception()));
    }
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
    // 1 of 8 sets the bar to 12.5 and the label to 12%, as int() cuts the fraction. Once done
    // reaches total, the bar goes back to 0 instead of showing 100%.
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
    run.Progress = [this](int done, int total) {
        Synchronize([&] { ReportProgress(done, total); });
    };
    // A preview replaces its whole bitmap at each show and ignores the changed rectangle. Its stop
    // flags are added by StartWorker.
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
    // A blocking queued call to the thread one is already on would deadlock, so the step runs
    // directly there.
    if (QThread::currentThread() == thread()) {
        step();
        return;
    }
    // Qt's event loop must never see an exception: carry it back to the waiting worker.
    std::exception_ptr failure;
    HandOverRelease(&failure);
    // The lambda may capture locals by reference because this call returns only after it has run.
    QMetaObject::invokeMethod(
        this,
        [&] {
            HandOverAcquire(&failure);
            try {
                step();
            } catch (...) {
                failure = std::current_exception();
            }
            HandOverRelease(&failure);
        },
        Qt::BlockingQueuedConnection);
    // An exception from the step continues here in the worker, unwinding the effect as if the step
    // had run there.
    HandOverAcquire(&failure);
    if (failure)
        std::rethrow_exception(failure);
}

void TFilters::StartWorker(TWorker kind, std::function<void(const TRunContext&)> body) {
    TRunContext run = RunContext(kind == TWorker::Preview);
    std::shared_ptr<std::atomic<bool>> superseded;
    // A new preview tells all older ones to stop but does not wait for them, so several may be
    // winding down at once.
    if (kind == TWorker::Preview) {
        for (const TPreviewWorker& older : previewWorkers_)
            *older.Superseded = true;
        superseded = std::make_shared<std::atomic<bool>>(false);
        run.Cancel = &Cancel;
        run.Superseded = superseded.get();
    }
    // run holds only a raw pointer to the superseded flag; capturing the shared_ptr as well keeps
    // the flag alive while the body runs, even after its list entry is gone.
    QThread* worker = QThread::create([this, run, superseded, body = std::move(body)] {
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
        HandOverRelease(this); // to WorkerEnded and the destructor's wait
    });
    if (kind == TWorker::FullRun) {
        fullRunWorker_ = worker;
        // The result picture holds what this run starts from: later shows may copy only what
        // changed since.
        shownResultStamp_ = view_.ResultPicture().ContentStamp();
    } else {
        previewWorkers_.push_back({worker, superseded});
    }
    // Connected before start() so that a very short run cannot finish unnoticed. With this object
    // as context, WorkerEnded runs on its thread, not the worker's.
    connect(worker, &QThread::finished, this, [this, worker, kind] { WorkerEnded(worker, kind); });
    worker->start();
}

void TFilters::WorkerEnded(QThread* worker, TWorker kind) {
    HandOverAcquire(this);
    // finished is emitted while the thread is still closing down, so deletion is left to the event
    // loop.
    worker->deleteLater();
    if (kind == TWorker::FullRun) {
        // Cleared before the signal, so that slots of RunFinished no longer find this worker
        // recorded.
        fullRunWorker_ = nullptr;
        emit RunFinished();
        return;
    }
    std::erase_if(previewWorkers_,
                  [worker](const TPreviewWorker& preview) { return preview.Thread == worker; });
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
    // Taken after the copy, so the next show compares against the picture as left here. If
    // anything else alters it meanwhile, the stamps differ and the whole canvas is copied, since a
    // partial copy would leave foreign pixels standing.
    shownResultStamp_ = result.ContentStamp();
    view_.RepaintResult();
}

void TFilters::EndRunDisplay() {
    // Any done not below total takes the resetting branch of ReportProgress.
    ReportProgress(101, 100);
    view_.SetBusy(false);
    view_.SetDestImageVisible(true);
}

void TFilters::ShowRunFailed(const QString& message) {
    EndRunDisplay();
    view_.ShowRunError(message);
}

} // namespace pictomill
