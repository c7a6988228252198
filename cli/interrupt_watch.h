// SPDX-License-Identifier: Apache-2.0
#pragma once
// Ctrl-C for the renderer, and the requests to end that come from elsewhere (SIGTERM from a
// process manager or kill, SIGHUP when the terminal goes away), which are taken the same way.
// The three signals are blocked in every thread and taken by one thread of its own (sigwait),
// which, unlike a signal handler, may take a lock. That makes "was the run interrupted?" and the
// rename that commits the output one step that a signal cannot split: an interrupt that comes
// before the output is complete means no new file and no temporary one, however late it comes,
// and the exit status a shell gives a program ended by that signal (130, 143, 129).

#include <atomic>
#include <csignal>
#include <functional>
#include <mutex>

namespace pictomill {

class TInterruptWatch {
public:
    // Blocks SIGINT and starts the watching thread. Call it first in main, before any other
    // thread exists, since threads inherit the blocked signal from the thread that starts them.
    static TInterruptWatch& Install();

    bool Interrupted() const { return interrupted_; }
    // 128 and the number of the first signal that came (130 for Ctrl-C).
    int ExitStatus() const { return 128 + signal_; }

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
    std::atomic<int> signal_{SIGINT};
    std::function<void()> onInterrupt_;
};

} // namespace pictomill
