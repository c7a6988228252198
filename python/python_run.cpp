// SPDX-License-Identifier: Apache-2.0
#include "python_run.h"

#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "effects/media/custom_brushes.h"
#include "effects/media/repository.h"
#include "pybind.h"
#include "raster/parallel_rows.h"
#include "session/file_render.h"

namespace py = pybind11;

namespace pictomill {

namespace {

constexpr int PollMilliseconds = 50;

// The built-in pictures, decoded once for the whole process and shared by every render that
// uses a built-in brush set: a worker rendering many pictures decodes its brushes once. Never
// deleted, as renders on other threads may still read it while the interpreter exits.
const TRepository& SharedRepository() {
    static const TRepository* repository = new TRepository;
    return *repository;
}

// Progress and cancel as Python sees them. Made and destroyed with the GIL held; Report and Poll
// run on the rendering thread without it and take it for each call into Python. An exception
// raised there is kept, to be raised again once the run has stopped.
class TPythonWatch {
public:
    TPythonWatch(const TRunWatchers& watchers, std::function<void()> stop)
        : progress_(watchers.Progress)
        , cancel_(watchers.Cancel)
        , stop_(std::move(stop)) {
        const py::module_ threading = py::module_::import("threading");
        const py::object main = threading.attr("main_thread")();
        const py::object current = threading.attr("current_thread")();
        onMainThread_ = main.is(current);
    }

    // With the GIL held, before the run: a cancel already set stops it before it starts.
    bool CancelSetBefore() {
        return !cancel_.is_none() && bool(py::bool_(cancel_.attr("is_set")()));
    }

    void Report(int percent) {
        if (percent <= shown_ || stopped_)
            return;
        shown_ = percent;
        if (progress_.is_none())
            return;
        const py::gil_scoped_acquire gil;
        Guarded([&] { progress_(percent); });
        PollHoldingGil();
    }

    void Poll() {
        if (stopped_ || (cancel_.is_none() && !onMainThread_))
            return;
        const py::gil_scoped_acquire gil;
        PollHoldingGil();
    }

    bool Stopped() const { return stopped_; }
    // What progress or cancel raised (Ctrl-C as KeyboardInterrupt), if anything.
    std::optional<py::error_already_set>& Raised() { return raised_; }

private:
    void PollHoldingGil() {
        if (stopped_)
            return;
        if (!cancel_.is_none())
            Guarded([&] {
                if (bool(py::bool_(cancel_.attr("is_set")())))
                    Stop();
            });
        // Python's signal handlers run on the main thread only; Ctrl-C ends the render there.
        if (onMainThread_ && !stopped_ && PyErr_CheckSignals() != 0) {
            raised_.emplace();
            Stop();
        }
    }

    void Guarded(const std::function<void()>& call) {
        try {
            call();
        } catch (py::error_already_set& error) {
            raised_.emplace(std::move(error));
            Stop();
        } catch (const std::exception& error) {
            // Nothing may leave a call from the run's event loop; the run stops and says why.
            PyErr_SetString(PyExc_RuntimeError, error.what());
            raised_.emplace();
            Stop();
        }
    }

    void Stop() {
        stopped_ = true;
        stop_();
    }

    py::object progress_;
    py::object cancel_;
    std::function<void()> stop_;
    bool onMainThread_ = false;
    int shown_ = 0;
    bool stopped_ = false;
    std::optional<py::error_already_set> raised_;
};

// The picture's view: nothing shown, progress to the watch. A run ends its display by hiding
// the label and setting the bar back to 0, which is not progress.
class TPythonView : public THeadlessView {
public:
    TPythonView(const TRepository& repository, TBitmap source, const THeadlessSettings& panel,
                TPythonWatch& watch)
        : THeadlessView(repository, std::move(source), panel)
        , watch_(watch) {}

    void SetProgressBar(bool visible, double value) override {
        if (visible)
            watch_.Report(int(value));
    }

private:
    TPythonWatch& watch_;
};

// The repository for these settings: the shared one, or one holding the custom brushes.
// Raises PictureFileError for a brush picture that cannot be read.
std::unique_ptr<TRepository> CustomRepository(const TRenderSettings& settings, TRunRecipe& recipe) {
    if (settings.CustomBrushes.isEmpty())
        return nullptr;
    TCustomBrushes brushes = LoadCustomBrushes(settings.CustomBrushes);
    auto repository = std::make_unique<TRepository>();
    repository->ReplaceBrushes(std::move(brushes.Atlas));
    recipe.CustomBrushCount = brushes.Count;
    return repository;
}

// Runs the run on this thread, polling the watch from the run's own event loop. A thread that
// Qt did not start gets its event dispatcher with its first event loop, and a timer needs one
// before it starts: hence the loop made before the timer.
void RunPolled(THeadlessRun& run, TPythonWatch& watch) {
    const QEventLoop dispatcherReady;
    QTimer poll;
    poll.setInterval(PollMilliseconds);
    QObject::connect(&poll, &QTimer::timeout, [&watch] { watch.Poll(); });
    poll.start();
    run.Run();
}

// Python's part in a run, of an array or a file: progress and cancel through the watch.
class TPythonHooks : public TFileRenderHooks {
public:
    explicit TPythonHooks(TPythonWatch& watch)
        : watch_(watch) {}

