// SPDX-License-Identifier: Apache-2.0
#pragma once
// The renderer's command line:
//   pictomill-render [--params FILE] [--effect NAME] [--p1 V] ... [--p5 V] [--preview]
//                    [--anchor X,Y] [--brushes SET] [--custom-brushes FILE...] [--paint-over]
//                    [--format F] [--quality N] [--strip-location | --strip-metadata]
//                    [--report json] [--quiet] [--timings] [--save-params FILE] INPUT OUTPUT
//   pictomill-render [the same options but --preview] [--output-dir DIR] [--name PATTERN]
//                    [--recursive] [--jobs N] [--overwrite] INPUT...
//   pictomill-render [options] --save-params FILE
//   pictomill-render --list-effects | --completion SHELL | --version | --help
// Options are found in one table (option_table.h); a value follows its option as the next
// argument or after '=' ("--effect=pencil1"), or straight after a short one ("-j4"). A word
// that starts with '-' and is no option is refused as an unknown option.
// --custom-brushes takes the arguments after it up to the next option; when that leaves fewer
// than two for INPUT and OUTPUT, its last two are INPUT and OUTPUT. --params sets the effect,
// the five sliders, the brushes and the canvas choice at once; options after it override it,
// options before it are overridden. INPUT may be --sample, the built-in sample picture, or "-",
// standard input; OUTPUT may be "-", standard output. "--" ends the options: what follows are
// files, even a name that starts with "-". A name that starts with ':' is a file in the current
// folder (given as "./:name"), never one of Qt's resources.

#include <QPointF>
#include <QString>
#include <QStringList>
#include <optional>

#include "effects/effect_catalogue.h"
#include "effects/host/effect_view.h"
#include "effects/pencil_sketch1.h"
#include "raster/metadata_choice.h"
#include "session/batch_output.h"
#include "session/headless_run.h"
#include "session/parameter_file.h"

namespace pictomill {

struct TRenderOptions {
    EffectId Effect = PencilSketch1Effect.Id;
    // "surface": the grey surface drawing of the picture instead of an effect.
    bool SurfaceDrawing = false;
    TSliderValues Sliders{};
    bool Preview = false;
    QPointF Anchor{180, 20};
    TBrushSet Brushes = TBrushSet::OilPainting;
    QStringList CustomBrushes; // pictures to load as the custom set (which they then select)
    bool StartFromBlankCanvas = true;
    bool Quiet = false;
    bool Timings = false; // decode, effect and encode times and peak memory on stderr
    QString Input;        // a file, SamplePicturePath for --sample, or "-" for standard input
    QString Output;       // a file, a device, or "-" for standard output
    // Output is written as a stream in Format (standard output, a device, a pipe), not as a
    // file replaced by name.
    bool OutputIsStream = false;
    int Quality = DefaultPictureQuality; // JPEG and WebP
    TMetadataChoice Metadata = TMetadataChoice::Keep;
    bool ReportJson = false; // one JSON object per picture on standard output
    // --save-params: the settings are written to this parameter file before anything is
    // rendered. Without INPUT that is all the run does.
    QString SaveParams;

    // A batch: every positional argument is an input, each written to OutputDir, or beside
    // itself when only a NamePattern is given.
    QString OutputDir;
    QString NamePattern; // output_name.h; empty for the input's own name
    QStringList Inputs;
    bool Recursive = false; // folders among Inputs are walked, their tree mirrored in OutputDir
    int Jobs = 0;           // 0: one per core
    bool Overwrite = false;
    TOutputFormat Format = TOutputFormat::Jpeg;
    bool IsBatch() const { return !OutputDir.isEmpty() || !NamePattern.isEmpty(); }
    // Whether there is anything to render; --save-params alone renders nothing.
    bool Renders() const { return IsBatch() || !Input.isEmpty(); }
};

struct TParseResult {
    std::optional<TRenderOptions> Options; // empty on error and for an answer (HelpRequested)
    QString Message;                       // the error, or the answer to print
    // --help, --version, --list-effects, --completion: print Message on standard output.
    bool HelpRequested = false;
};

// "-": standard input or output.
inline constexpr const char* StandardStreamName = "-";

// Whether OUTPUT is written as a stream rather than a file replaced by name: "-", a device
// under /dev, or anything that exists and is not a regular file or a folder (a named pipe).
bool IsStreamOutput(const QString& output);

// Parses the arguments after the program name.
TParseResult ParseRenderOptions(const QStringList& arguments);

QString RenderUsage();
// "pictomill-render 4.0.0".
QString RenderVersion();
// What follows a usage error's one line.
inline constexpr const char* UsageHint = "Try 'pictomill-render --help'.";

// The run the options ask for (the custom brush count is the caller's, once loaded).
TRunRecipe RunRecipe(const TRenderOptions& options);

// The settings as a parameter file holds them, for --save-params; the surface drawing has none.
std::optional<TParameterSet> ParameterSetOf(const TRenderOptions& options);

} // namespace pictomill
