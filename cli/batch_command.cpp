// SPDX-License-Identifier: Apache-2.0
#include "cli/batch_command.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/exit_status.h"
#include "cli/json_report.h"
#include "effects/media/custom_brushes.h"
#include "raster/file_name.h"
#include "raster/picture_file.h"
#include "raster/quiet_decoding.h"
#include "session/batch_runner.h"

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

// A picture by its content, as the loader tells one; the name does not matter.
// Files are opened by their bytes (file_name.h): a name that is not UTF-8 is still a picture.
bool IsPicture(const QString& file) {
    return !PictureFileFormat(file).isEmpty();
}

// Walks `folder` depth first, by the bytes of its names: regular files (and links to them) into
// `files`, folders it cannot read into `unreadable`. Hidden names (a leading dot) are passed
// over, and links to folders are not followed, so that a link back up the tree cannot loop.
void WalkFolder(const QString& folder, QStringList& files, QStringList& unreadable) {
    DIR* listing = ::opendir(FileNameBytes(folder).constData());
    if (!listing) {
        unreadable << folder;
        return;
    }
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    QStringList folders;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name.startsWith('.'))
            continue;
        const QString path = prefix + FileNameFromBytes(name);
        struct stat status {};
        struct stat link {};
        if (!StatFileName(path, status))
            continue;
        if (S_ISREG(status.st_mode))
            files << path;
        else if (S_ISDIR(status.st_mode) && ::lstat(FileNameBytes(path).constData(), &link) == 0 &&
                 !S_ISLNK(link.st_mode))
            folders << path;
    }
    ::closedir(listing);
    for (const QString& inner : folders)
        WalkFolder(inner, files, unreadable);
}

// The pictures in a folder's tree, in a steady order, each with its folder relative to the top
// ("" for the top itself). Nothing that is not a picture is taken. A folder of the tree that
// cannot be read (the walk passes over it without a word) is added to `unreadable`.
void AddFolderTree(const QString& top, TBatchSettings& settings, QStringList& unreadable) {
    const QDir root(QFileInfo(top).absoluteFilePath()); // relative paths are not related
    QStringList files;
    WalkFolder(top, files, unreadable);
    files.sort();
    for (const QString& file : files) {
        if (!IsPicture(file))
            continue;
        settings.Inputs << file;
        settings.OutputSubfolders << QDir::cleanPath(
            root.relativeFilePath(QFileInfo(file).absolutePath()));
    }
}

// The inputs, with --recursive's folders replaced by the pictures in their trees; the folders
// that could not be read are returned.
QStringList SetInputs(const TRenderOptions& options, TBatchSettings& settings) {
    QStringList unreadable;
    for (const QString& input : options.Inputs) {
        if (options.Recursive && FileNameIsFolder(input)) {
            AddFolderTree(input, settings, unreadable);
        } else {
            settings.Inputs << input;
            settings.OutputSubfolders << QString();
        }
    }
    // "." is the top of a tree: its pictures go straight into the output folder.
    for (QString& folder : settings.OutputSubfolders)
        if (folder == QLatin1String("."))
            folder.clear();
    unreadable.sort();
    return unreadable;
}

// The folder a path names once links are followed, also when it does not exist yet: its
// nearest existing ancestor made canonical, and the rest of it as written.
QString ResolvedFolder(const QString& path) {
    QString existing = QFileInfo(path).absoluteFilePath();
    QString rest;
    while (!QFileInfo::exists(existing) && existing != QLatin1String("/")) {
        const QFileInfo info(existing);
        rest = QLatin1Char('/') + info.fileName() + rest;
        existing = info.absolutePath();
    }
    return QDir::cleanPath(QFileInfo(existing).canonicalFilePath() + rest);
}

// The input folder of a --recursive batch that the output folder is, or lies in: writing there
// would mix the drawings into the tree being read, or feed them back to the walk.
std::optional<QString> TreeHoldingOutput(const TRenderOptions& options) {
    if (!options.Recursive || options.OutputDir.isEmpty())
        return std::nullopt;
    const QString output = ResolvedFolder(options.OutputDir) + QLatin1Char('/');
    for (const QString& input : options.Inputs) {
        if (!QFileInfo(input).isDir())
            continue;
        const QString tree = ResolvedFolder(input) + QLatin1Char('/');
        if (output.startsWith(tree))
            return input;
    }
    return std::nullopt;
}

QString ResultName(TPictureOutcome outcome) {
    switch (outcome) {
    case TPictureOutcome::Written:
        return QStringLiteral("written");
    case TPictureOutcome::Skipped:
        return QStringLiteral("skipped");
    case TPictureOutcome::Failed:
        return QStringLiteral("failed");
    case TPictureOutcome::Cancelled:
        break;
    }
    return QStringLiteral("stopped");
}