    std::unique_ptr<THeadlessView> MakeView(const TRepository& repository, TBitmap source,
                                            const THeadlessSettings& panel) override {
        return std::make_unique<TPythonView>(repository, std::move(source), panel, watch_);
    }
    void Run(THeadlessRun& run) override {
        running_ = &run;
        RunPolled(run, watch_);
        running_ = nullptr;
        if (!run.Cancelled() && !watch_.Stopped() && run.Error().isEmpty())
            watch_.Report(100);
    }
    bool Stopped() const override { return watch_.Stopped(); }

    // The watch stops the run from the run's own thread (its polls and reports come there).
    void Cancel() {
        if (running_ != nullptr)
            running_->Cancel();
    }

private:
    TPythonWatch& watch_;
    THeadlessRun* running_ = nullptr;
};

// Calls render with the GIL released, under the asked thread budget, with the repository the
// settings need and hooks that report to the watchers; then raises what progress or cancel
// raised, TRunCancelled for a stop and TRunFailed for a failed run. render returns the run's
// error, or sets stopped.
void RenderWatched(const TRenderSettings& settings, const TRunWatchers& watchers,
                   const std::function<QString(const TRepository&, const TRunRecipe&, TPythonHooks&,
                                               bool& stopped)>& render) {
    CheckRunWatchers(watchers);
    TPythonHooks* hooks = nullptr;
    TPythonWatch watch(watchers, [&hooks] {
        if (hooks != nullptr)
            hooks->Cancel();
    });
    if (watch.CancelSetBefore())
        throw TRunCancelled("the rendering was cancelled");
    QString error;
    bool stopped = false;
    {
        const py::gil_scoped_release released;
        // Passes started from this thread, and the run's worker, obey the asked budget; renders
        // side by side each keep their own.
        const TThreadBudget threads(settings.Threads.value_or(0));
        const TThreadBudgetScope budget(settings.Threads ? &threads : nullptr);
        TRunRecipe recipe = settings.Recipe;
        const std::unique_ptr<TRepository> custom = CustomRepository(settings, recipe);
        TPythonHooks pythonHooks(watch);
        hooks = &pythonHooks;
        error = render(custom ? *custom : SharedRepository(), recipe, pythonHooks, stopped);
        hooks = nullptr;
        stopped = stopped || watch.Stopped();
    }
    if (watch.Raised())
        throw std::move(*watch.Raised());
    if (stopped)
        throw TRunCancelled("the rendering was cancelled");
    if (!error.isEmpty())
        throw TRunFailed(error.toStdString());
}

} // namespace

void CheckRunWatchers(const TRunWatchers& watchers) {
    if (!watchers.Progress.is_none() && !PyCallable_Check(watchers.Progress.ptr()))
        throw py::value_error("progress must be a callable taking a percentage, or None");
    if (!watchers.Cancel.is_none() && !py::hasattr(watchers.Cancel, "is_set"))
        throw py::value_error("cancel must have is_set() (a threading.Event), or be None");
}

TBitmap RenderBitmap(TBitmap source, const TRenderSettings& settings,
                     const TRunWatchers& watchers) {
    TBitmap output;
    RenderWatched(settings, watchers,
                  [&](const TRepository& repository, const TRunRecipe& recipe, TPythonHooks& hooks,
                      bool& stopped) {
                      const std::unique_ptr<THeadlessView> view =
                          hooks.MakeView(repository, std::move(source), recipe.Panel);
                      THeadlessRun run(*view, repository, recipe);
                      hooks.Run(run);
                      stopped = run.Cancelled();
                      if (!stopped && run.Error().isEmpty())
                          output.Assign(run.Output());
                      return run.Error();
                  });
    return output;
}

TFileRenderResult RenderFileWatched(TFileRenderJob job, const TRenderSettings& settings,
                                    const TRunWatchers& watchers) {
    TFileRenderResult result;
    RenderWatched(settings, watchers,
                  [&](const TRepository& repository, const TRunRecipe& recipe, TPythonHooks& hooks,
                      bool& stopped) {
                      job.Recipe = recipe;
                      result = RenderPictureFile(job, repository, hooks);
                      stopped = result.Outcome == TFileRenderOutcome::Stopped;
                      return result.RunError;
                  });
    return result;
}

} // namespace pictomill
