// SPDX-License-Identifier: Apache-2.0
// pictomill-render: runs one effect on a picture from the command line, exactly as the window
// would, and writes the result as the window saves it. With --output-dir it does so for many
// pictures (batch_command.h).
//
// Exit codes: 0 written; 1 unreadable input, unwritable output or a failed run; 2 bad arguments
// (an OUTPUT that is the INPUT among them); 130 stopped by Ctrl-C (nothing written), 143 and 129
// the same by SIGTERM and SIGHUP.
//
// In a pipeline ("-" for INPUT or OUTPUT) standard output carries the picture alone: progress,
// messages and timings go to standard error.

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <new>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "cli/batch_command.h"
#include "effects/media/custom_brushes.h"
#include "session/headless_run.h"
#include "effects/media/repository.h"
#include "session/runtime_folder.h"
#include "cli/exit_status.h"
#include "cli/interrupt_watch.h"
#include "cli/json_report.h"
#include "raster/bounded_read.h"
#include "raster/decode_interrupt.h"
#include "raster/picture_file.h"
#include "cli/render_options.h"
#include "cli/terminal_view.h"

using namespace pictomill;

namespace {

// Refuses an output that cannot be written before any time is spent rendering.
std::optional<QString> OutputProblem(const QString& output) {
    if (WriteFormatFor(output).isEmpty())
        return QStringLiteral("%1: no picture format is known for this name; use .jpg or .png")
            .arg(output);
    const QFileInfo info(output);
    // A device or a named pipe is written in place; its folder does not matter.
    if (info.exists() && !info.isFile() && !info.isDir())
        return std::nullopt;
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir())
        return QStringLiteral("%1: the folder %2 does not exist").arg(output, folder.filePath());
    if (!folder.isWritable())
        return QStringLiteral("%1: the folder %2 is not writable").arg(output, folder.filePath());
    if (WriteFormatFor(output).isEmpty())
        return QStringLiteral("%1: no picture format is known for this name; use .jpg, .png, "
                              ".webp or .tif")
            .arg(output);
    return std::nullopt;
}

