// pictomill-render: runs one effect on a picture from the command line, exactly as the window
// would, and writes the result as the window saves it. With --output-dir it does so for many
// pictures (batch_command.h).
//
// Exit codes: 0 written; 1 unreadable input, unwritable output or a failed run; 2 bad arguments;
// 130 stopped by Ctrl-C (nothing written), 143 and 129 the same by SIGTERM and SIGHUP.

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "batch_command.h"
#include "effects/custom_brushes.h"
#include "effects/headless_run.h"
#include "effects/repository.h"
#include "exit_status.h"
#include "interrupt_watch.h"
#include "raster/picture_file.h"
#include "render_options.h"
#include "terminal_view.h"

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
    return std::nullopt;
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

int Render(const TRenderOptions& options, TInterruptWatch& interrupts) {
    if (const auto problem = OutputProblem(options.Output)) {
        PrintError(*problem);
        return ExitFailed;
    }
    TStageClock clock;
    TRepository repository;
    TTerminalView view(repository, LoadPicture(options.Input), options);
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
        PrintError(QStringLiteral("stopped"));
        return interrupts.ExitStatus();
    }
    if (!view.RunError().isEmpty()) {
        PrintError(view.RunError());
        return ExitFailed;
    }
    // Until the rename, Ctrl-C still means nothing written: the staged file removes itself.
    TStagedFile output = StagePicture(run.Output(), options.Output);
    if (!interrupts.UnlessInterrupted([&output] { output.Commit(); })) {
        PrintError(QStringLiteral("stopped"));
        return interrupts.ExitStatus();
    }
    clock.Lap("encode");
    if (options.Timings)
        clock.Print();
    return ExitWritten;
}

// Qt wants a private runtime folder even offscreen, and warns on every run when the session
// has none (a plain ssh or CI shell); give it one quietly.
void EnsureRuntimeDir() {
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        return;
    const QString dir = QDir::tempPath() + QStringLiteral("/pictomill-runtime-%1").arg(getuid());
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", dir.toLocal8Bit());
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
    try {
        if (parsed.Options->IsBatch())
            return RunBatchCommand(*parsed.Options, interrupts);
        return Render(*parsed.Options, interrupts);
    } catch (const RasterError& error) {
        PrintError(QString::fromStdString(error.what()));
        return interrupts.Interrupted() ? interrupts.ExitStatus() : ExitFailed;
    } catch (const std::bad_alloc&) {
        // Whatever could not get its memory (a picture, a working buffer, the encoder's), the
        // run is over; nothing was written.
        PrintError(parsed.Options->IsBatch()
                       ? QStringLiteral("not enough memory to go on with the batch")
                       : QStringLiteral("%1: not enough memory to render the picture")
                             .arg(parsed.Options->Input));
        return interrupts.Interrupted() ? interrupts.ExitStatus() : ExitFailed;
    }
}

} // namespace

int main(int argc, char** argv) {
    TInterruptWatch& interrupts = TInterruptWatch::Install();
    // Past a file-size limit (ulimit -f) a write fails with EFBIG and is reported like any
    // other failed write, instead of the signal killing the renderer.
    std::signal(SIGXFSZ, SIG_IGN);
    // Headless: no display is needed, whatever the environment says.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    EnsureRuntimeDir();
    QGuiApplication app(argc, argv);
    const int status = RenderFromArguments(app.arguments().mid(1), interrupts);
    // Every file is written and closed by now. Taking the application down would start the
    // font configuration only to close it again (its teardown asks for it), half of what a
    // small run costs; the process ends here instead, with its output flushed.
    std::fflush(nullptr);
    std::_Exit(status);
}
