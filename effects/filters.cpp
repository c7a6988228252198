#include "filters.h"

#include "direction_table.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <exception>

namespace pictomill {

TFilters::TFilters(TEffectView& view, const TRepository& repository, QObject* parent)
    : QObject(parent), view_(view), repository_(repository) {
    DirectionTable(); // filled here, before any effect can run, and only read afterwards
}

TFilters::~TFilters() {
    if (!worker_)
        return;
    Cancel = true;
    // The worker may be waiting on a hand-over to this thread, so keep serving those until it
    // has ended; a plain wait() would deadlock.
    while (!worker_->wait(10))
        QCoreApplication::sendPostedEvents(this);
    delete worker_;
}

bool TFilters::Implements(EffectId id) {
    return id == EffectId::PencilSketch1 || id == EffectId::PencilSketch2 ||
           id == EffectId::PenAndInk1;
}

void TFilters::Process(bool Preview) {
    if (!Preview && FullRunActive())
        return;
    switch (CurrentEffect) {
    case EffectId::PencilSketch1:
        ProcessPencilSketch1(Preview);
        break;
    case EffectId::PencilSketch2:
        ProcessPencilSketch2(Preview);
        break;
    case EffectId::PenAndInk1:
        ProcessPenandInk1(Preview);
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

void TFilters::StartWorker(std::function<void()> body) {
    worker_ = QThread::create([this, body = std::move(body)] {
        try {
            body();
        } catch (const std::exception& error) {
            const QString message = QString::fromStdString(error.what());
            Synchronize([&] { ShowRunFailed(message); });
        } catch (...) {
            Synchronize([&] { ShowRunFailed(QStringLiteral("the effect stopped unexpectedly")); });
        }
    });
    connect(worker_, &QThread::finished, this, [this] {
        worker_->deleteLater();
        worker_ = nullptr;
        emit RunFinished();
    });
    worker_->start();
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
