// SPDX-License-Identifier: Apache-2.0
#pragma once
// pictomill-render's batch form (--output-dir): many pictures, one effect, one progress line.

#include "cli/interrupt_watch.h"
#include "cli/render_options.h"

namespace pictomill {

// Renders every input of options into options.OutputDir (or beside itself, named by
// options.NamePattern), ends with one summary line on standard error unless options.Quiet, and
// returns the exit status: 0 when
// every picture was written or left alone because it existed, 1 when any failed (each named on
// standard error) or the batch could not start, 130 after Ctrl-C (written files stay, nothing is
// half-made).
int RunBatchCommand(const TRenderOptions& options, TInterruptWatch& interrupts);

} // namespace pictomill