// The batch the options ask for, and the folders of its trees that could not be read; raises
// PictureFileError when the custom brushes cannot be read.
TBatchSettings BatchSettings(const TRenderOptions& options, QStringList& unreadable) {
    TBatchSettings settings;
    unreadable = SetInputs(options, settings);
    settings.OutputFolder = options.OutputDir;
    settings.Quality = options.Quality;
    settings.Recipe = RunRecipe(options);
    if (!options.CustomBrushes.isEmpty()) {
        TCustomBrushes brushes = LoadCustomBrushes(options.CustomBrushes);
        if (const QString note = LeftOutNote(brushes); !note.isEmpty())
            PrintError(note);
        settings.CustomBrushes = std::make_shared<const TBitmap>(std::move(brushes.Atlas));
        settings.Recipe.CustomBrushCount = brushes.Count;
    }
    settings.Format = options.Format;
    settings.NamePattern = options.NamePattern;
    settings.Metadata = options.Metadata;
    settings.Overwrite = options.Overwrite;
    settings.Jobs = options.Jobs;
    return settings;
}

// "12 written, 0 failed, 0 skipped in 26 s"; a short batch's time to a tenth of a second.
QString SummaryText(const TBatchSummary& summary, double seconds) {
    return QStringLiteral("%1 written, %2 failed, %3 skipped in %4 s%5")
        .arg(summary.Count(TPictureOutcome::Written))
        .arg(summary.Count(TPictureOutcome::Failed))
        .arg(summary.Count(TPictureOutcome::Skipped))
        .arg(seconds, 0, 'f', seconds < 10 ? 1 : 0)
        .arg(summary.Cancelled ? QStringLiteral("; stopped by Ctrl-C") : QString());
}

} // namespace

int RunBatchCommand(const TRenderOptions& options, TInterruptWatch& interrupts) {
    if (const std::optional<QString> tree = TreeHoldingOutput(options)) {
        PrintError(QStringLiteral("--output-dir %1 is inside the folder %2 that --recursive "
                                  "reads; choose an output folder outside it")
                       .arg(options.OutputDir, *tree));
        return ExitUsage;
    }
    if (!options.OutputDir.isEmpty() && !MakeFolderPath(options.OutputDir)) {
        PrintError(QStringLiteral("%1: the output folder cannot be made").arg(options.OutputDir));
        return ExitFailed;
    }
    QElapsedTimer clock;
    clock.start();
    TBatchSettings settings;
    QStringList unreadable;
    try {
        settings = BatchSettings(options, unreadable);
    } catch (const RasterError& error) {
        PrintError(QString::fromStdString(error.what()));
        return ExitFailed;
    }

    // Named before the run, as a failed picture would be; the pictures that could be found are
    // still drawn.
    for (const QString& folder : unreadable)
        PrintError(
            QStringLiteral("%1: the folder cannot be read; its pictures are left out").arg(folder));
    const QStringList inputs = settings.Inputs;
    TBatchRunner runner(std::move(settings));
    TBatchProgressLine line(runner.PictureCount(), !options.Quiet && isatty(STDERR_FILENO));
    std::map<int, QElapsedTimer> started; // for --report json
    QEventLoop loop;
    QObject::connect(&runner, &TBatchRunner::PictureStarted, &loop, [&](int index) {
        started[index].start();
        line.Started(index, inputs[index]);
    });
    QObject::connect(&runner, &TBatchRunner::PictureProgress, &loop,
                     [&](int index, int percent) { line.Progress(index, percent); });
    QObject::connect(
        &runner, &TBatchRunner::PictureFinished, &loop, [&](const TPictureReport& report) {
            line.Finished(report.Index);
            if (report.Outcome == TPictureOutcome::Failed ||
                report.Outcome == TPictureOutcome::Skipped)
                line.Message(report.Message);
            if (!options.Quiet && !report.Note.isEmpty())
                line.Message(report.Note);
            if (options.ReportJson) {
                line.Clear();
                const auto since = started.find(report.Index);
                PrintJsonReport(
                    options,
                    {report.Input, report.Output, ResultName(report.Outcome),
                     report.Outcome == TPictureOutcome::Written ? QString() : report.Message,
                     since != started.end() ? since->second.elapsed() / 1000.0 : 0});
            }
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
    if (!options.Quiet)
        PrintError(SummaryText(summary, clock.elapsed() / 1000.0));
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
    return summary.Count(TPictureOutcome::Failed) > 0 || !unreadable.isEmpty() ? ExitFailed
                                                                               : ExitWritten;
}

} // namespace pictomill
