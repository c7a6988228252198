// SPDX-License-Identifier: Apache-2.0
#include "session/batch_runner.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QThread>
#include <algorithm>
#include <functional>
#include <new>

#include "effects/effect_catalogue.h"
#include "raster/file_name.h"
#include "raster/parallel_rows.h"
#include "raster/picture_file.h"
#include "session/file_render.h"
#include "session/output_name.h"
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

// The effect's short name, as {effect} gives it.
QString EffectName(const TRunRecipe& recipe) {
    if (recipe.SurfaceDrawing)
        return QStringLiteral("surface");
    const TEffectInfo* info = FindEffect(recipe.Effect);
    return info ? QLatin1String(info->ShortName) : QString();
}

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
    const QString& input = settings_.Inputs[index];
    QString folder = settings_.OutputFolder;
    if (folder.isEmpty())
        folder = QFileInfo(input).path();
    else if (index < settings_.OutputSubfolders.size())
        folder = QDir(folder).filePath(settings_.OutputSubfolders[index]);
    const QString pattern = settings_.NamePattern.isEmpty()
                                ? QLatin1String(DefaultOutputNamePattern)
                                : settings_.NamePattern;
    return QDir(folder).filePath(
        OutputNameByPattern(pattern, input, EffectName(settings_.Recipe), settings_.Format));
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
    if (!settings_.OutputFolder.isEmpty())
        MakeFolderPath(settings_.OutputFolder); // a failure shows on every picture's write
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
    if (!settings_.Overwrite && FileNameExists(report.Output))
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

// A batch picture's part in the one file path: progress to the batch, and the batch's cancel.
class TBatchRunner::THooks : public TFileRenderHooks {
public:
    THooks(TBatchRunner& runner, int index)
        : runner_(runner)
        , index_(index) {}

    std::unique_ptr<THeadlessView> MakeView(const TRepository& repository, TBitmap source,
                                            const THeadlessSettings& panel) override {
        TBatchRunner& runner = runner_;
        const int index = index_;
        return std::make_unique<TProgressView>(
            repository, std::move(source), panel,
            [&runner, index](int percent) { emit runner.PictureProgress(index, percent); });
    }

    void Run(THeadlessRun& run) override {
        {
            const std::lock_guard lock(runner_.mutex_);
            runner_.inFlight_.push_back(&run);
        }
        if (runner_.cancelled_) // Cancel may have gone through the list just before this joined
            run.Cancel();
        run.Run();
        const std::lock_guard lock(runner_.mutex_);
        std::erase(runner_.inFlight_, &run);
    }

    bool Stopped() const override { return runner_.cancelled_; }

private:
    TBatchRunner& runner_;
    const int index_;
};

TPictureReport TBatchRunner::Render(TPictureReport report) {
    TFileRenderJob job{report.Input, report.Output, settings_.Recipe, settings_.Quality,
                       settings_.Overwrite};
    job.Metadata = settings_.Metadata;
    THooks hooks(*this, report.Index);
    MakeFolderPath(QFileInfo(job.Output).path()); // a mirrored subfolder; a failure shows below
    TFileRenderResult result;
    try {
        result = RenderPictureFile(job, repository_, hooks);
    } catch (const PictureFileError& error) {
        // The photograph names itself in a reading error, the output in a writing one.
        return Outcome(report, TPictureOutcome::Failed, error.File(), error.Reason());
    }
    report.Note = result.Note;
    switch (result.Outcome) {
    case TFileRenderOutcome::Written:
        report.Outcome = TPictureOutcome::Written;
        return report;
    case TFileRenderOutcome::Exists:
        return Outcome(report, TPictureOutcome::Skipped, report.Output,
                       QStringLiteral("appeared while the picture was being made and was left "
                                      "as it was"));
    case TFileRenderOutcome::Stopped:
        break;
    case TFileRenderOutcome::RunFailed:
        return Outcome(report, TPictureOutcome::Failed, report.Input, result.RunError);
    }
    return Outcome(report, TPictureOutcome::Cancelled, {}, {});
}

} // namespace pictomill
