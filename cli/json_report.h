// SPDX-License-Identifier: Apache-2.0
#pragma once
// --report json: one line of JSON per picture, for scripts that drive the renderer.
//
//   {"input":"a.jpg","output":"out/a.jpg","effect":"penink1",
//    "parameters":{"p1":128,"p2":128,"p3":0,"p4":0,"p5":0,"brushes":"oil-painting",
//                  "start-from-blank-canvas":true},
//    "seconds":0.412,"result":"written"}
//
// result is "written", "skipped", "failed" or "stopped"; a picture that was not written also
// has "error", the sentence the renderer printed for it.

#include <QByteArray>
#include <QString>

#include "cli/render_options.h"

namespace pictomill {

struct TPictureOutcomeLine {
    QString Input;
    QString Output;
    QString Result;
    QString Error;
    double Seconds = 0;
};

// The line (without its newline) for one picture rendered with these options.
QByteArray JsonReportLine(const TRenderOptions& options, const TPictureOutcomeLine& outcome);

// Prints the line, with its newline, on standard output, or on standard error when standard
// output carries the picture.
void PrintJsonReport(const TRenderOptions& options, const TPictureOutcomeLine& outcome);

} // namespace pictomill
