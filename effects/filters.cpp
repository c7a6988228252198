#include "filters.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <exception>

#include "direction_table.h"
#include "preview_square.h"

namespace pictomill {

TFilters::TFilters(TEffectView& view, const TRepository& repository, QObject* parent)
    : QObject(parent)
    , view_(view)
    , repository_(repository) {
    DirectionTable(); // filled here, before any effect can run, and only read afterwards
}

TFilters::~TFilters() {
    Cancel = true;
    // A worker may be waiting on a hand-over to this thread, so keep serving those until every
    // worker has ended; a plain wait() would deadlock.
    std::vector<QThread*> workers = previewWorkers_;
    if (fullRunWorker_)
        workers.push_back(fullRunWorker_);
    for (QThread* worker : workers) {
        while (!worker->wait(10))
            QCoreApplication::sendPostedEvents(this);
        delete worker;
    }
}

bool TFilters::Implements(EffectId id) {
    return id == EffectId::PencilSketch1 || id == EffectId::Painting1 ||
           id == EffectId::PencilSketch2 || id == EffectId::PenAndInk1 || id == EffectId::Painting2;
}

void TFilters::Process(bool Preview) {
    if (!Preview && FullRunActive())
        return;
    switch (CurrentEffect) {
    case EffectId::PencilSketch1:
        ProcessPencilSketch1(Preview);
        break;
    case EffectId::Painting1:
        ProcessWatercolor1(Preview);
        break;
    case EffectId::PencilSketch2:
        ProcessPencilSketch2(Preview);
        break;
    case EffectId::PenAndInk1:
        ProcessPenandInk1(Preview);
        break;
    case EffectId::Painting2:
        ProcessPainting2(Preview);
        break;
    default:
        break;
    }
}

TRunContext TFilters::StartRun(bool Preview) {
    // A preview started while a full run works must not swallow that run's Escape.
    if (!Preview || !FullRunActive())
        Cancel = false;
    PreviewFlag = Preview;
    TRunContext run;
    run.Preview = Preview;
    if (!Preview) {
        run.Cancel = &Cancel;
        run.Progress = [this](int done, int total) {
            Synchronize([&] { ReportProgress(done, total); });
        };
    }
    return run;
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

void TFilters::Synchronize(const std::function<void()>& step) {
    if (QThread::currentThread() == thread())
        step();
    else
        QMetaObject::invokeMethod(this, step, Qt::BlockingQueuedConnection);
}

void TFilters::StartWorker(TWorker kind, std::function<void()> body) {
    QThread* worker = QThread::create([this, body = std::move(body)] {
        try {
            body();
        } catch (const std::exception& error) {
            const QString message = QString::fromStdString(error.what());
            Synchronize([&] { ShowRunFailed(message); });
        } catch (...) {
            Synchronize([&] { ShowRunFailed(QStringLiteral("the effect stopped unexpectedly")); });
        }
    });
    if (kind == TWorker::FullRun)
        fullRunWorker_ = worker;
    else
        previewWorkers_.push_back(worker);
    connect(worker, &QThread::finished, this, [this, worker, kind] {
        worker->deleteLater();
        if (kind == TWorker::FullRun) {
            fullRunWorker_ = nullptr;
            emit RunFinished();
        } else {
            std::erase(previewWorkers_, worker);
            emit PreviewFinished();
        }
    });
    worker->start();
}

void TFilters::ShowRunCanvas(const TBitmap& canvas, const QRect& changed) {
    TBitmap& result = view_.ResultPicture();
    // Copying only what changed keeps big pictures from stalling the window on a full copy at
    // every progress point.
    if (result.Width() == canvas.Width() && result.Height() == canvas.Height())
        result.CopyFromBitmap(canvas, changed, changed.left(), changed.top());
    else
        result.Assign(canvas);
    view_.RepaintResult();
}

void TFilters::EndRunDisplay() {
    ReportProgress(101, 100);
    view_.SetBusy(false);
    view_.SetDestImageVisible(true);
}

void TFilters::ShowRunFailed(const QString& message) {
    EndRunDisplay();
    view_.ShowRunError(message);
}

} // namespace pictomill
