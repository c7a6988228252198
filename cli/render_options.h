#pragma once
// The renderer's command line:
//   pictomill-render [--effect NAME] [--p1 V] ... [--p5 V] [--preview] [--anchor X,Y]
//                    [--brushes SET] [--custom-brushes FILE...] [--paint-over] [--quiet]
//                    [--timings] INPUT OUTPUT
//   pictomill-render [the same options but --preview] --output-dir DIR [--jobs N] [--overwrite]
//                    [--format jpg|png] INPUT...
// --custom-brushes takes the arguments after it up to the next option; when that leaves fewer
// than two for INPUT and OUTPUT, its last two are INPUT and OUTPUT.
// INPUT may be --sample, the built-in sample picture.

#include <QPointF>
#include <QString>
#include <QStringList>
#include <optional>

#include "effects/batch_output.h"
#include "effects/effect_catalogue.h"
#include "effects/effect_view.h"
#include "effects/headless_run.h"

namespace pictomill {

struct TRenderOptions {
    EffectId Effect = EffectId::PencilSketch1;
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
    QString Input;        // a file, or SamplePicturePath for --sample
    QString Output;

    // A batch: every positional argument is an input, each written to OutputDir.
    QString OutputDir;
    QStringList Inputs;
    int Jobs = 0; // 0: one per core
    bool Overwrite = false;
    TOutputFormat Format = TOutputFormat::Jpeg;
    bool IsBatch() const { return !OutputDir.isEmpty(); }
};

struct TParseResult {
    std::optional<TRenderOptions> Options; // empty on error or --help
    QString Message;                       // the error, or the usage text for --help
    bool HelpRequested = false;
};

// Parses the arguments after the program name.
TParseResult ParseRenderOptions(const QStringList& arguments);

QString RenderUsage();

// The run the options ask for (the custom brush count is the caller's, once loaded).
TRunRecipe RunRecipe(const TRenderOptions& options);

} // namespace pictomill
