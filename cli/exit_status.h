// SPDX-License-Identifier: Apache-2.0
#pragma once
// The renderer's exit statuses and its one way of saying what went wrong, shared by the
// one-picture form and the batch form.

#include <QString>
#include <cstdio>

#include "raster/file_name.h"

namespace pictomill {

inline constexpr int ExitWritten = 0;
inline constexpr int ExitFailed = 1;
inline constexpr int ExitUsage = 2;
inline constexpr int ExitInterrupted = 130; // as a shell reports a program ended by Ctrl-C; SIGTERM
                                            // and SIGHUP give 143 and 129 the same way

// "pictomill-render: MESSAGE" on standard error, the bytes of a file name that are not UTF-8
// shown escaped.
inline void PrintError(const QString& message) {
    std::fprintf(stderr, "pictomill-render: %s\n", qPrintable(PrintableText(message)));
}

} // namespace pictomill
