// SPDX-License-Identifier: Apache-2.0
// pictomill-render: runs one effect on a picture from the command line, exactly as the window
// would, and writes the result as the window saves it. With --output-dir it does so for many
// pictures (batch_command.h).
//
// Exit codes: 0 written; 1 unreadable input, unwritable output or a failed run; 2 bad arguments
// (an OUTPUT that is the INPUT, an OUTPUT no format is written by, "-" on a terminal among
// them), printed as one line and a pointer to --help; 130 stopped by Ctrl-C (nothing written),
// 143 and 129 the same by SIGTERM and SIGHUP.
//
// In a pipeline ("-" for INPUT or OUTPUT) standard output carries the picture alone: progress,
// messages and timings go to standard error.

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <new>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "cli/batch_command.h"
#include "cli/exit_status.h"
#include "cli/interrupt_watch.h"
#include "cli/json_report.h"
#include "cli/render_options.h"
#include "cli/terminal_view.h"
#include "effects/media/custom_brushes.h"
#include "effects/media/repository.h"
#include "raster/bounded_read.h"
#include "raster/decode_interrupt.h"
#include "raster/file_name.h"
#include "raster/picture_file.h"
#include "session/file_render.h"
#include "session/parameter_file.h"
#include "session/runtime_folder.h"

using namespace pictomill;

