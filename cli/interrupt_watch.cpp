// SPDX-License-Identifier: Apache-2.0
#include "cli/interrupt_watch.h"

#include <csignal>
#include <pthread.h>
#include <thread>

namespace pictomill {

namespace {

sigset_t InterruptSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

} // namespace

TInterruptWatch& TInterruptWatch::Install() {
    static TInterruptWatch* watch = [] {
        const sigset_t set = InterruptSet();
        pthread_sigmask(SIG_BLOCK, &set, nullptr);
        auto* created = new TInterruptWatch(); // lives as long as the process and its thread
        std::thread([created] { created->Watch(); }).detach();
        return created;
    }();
    return *watch;
}

void TInterruptWatch::Watch() {
    const sigset_t set = InterruptSet();
    for (;;) {
        int signal = 0;
        if (sigwait(&set, &signal) != 0)
            continue;
        const std::lock_guard lock(mutex_);
        if (!interrupted_)
            signal_ = signal;
        interrupted_ = true;
        if (onInterrupt_)
            onInterrupt_();
    }
}

void TInterruptWatch::SetOnInterrupt(std::function<void()> onInterrupt) {
    const std::lock_guard lock(mutex_);
    onInterrupt_ = std::move(onInterrupt);
    if (onInterrupt_ && interrupted_)
        onInterrupt_();
}

bool TInterruptWatch::UnlessInterrupted(const std::function<void()>& commit) {
    const std::lock_guard lock(mutex_);
    if (interrupted_)
        return false;
    commit();
    return true;
}

} // namespace pictomill
