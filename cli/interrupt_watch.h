#pragma once
// Ctrl-C for the renderer. SIGINT is blocked in every thread and taken by one thread of its own
// (sigwait), which, unlike a signal handler, may take a lock. That makes "was the run
// interrupted?" and the rename that commits the output one step that Ctrl-C cannot split: an
// interrupt that comes before the output is complete means exit 130 and no new file, however
// late it comes.

#include <atomic>
#include <functional>
#include <mutex>

namespace pictomill {

class TInterruptWatch {
public:
    // Blocks SIGINT and starts the watching thread. Call it first in main, before any other
    // thread exists, since threads inherit the blocked signal from the thread that starts them.
    static TInterruptWatch& Install();

    bool Interrupted() const { return interrupted_; }

    // What an interrupt also does (cancel the run in flight), or nothing. Called on the
    // watching thread, or at once when the interrupt has already come; it must not wait for
    // the thread that set it.
    void SetOnInterrupt(std::function<void()> onInterrupt);

    // Runs `commit` unless an interrupt came first, holding off any interrupt while it runs.
    // True when it ran. Exceptions from `commit` pass through.
    bool UnlessInterrupted(const std::function<void()>& commit);

private:
    TInterruptWatch() = default;
    void Watch();

    std::mutex mutex_;
    std::atomic<bool> interrupted_{false};
    std::function<void()> onInterrupt_;
};

} // namespace pictomill
