#include "batch_command.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>
#include <map>
#include <sys/resource.h>
#include <unistd.h>

#include "effects/batch_runner.h"
#include "effects/custom_brushes.h"
#include "exit_status.h"
#include "raster/picture_file.h"

namespace pictomill {

namespace {

constexpr int InterruptPollMs = 50;
constexpr int BarWidth = 30;

// The batch's one progress line on a terminal's stderr: a bar of the whole batch, the pictures
// done, and each picture in flight with its own progress. Messages are printed above it.
class TBatchProgressLine {
public:
    TBatchProgressLine(int pictures, bool shown)
        : pictures_(pictures)
        , shown_(shown) {}

    void Started(int index, const QString& input) {
        inFlight_[index] = {QFileInfo(input).fileName(), 0};
        Draw();
    }
    void Progress(int index, int percent) {
        const auto at = inFlight_.find(index);
        if (at != inFlight_.end() && at->second.percent != percent) {
            at->second.percent = percent;
            Draw();
        }
    }
    void Finished(int index) {
        inFlight_.erase(index);
        ++done_;
        Draw();
    }
    // A line of its own, above the progress line.
    void Message(const QString& text) {
        Clear();
        PrintError(text);
        Draw();
    }
    void Clear() {
        if (shown_)
            std::fputs("\r\033[K", stderr);
    }

private:
    struct TInFlight {
        QString name;
        int percent;
    };

    void Draw() {
        if (!shown_)
            return;
        double done = done_;
        QString pictures;
        for (const auto& [index, picture] : inFlight_) {
            done += picture.percent / 100.0;
            pictures += QStringLiteral("  %1 %2%").arg(picture.name).arg(picture.percent);
        }
        const int filled = pictures_ > 0 ? int(done * BarWidth / pictures_) : BarWidth;
        std::fprintf(stderr, "\r\033[K[%.*s%*s] %d/%d%s", filled,
                     "==============================", BarWidth - filled, "", done_, pictures_,
                     qPrintable(pictures));
        std::fflush(stderr);
    }

    const int pictures_;
    const bool shown_;
    int done_ = 0;
    std::map<int, TInFlight> inFlight_;
};

// The batch the options ask for; raises PictureFileError when the custom brushes cannot be read.
TBatchSettings BatchSettings(const TRenderOptions& options) {
    TBatchSettings settings;
    settings.Inputs = options.Inputs;
    settings.OutputFolder = options.OutputDir;
    settings.Recipe = RunRecipe(options);
    if (!options.CustomBrushes.isEmpty()) {
        TCustomBrushes brushes = LoadCustomBrushes(options.CustomBrushes);
        if (const QString note = LeftOutNote(brushes); !note.isEmpty())
            PrintError(note);
        settings.CustomBrushes = std::make_shared<const TBitmap>(std::move(brushes.Atlas));
        settings.Recipe.CustomBrushCount = brushes.Count;
    }
    settings.Format = options.Format;
    settings.Overwrite = options.Overwrite;
    settings.Jobs = options.Jobs;
    return settings;
}

QString SummaryText(const TBatchSummary& summary, int pictures) {
    const int written = summary.Count(TPictureOutcome::Written);
    const int skipped = summary.Count(TPictureOutcome::Skipped);
    const int failed = summary.Count(TPictureOutcome::Failed);
    return QStringLiteral("%1 of %2 pictures written, %3 skipped, %4 failed%5")
        .arg(written)
        .arg(pictures)
        .arg(skipped)
        .arg(failed)
        .arg(summary.Cancelled ? QStringLiteral("; stopped by Ctrl-C") : QString());
}

} // namespace

int RunBatchCommand(const TRenderOptions& options, TInterruptWatch& interrupts) {
    if (!QDir().mkpath(options.OutputDir)) {
        PrintError(QStringLiteral("%1: the output folder cannot be made").arg(options.OutputDir));
        return ExitFailed;
    }
    QElapsedTimer clock;
    clock.start();
    TBatchSettings settings;
    try {
        settings = BatchSettings(options);
    } catch (const RasterError& error) {
        PrintError(QString::fromStdString(error.what()));
        return ExitFailed;
    }

    TBatchRunner runner(std::move(settings));
    TBatchProgressLine line(runner.PictureCount(), !options.Quiet && isatty(STDERR_FILENO));
    QEventLoop loop;
    QObject::connect(&runner, &TBatchRunner::PictureStarted, &loop,
                     [&](int index) { line.Started(index, options.Inputs[index]); });
    QObject::connect(&runner, &TBatchRunner::PictureProgress, &loop,
                     [&](int index, int percent) { line.Progress(index, percent); });
    QObject::connect(&runner, &TBatchRunner::PictureFinished, &loop,
                     [&](const TPictureReport& report) {
                         line.Finished(report.Index);
                         if (report.Outcome == TPictureOutcome::Failed ||
                             report.Outcome == TPictureOutcome::Skipped)
                             line.Message(report.Message);
                     });
    QObject::connect(&runner, &TBatchRunner::Finished, &loop, &QEventLoop::quit);
    // The interrupt is taken on a thread of its own; the batch is cancelled here, on its own
    // thread, at the next poll.
    QTimer interruptPoll;
    QObject::connect(&interruptPoll, &QTimer::timeout, &loop, [&] {
        if (interrupts.Interrupted())
            runner.Cancel();
    });
    interruptPoll.start(InterruptPollMs);
    runner.Start();
    loop.exec();
    line.Clear();

    const TBatchSummary summary = runner.Summary();
    const bool allWritten = summary.Count(TPictureOutcome::Written) == runner.PictureCount();
    if (!options.Quiet && !allWritten)
        PrintError(SummaryText(summary, runner.PictureCount()));
    if (options.Timings) {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        PrintError(QStringLiteral("batch %1 s with %2 jobs, peak memory %3 MB")
                       .arg(clock.elapsed() / 1000.0, 0, 'f', 3)
                       .arg(runner.Jobs())
                       .arg(usage.ru_maxrss / 1024));
    }
    if (interrupts.Interrupted()) {
        PrintError(QStringLiteral("stopped"));
        return interrupts.ExitStatus();
    }
    return summary.Count(TPictureOutcome::Failed) > 0 ? ExitFailed : ExitWritten;
}

} // namespace pictomill