// One file under two names: the same name, "./a.jpg", a symbolic or a hard link.
bool SameFile(const QString& a, const QString& b) {
    struct stat first {};
    struct stat second {};
    return stat(QFile::encodeName(a).constData(), &first) == 0 &&
           stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

constexpr const char* StandardInputName = "standard input";
constexpr const char* StandardOutputName = "standard output";

// The picture to render and what it says of itself. "-" is standard input, read to its end;
// its format is told by its content, as a file's is.
TLoadedPicture ReadSource(const QString& input) {
    if (input != QLatin1String(StandardStreamName))
        return LoadPictureAndMetadata(input);
    const QString name = QLatin1String(StandardInputName);
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        throw PictureFileError(name, in.errorString());
    // Read as far as the picture goes and never past the bound, as a file is.
    return LoadPictureAndMetadataBytes(ReadPictureDevice(in, name), name);
}

// Writes the picture to standard output, a device or a pipe: these are written into as they
// are, never replaced, created or given an extension.
void WriteStream(const QByteArray& bytes, const QString& output) {
    const bool standard = output == QLatin1String(StandardStreamName);
    const QString name = standard ? QLatin1String(StandardOutputName) : output;
    const int fd = standard ? STDOUT_FILENO
                            : open(QFile::encodeName(output).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        throw PictureFileError(name, qt_error_string(errno));
    qsizetype at = 0;
    while (at < bytes.size()) {
        const ssize_t written = write(fd, bytes.constData() + at, std::size_t(bytes.size() - at));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0) {
            const int error = errno;
            if (!standard)
                close(fd);
            throw PictureFileError(name, qt_error_string(error));
        }
        at += written;
    }
    if (!standard && close(fd) != 0)
        throw PictureFileError(name, qt_error_string(errno));
}

// Where a rendering's time went, for --timings: wall-clock seconds of each stage and the
// process's peak resident memory.
class TStageClock {
public:
    TStageClock() { clock_.start(); }
    // Ends the current stage under `name`.
    void Lap(const char* name) { laps_.emplace_back(name, clock_.restart() / 1000.0); }
    void Print() const {
        QStringList parts;
        for (const auto& [name, seconds] : laps_)
            parts << QStringLiteral("%1 %2 s").arg(QLatin1String(name)).arg(seconds, 0, 'f', 3);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        parts << QStringLiteral("peak memory %1 MB").arg(usage.ru_maxrss / 1024);
        std::fprintf(stderr, "pictomill-render: %s\n",
                     qPrintable(parts.join(QStringLiteral(", "))));
    }

private:
    QElapsedTimer clock_;
    std::vector<std::pair<const char*, double>> laps_;
};

int Render(const TRenderOptions& options, TInterruptWatch& interrupts,
           TPictureOutcomeLine& report) {
    // The batch already refuses this; a single run must too, or the photograph is lost.
    if (options.Input != QLatin1String(StandardStreamName) &&
        options.Output != QLatin1String(StandardStreamName) &&
        SameFile(options.Input, options.Output)) {
        report.Error = QStringLiteral("%1: this is the INPUT picture itself; the drawing would "
                                      "replace the photograph")
                           .arg(options.Output);
        PrintError(report.Error);
        return ExitUsage;
    }
    if (!options.OutputIsStream)
        if (const auto problem = OutputProblem(options.Output)) {
            report.Error = *problem;
            PrintError(*problem);
            return ExitFailed;
        }
    TStageClock clock;
    TRepository repository;
    TLoadedPicture source = ReadSource(options.Input);
    TTerminalView view(repository, std::move(source.Picture), options);
    TRunRecipe recipe = RunRecipe(options);
    if (!options.CustomBrushes.isEmpty()) {
        TCustomBrushes brushes = LoadCustomBrushes(options.CustomBrushes);
        if (const QString note = LeftOutNote(brushes); !note.isEmpty())
            PrintError(note);
        repository.ReplaceBrushes(std::move(brushes.Atlas));
        recipe.CustomBrushCount = brushes.Count;
    }
    THeadlessRun run(view, repository, recipe);

    clock.Lap("decode");

    // Ctrl-C cancels the run and is remembered, so that nothing is written even if the effect
    // ran on; it may already have come while the picture was being read.
    interrupts.SetOnInterrupt([&run] { run.Cancel(); });
    if (!interrupts.Interrupted())
        run.Run();
    interrupts.SetOnInterrupt(nullptr);
    clock.Lap("effect");

    if (interrupts.Interrupted()) {
        report.Result = QStringLiteral("stopped");
        PrintError(QStringLiteral("stopped"));
        return interrupts.ExitStatus();
    }
    if (!view.RunError().isEmpty()) {
        report.Error = view.RunError();
        PrintError(view.RunError());
        return ExitFailed;
    }
    const TSaveSettings save{options.Quality, std::move(source.Metadata)};
    // Encoded first, then written or renamed into place unless Ctrl-C came: until then an
    // interrupt still means nothing written (a staged file removes itself).
    bool written = false;
    if (options.OutputIsStream) {
        const QByteArray bytes =
            EncodePicture(run.Output(), EncoderFormat(options.Format), save, options.Output);
        written = interrupts.UnlessInterrupted([&] { WriteStream(bytes, options.Output); });
    } else {
        TStagedFile output = StagePicture(run.Output(), options.Output, save);
        written = interrupts.UnlessInterrupted([&output] { output.Commit(); });
    }
    if (!written) {
        report.Result = QStringLiteral("stopped");
        PrintError(QStringLiteral("stopped"));
        return interrupts.ExitStatus();
    }
    clock.Lap("encode");
    if (options.Timings)
        clock.Print();
    return ExitWritten;
}

// Parses the arguments and renders: one picture, or a batch with --output-dir.
int RenderFromArguments(const QStringList& arguments, TInterruptWatch& interrupts) {
    const TParseResult parsed = ParseRenderOptions(arguments);
    if (parsed.HelpRequested) {
        std::fputs(qPrintable(parsed.Message), stdout);
        return ExitWritten;
    }
    if (!parsed.Options) {
        PrintError(parsed.Message);
        std::fputs(qPrintable(RenderUsage()), stderr);
        return ExitUsage;
    }
    const TRenderOptions& options = *parsed.Options;
    if (options.IsBatch()) {
        try {
            return RunBatchCommand(options, interrupts);
        } catch (const std::bad_alloc&) {
            PrintError(QStringLiteral("not enough memory to go on with the batch"));
            return interrupts.Interrupted() ? interrupts.ExitStatus() : ExitFailed;
        }
    }
    QElapsedTimer clock;
    clock.start();
    TPictureOutcomeLine report{options.Input, options.Output, QString(), QString(), 0};
    int status = ExitFailed;
    try {
        status = Render(options, interrupts, report);
    } catch (const RasterError& error) {
        report.Error = QString::fromStdString(error.what());
        PrintError(report.Error);
        status = interrupts.Interrupted() ? interrupts.ExitStatus() : ExitFailed;
    } catch (const std::bad_alloc&) {
        // Whatever could not get its memory (a picture, a working buffer, the encoder's), the
        // run is over; nothing was written.
        report.Error =
            QStringLiteral("%1: not enough memory to render the picture").arg(options.Input);
        PrintError(report.Error);
        status = interrupts.Interrupted() ? interrupts.ExitStatus() : ExitFailed;
    }
    if (options.ReportJson) {
        report.Seconds = clock.elapsed() / 1000.0;
        if (report.Result.isEmpty())
            report.Result = status == ExitWritten      ? QStringLiteral("written")
                            : interrupts.Interrupted() ? QStringLiteral("stopped")
                                                       : QStringLiteral("failed");
        PrintJsonReport(options, report);
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
    TInterruptWatch& interrupts = TInterruptWatch::Install();
    SetDecodeInterrupt([&interrupts] { return interrupts.Interrupted(); });
    // Past a file-size limit (ulimit -f) a write fails with EFBIG and is reported like any
    // other failed write, instead of the signal killing the renderer.
    std::signal(SIGXFSZ, SIG_IGN);
    // Likewise a pipe closed by its reader ("| head -c 100") is a failed write with a message.
    std::signal(SIGPIPE, SIG_IGN);
    // Headless: no display is needed, whatever the environment says.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    EnsureRuntimeFolder();
    QGuiApplication app(argc, argv);
    const int status = RenderFromArguments(app.arguments().mid(1), interrupts);
    // Every file is written and closed by now. Taking the application down would start the
    // font configuration only to close it again (its teardown asks for it), half of what a
    // small run costs; the process ends here instead, with its output flushed.
    std::fflush(nullptr);
    std::_Exit(status);
}
