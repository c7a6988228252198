// SPDX-License-Identifier: Apache-2.0
#pragma once
// Waiting for a child process to take its signals over, so that a test's signal meets the
// program's own handling rather than the default end of a process still loading its libraries.

#include <sys/types.h>

namespace pictomill::testing {

// Waits (up to a minute) until the main thread of `pid` blocks `signal` (its SigBlk mask in
// /proc); false if it never does or the process ends.
bool WaitUntilBlocked(pid_t pid, int signal);

} // namespace pictomill::testing