namespace {

constexpr const char* StandardInputName = "standard input";
constexpr const char* StandardOutputName = "standard output";

// The picture to render and what it says of itself. "-" is standard input, read to its end;
// its format is told by its content, as a file's is.
TLoadedPicture ReadSource(const QString& input) {
    if (input != QLatin1String(StandardStreamName))
        return LoadPictureAndMetadata(input);
    const QString name = QLatin1String(StandardInputName);
    // Straight from the descriptor: each read takes what the pipe holds, after a wait that an
    // interrupt ends, where a buffered read would wait for its whole chunk.
    QFile in;
    if (!in.open(STDIN_FILENO, QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw PictureFileError(name, in.errorString());
    // Read as far as the picture goes and never past the bound, as a file is.
    return LoadPictureAndMetadataBytes(ReadPictureDevice(in, name), name);
}

// Writes `bytes` to `fd`, waiting with the interrupt in view whenever the reader lags. A pipe
// that polls writable takes PIPE_BUF bytes without blocking, so a pipe is written in pieces of
// that size; anything else at once.
void WriteAll(int fd, const QByteArray& bytes, const QString& name) {
    struct stat status {};
    const bool pipe =
        fstat(fd, &status) == 0 && (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode));
    qsizetype at = 0;
    while (at < bytes.size()) {
        WaitForDescriptor(fd, POLLOUT, name);
        const qsizetype piece =
            pipe ? std::min<qsizetype>(PIPE_BUF, bytes.size() - at) : bytes.size() - at;
        const ssize_t written = write(fd, bytes.constData() + at, std::size_t(piece));
        if (written < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (written < 0)
            throw PictureFileError(name, qt_error_string(errno));
        at += written;
    }
}

// Writes the picture to standard output, a device or a pipe: these are written into as they
// are, never replaced, created or given an extension. A named pipe is waited on until it has a
// reader, and an interrupt ends that wait as any other.
void WriteStream(const QByteArray& bytes, const QString& output) {
    const bool standard = output == QLatin1String(StandardStreamName);
    if (standard) {
        WriteAll(STDOUT_FILENO, bytes, QLatin1String(StandardOutputName));
        return;
    }
    const int fd = OpenStreamFile(output, O_WRONLY);
    try {
        WriteAll(fd, bytes, output);
    } catch (...) {
        close(fd);
        throw;
    }
    if (close(fd) != 0)
        throw PictureFileError(output, qt_error_string(errno));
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

// The renderer's part in the one file path: standard input and output, a device or a pipe,
// the progress bar on the terminal, Ctrl-C, and --timings.
class TRendererHooks : public TFileRenderHooks {
public:
    TRendererHooks(const TRenderOptions& options, TInterruptWatch& interrupts)
        : options_(options)
        , interrupts_(interrupts) {}

    TLoadedPicture Read(const TFileRenderJob& job) override { return ReadSource(job.Input); }

    std::unique_ptr<THeadlessView> MakeView(const TRepository& repository, TBitmap source,
                                            const THeadlessSettings&) override {
        return std::make_unique<TTerminalView>(repository, std::move(source), options_);
    }

    // Ctrl-C cancels the run and is remembered, so that nothing is written even if the effect
    // ran on; it may already have come while the picture was being read.
    void Run(THeadlessRun& run) override {
        interrupts_.SetOnInterrupt([&run] { run.Cancel(); });
        if (!interrupts_.Interrupted())
            run.Run();
        interrupts_.SetOnInterrupt(nullptr);
    }

    bool Stopped() const override { return interrupts_.Interrupted(); }

    std::function<bool()> Stage(const TFileRenderJob& job, const TBitmap& drawing,
                                const TSaveSettings& save) override {
        if (!job.OutputIsStream)
            return TFileRenderHooks::Stage(job, drawing, save);
        auto bytes = std::make_shared<const QByteArray>(
            EncodePicture(drawing, EncoderFormat(options_.Format), save, job.Output));
        return [bytes, output = job.Output] {
            WriteStream(*bytes, output);
            return true;
        };
    }

    // Until the output is complete an interrupt still means nothing written. A stream cannot
    // be taken back, and its reader may keep the writing waiting for ever: that wait must see
    // an interrupt, so it is not held off while a stream is written.
    bool Put(const std::function<void()>& step) override {
        if (!options_.OutputIsStream)
            return interrupts_.UnlessInterrupted(step);
        if (interrupts_.Interrupted())
            return false;
        step();
        return true;
    }

    void Lap(const char* stage) override { clock_.Lap(stage); }
    const TStageClock& Clock() const { return clock_; }

private:
    const TRenderOptions& options_;
    TInterruptWatch& interrupts_;
    TStageClock clock_;
};

int Render(const TRenderOptions& options, TInterruptWatch& interrupts,
           TPictureOutcomeLine& report) {
    TFileRenderJob job;
    job.Input = options.Input;
    job.Output = options.Output;
    job.Recipe = RunRecipe(options);
    job.Quality = options.Quality;
    job.InputIsStream = options.Input == QLatin1String(StandardStreamName);
    job.OutputIsStream = options.OutputIsStream;
    job.Metadata = options.Metadata;
    // Refused before the custom brushes are read, and told apart for the exit status (the
    // file path checks again, finding nothing by then).
    try {
        CheckOutput(job.InputIsStream ? QString() : job.Input, job.Output, job.OutputIsStream);
    } catch (const TOutputRefused& refusal) {
        report.Error = QString::fromStdString(refusal.what());
        PrintError(report.Error);
        return refusal.Kind() == TOutputRefused::TKind::IsInput ? ExitUsage : ExitFailed;
    }
    TRendererHooks hooks(options, interrupts); // its clock times the brushes with the decoding
    TRepository repository;
    if (!options.CustomBrushes.isEmpty()) {
        TCustomBrushes brushes = LoadCustomBrushes(options.CustomBrushes);
        if (const QString note = LeftOutNote(brushes); !note.isEmpty())
            PrintError(note);
        repository.ReplaceBrushes(std::move(brushes.Atlas));
        job.Recipe.CustomBrushCount = brushes.Count;
    }
    const TFileRenderResult result = RenderPictureFile(job, repository, hooks);
    if (!options.Quiet && !result.Note.isEmpty())
        PrintError(result.Note);
    switch (result.Outcome) {
    case TFileRenderOutcome::Written:
    case TFileRenderOutcome::Exists: // never: the renderer replaces its output
        break;
    case TFileRenderOutcome::Stopped:
        report.Result = QStringLiteral("stopped");
        PrintError(QStringLiteral("stopped"));
        return interrupts.ExitStatus();
    case TFileRenderOutcome::RunFailed:
        report.Error = result.RunError;
        PrintError(result.RunError);
        return ExitFailed;
    }
    if (options.Timings)
        hooks.Clock().Print();
    return ExitWritten;
}

// A mistake in the command: its one line and where help is, as shell tools answer one.
int UsageError(const QString& message) {
    PrintError(message);
    std::fprintf(stderr, "%s\n", UsageHint);
    return ExitUsage;
}

// --save-params: the settings written before anything is rendered, so that a run that then
// fails still leaves the file the command asked for.
bool SaveParameters(const TRenderOptions& options) {
    const std::optional<TParameterSet> set = ParameterSetOf(options);
    try {
        SaveParameterFile(*set, options.SaveParams);
    } catch (const ParameterFileError& error) {
        PrintError(QString::fromUtf8(error.what()));
        return false;
    }
    return true;
}

// Parses the arguments and renders: one picture, or a batch with --output-dir or --name.
int RenderFromArguments(const QStringList& arguments, TInterruptWatch& interrupts) {
    const TParseResult parsed = ParseRenderOptions(arguments);
    if (parsed.HelpRequested) {
        std::fputs(qPrintable(parsed.Message), stdout);
        return ExitWritten;
    }
    if (!parsed.Options) {
        if (interrupts.Interrupted()) { // while waiting for a --params pipe
            PrintError(parsed.Message);
            return interrupts.ExitStatus();
        }
        return UsageError(parsed.Message);
    }
    // A picture's bytes on a terminal are no use to anyone and leave it in disorder.
    if (parsed.Options->Output == QLatin1String(StandardStreamName) && isatty(STDOUT_FILENO))
        return UsageError(QStringLiteral("standard output is a terminal; OUTPUT - writes the "
                                         "picture's bytes there: redirect it to a file or a "
                                         "pipe"));
    if (!parsed.Options->SaveParams.isEmpty() && !SaveParameters(*parsed.Options))
        return ExitFailed;
    if (!parsed.Options->Renders())
        return ExitWritten;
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
    // The arguments as their bytes spell them: a file name need not be UTF-8 (file_name.h),
    // where Qt's own list would have turned its other bytes into U+FFFD.
    QStringList arguments;
    for (int k = 1; k < argc; ++k)
        arguments << FileNameFromBytes(QByteArray(argv[k]));
    const int status = RenderFromArguments(arguments, interrupts);
    // Every file is written and closed by now. Taking the application down would start the
    // font configuration only to close it again (its teardown asks for it), half of what a
    // small run costs; the process ends here instead, with its output flushed.
    std::fflush(nullptr);
    std::_Exit(status);
}
