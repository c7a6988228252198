// SPDX-License-Identifier: Apache-2.0
#include "session/batch_runner.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QThread>
#include <algorithm>
#include <functional>
#include <new>

#include "raster/parallel_rows.h"
#include "raster/picture_file.h"
#include "session/run_memory.h"

namespace pictomill {

namespace {

constexpr double BudgetShareOfAvailable = 0.75;

// The picture's view for its run: nothing is shown, progress goes to the batch. A run ends its
// display by hiding the label and setting the bar back to 0; for the batch that is 100%.
class TProgressView : public THeadlessView {
public:
    TProgressView(const TRepository& repository, TBitmap source, const THeadlessSettings& panel,
                  std::function<void(int percent)> progress)
        : THeadlessView(repository, std::move(source), panel)
        , progress_(std::move(progress)) {}

    void SetProgressBar(bool visible, double value) override {
        if (visible)
            Show(int(value));
    }
    void SetProgressLabel(bool visible, const QString&) override {
        if (!visible && shown_ >= 0)
            Show(100);
    }

private:
    void Show(int percent) {
        if (percent > shown_) {
            shown_ = percent;
            progress_(percent);
        }
    }

    std::function<void(int)> progress_;
    int shown_ = -1;
};

TPictureReport Outcome(TPictureReport report, TPictureOutcome outcome, const QString& file,
                       const QString& reason) {
    report.Outcome = outcome;
    report.Reason = reason;
    if (!file.isEmpty())
        report.Message = QStringLiteral("%1: %2").arg(file, reason);
    return report;
}

} // namespace

TBatchRunner::TBatchRunner(TBatchSettings settings, QObject* parent)
    : QObject(parent)
    , settings_(std::move(settings)) {
    qRegisterMetaType<TPictureReport>();
    settings_.Recipe.Preview = false;
    if (settings_.CustomBrushes) {
        TBitmap atlas;
        atlas.Assign(*settings_.CustomBrushes);
        repository_.ReplaceBrushes(std::move(atlas));
    }
    Vet();
}

// Pictures whose result has nowhere safe to go fail before any work. A result must never replace
// a picture of the batch, its own included ("a.jpg" written beside itself), even when overwriting
// was asked for: that is a photograph, not an earlier result. And two inputs of one name
// ("a.jpg" and "a.png") would be written to one file: the first keeps it and the later ones fail
// rather than replace a result of this very batch.
void TBatchRunner::Vet() {
    auto key = [](const QString& path) {
        const QFileInfo info(path);
        return info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    };
    QHash<QString, QString> inputAt;
    for (const QString& input : settings_.Inputs)
        inputAt.insert(key(input), input);
    QHash<QString, QString> firstWithOutput;
    for (int index = 0; index < PictureCount(); ++index) {
        const QString& input = settings_.Inputs[index];
        const QString output = key(OutputPath(index));
        QString problem;
        if (inputAt.contains(output))
            problem = inputAt.value(output) == input
                          ? QStringLiteral("its result would replace the picture itself")
                          : QStringLiteral("its result would replace %1, a picture of this batch")
                                .arg(inputAt.value(output));
        else if (firstWithOutput.contains(output))
            problem = QStringLiteral("its result would have the same name as that of %1")
                          .arg(firstWithOutput.value(output));
        else
            firstWithOutput.insert(output, input);
        refusals_ << problem;
    }
}

QString TBatchRunner::OutputPath(int index) const {
    const QString folder =
        index < settings_.OutputSubfolders.size()
            ? QDir(settings_.OutputFolder).filePath(settings_.OutputSubfolders[index])
            : settings_.OutputFolder;
    return BatchOutputPath(folder, settings_.Inputs[index], settings_.Format);
}

TBatchRunner::~TBatchRunner() {
    Cancel();
    // The workers never wait for this thread, so a plain wait cannot deadlock.
    for (QThread* worker : workers_) {
        worker->wait();
        delete worker;
    }
}

void TBatchRunner::Start() {
    if (running_ || !workers_.empty())
        return;
    running_ = true;
    QDir().mkpath(settings_.OutputFolder); // a failure shows on every picture's write
    const std::uint64_t budget =
        settings_.MemoryBudget != 0
            ? settings_.MemoryBudget
            : std::uint64_t(double(AvailableMemory()) * BudgetShareOfAvailable);
    gate_ = std::make_unique<TMemoryGate>(budget);
    const int wanted = settings_.Jobs > 0 ? settings_.Jobs : QThread::idealThreadCount();
    jobs_ = std::clamp(wanted, 1, std::max(1, PictureCount()));
    cores_ = std::clamp(wanted, 1, QThread::idealThreadCount());
    if (PictureCount() == 0) {
        QMetaObject::invokeMethod(this, &TBatchRunner::WorkerEnded, Qt::QueuedConnection);
        workersRunning_ = 1;
        return;
    }
    for (int k = 0; k < jobs_; ++k) {
        QThread* worker = QThread::create([this] { Work(); });
        worker->setObjectName(QStringLiteral("batch worker %1").arg(k + 1));
        connect(worker, &QThread::finished, this, &TBatchRunner::WorkerEnded);
        workers_.push_back(worker);
    }
    workersRunning_ = jobs_;
    jobsWorking_ = jobs_;
    ShareCoresAmong(jobs_);
    for (QThread* worker : workers_)
        worker->start();
}

void TBatchRunner::Cancel() {
    cancelled_ = true;
    if (gate_)
        gate_->Open();
    const std::lock_guard lock(mutex_);
    summary_.Cancelled = running_;
    for (THeadlessRun* run : inFlight_)
        run->Cancel();
}

TBatchSummary TBatchRunner::Summary() const {
    const std::lock_guard lock(mutex_);
    return summary_;
}

// Each job's picture gets its share of the batch's cores for its own parallel passes. The share
// is taken again whenever a job runs out of pictures, so the batch's last pictures do not run on
// one core each while the cores of finished jobs stand idle. Runs outside the batch (a Draw in
// the window beside it) keep budgets of their own.
void TBatchRunner::ShareCoresAmong(int jobsWorking) {
    if (jobsWorking > 0)
        threadBudget_.Set(std::max(1, cores_ / jobsWorking));
}

void TBatchRunner::WorkerEnded() {
    if (--workersRunning_ > 0)
        return;
    running_ = false;
    emit Finished();
}

// --- On the workers -------------------------------------------------------------------------

void TBatchRunner::Work() {
    const TThreadBudgetScope budget(&threadBudget_); // handed on to each picture's run
    while (!cancelled_) {
        const int index = next_++;
        if (index >= PictureCount())
            break;
        Report(Process(index));
    }
    ShareCoresAmong(--jobsWorking_);
}

void TBatchRunner::Report(const TPictureReport& report) {
    {
        const std::lock_guard lock(mutex_);
        summary_.Pictures.push_back(report);
    }
    emit PictureFinished(report);
}

TPictureReport TBatchRunner::Process(int index) {
    TPictureReport report;
    report.Index = index;
    report.Input = settings_.Inputs[index];
    report.Output = OutputPath(index);
    emit PictureStarted(index);

    if (!refusals_[index].isEmpty())
        return Outcome(report, TPictureOutcome::Failed, report.Input, refusals_[index]);
    if (!settings_.Overwrite && QFileInfo::exists(report.Output))
        return Outcome(report, TPictureOutcome::Skipped, report.Output,
                       QStringLiteral("exists already and was left as it was"));

    const std::uint64_t bytes = EstimatedRunBytes(
        settings_.Recipe.Effect, settings_.Recipe.SurfaceDrawing, DecodedSizeOf(report.Input));
    if (!gate_->Enter(bytes))
        return Outcome(report, TPictureOutcome::Cancelled, {}, {});
    try {
        report = Render(report);
    } catch (const std::bad_alloc&) {
        report = Outcome(report, TPictureOutcome::Failed, report.Input,
                         QStringLiteral("not enough memory to make this picture"));
    } catch (const std::exception& error) {
        report = Outcome(report, TPictureOutcome::Failed, report.Input,
                         QString::fromStdString(error.what()));
    }
    gate_->Leave(bytes);
    return report;
}

TPictureReport TBatchRunner::Render(TPictureReport report) {
    // What the photograph says of itself (camera, date, place) goes into its drawing.
    TLoadedPicture source;
    try {
        source = LoadPictureAndMetadata(report.Input);
    } catch (const PictureFileError& error) {
        return Outcome(report, TPictureOutcome::Failed, report.Input, error.Reason());
    }
    const int index = report.Index;
    TProgressView view(repository_, std::move(source.Picture), settings_.Recipe.Panel,
                       [this, index](int percent) { emit PictureProgress(index, percent); });
    THeadlessRun run(view, repository_, settings_.Recipe);
    {
        const std::lock_guard lock(mutex_);
        inFlight_.push_back(&run);
    }
    if (cancelled_) // Cancel may have gone through the list just before this run joined it
        run.Cancel();
    run.Run();
    {
        const std::lock_guard lock(mutex_);
        std::erase(inFlight_, &run);
    }

    if (run.Cancelled() || cancelled_)
        return Outcome(report, TPictureOutcome::Cancelled, {}, {});
    if (!run.Error().isEmpty())
        return Outcome(report, TPictureOutcome::Failed, report.Input, run.Error());
    const TSaveSettings save{settings_.Quality, std::move(source.Metadata)};
    QDir().mkpath(QFileInfo(report.Output).path()); // a mirrored subfolder; a failure shows below
    try {
        if (WritePictureAtomically(run.Output(), report.Output, settings_.Overwrite, save) ==
            TWriteResult::Exists)
            return Outcome(report, TPictureOutcome::Skipped, report.Output,
                           QStringLiteral("appeared while the picture was being made and was "
                                          "left as it was"));
    } catch (const PictureFileError& error) {
        return Outcome(report, TPictureOutcome::Failed, error.File(), error.Reason());
    }
    report.Outcome = TPictureOutcome::Written;
    return report;
}

} // namespace pictomill
