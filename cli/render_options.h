#pragma once
// The renderer's command line:
//   pictomill-render [--effect NAME] [--p1 V] ... [--p5 V] [--preview] [--anchor X,Y]
//                    [--brushes SET] [--custom-brushes FILE...] [--paint-over] [--quiet]
//                    [--timings] INPUT OUTPUT
// --custom-brushes takes the arguments after it up to the next option; when that leaves fewer
// than two for INPUT and OUTPUT, its last two are INPUT and OUTPUT.
// INPUT may be --sample, the built-in sample picture.

#include <QPointF>
#include <QString>
#include <QStringList>
#include <optional>

#include "effects/effect_catalogue.h"
#include "effects/effect_view.h"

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
};

struct TParseResult {
    std::optional<TRenderOptions> Options; // empty on error or --help
    QString Message;                       // the error, or the usage text for --help
    bool HelpRequested = false;
};

// Parses the arguments after the program name.
TParseResult ParseRenderOptions(const QStringList& arguments);

QString RenderUsage();

} // namespace pictomill
