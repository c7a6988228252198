// SPDX-License-Identifier: Apache-2.0
#pragma once
// Waiting for a child process to take its signals over, so that a test's signal meets the
// program's own handling rather than the default end of a process still loading its libraries.

#include <QString>
#include <sys/types.h>

namespace pictomill::testing {

// Waits (up to a minute) until the main thread of `pid` blocks `signal` (its SigBlk mask in
// /proc); false if it never does or the process ends.
bool WaitUntilBlocked(pid_t pid, int signal);

// Waits (up to a minute) until `pid` holds `file` open (among its /proc fd links); false if it
// never does or the process ends. For a named pipe: the process has come to wait on it.
bool WaitUntilOpen(pid_t pid, const QString& file);

} // namespace pictomill::testing
