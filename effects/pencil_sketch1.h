// SPDX-License-Identifier: Apache-2.0
#pragma once
// Pencil Sketch 1: its catalogue entry, its pixel routine and its sizing rule.

#include <QSizeF>

#include "effects/host/effect_info.h"
#include "effects/host/run_context.h"
#include "raster/bitmap.h"

namespace pictomill {

// A full run works on the picture fitted within 5000 x 5000 (aspect kept; computed in double
// precision and kept as single floats, as the sizes are everywhere else in this effect).
QSizeF FitWithin(int width, int height);

// Sketches source into dest (given source's size) with parameters T1..T5; pixels the sketch does
// not draw (the last two rows and columns, transparent ones) end transparent black. Reseeds the
// calling thread's generator. Returns false if the run's cancel flag stopped it before a row;
// rows already done stay in dest.
bool PencilSketchKernel(const TBitmap& source, TBitmap& dest, const TEffectParameters& T,
                        const TBitmap& texture, const TRunContext& run);
// The same sketch made in the picture's own pixels, which saves a picture-sized bitmap; a
// cancelled sketch leaves the picture half drawn.
bool PencilSketchInPlace(TBitmap& picture, const TEffectParameters& T, const TBitmap& texture,
                         const TRunContext& run);

// The bytes of the two pictures a full run holds besides whole pictures: the picture fitted
// within 5000 and turned by 30 degrees, whose bounding box grows to (w cos + h sin) x
// (w sin + h cos), for a picture decoded at width x height.
std::uint64_t PencilSketch1TurnedBytes(int width, int height);

// T1..T4 as the sliders stand; T5 = Floor(P5 / 2.56), the per cent of colour kept (0..99).
TEffectParameters PencilSketch1Parameters(const TSliderValues& p);
// The preview square sketched in place; the full run on a worker, fitted, turned and back.
void PencilSketch1Preview(TEffectHost& host, const TEffectParameters& T);
TRunOutcome PencilSketch1FullRun(const TFullRunInput& input);

inline constexpr TEffectInfo PencilSketch1Effect{
    .Id = EffectId(1),
    .Title = "Pencil Sketch 1",
    .ShortName = "pencil1",
    .Summary = "shading from a scanned pencil texture that follows the picture's brightness, with "
               "darkened edges",
    .ParamLabels = {"Edge threshold", "Edge intensity", "Darken/Lighten", "Level of contrast",
                    "Color intensity"},
    .Defaults = {12, 100, 140, 12, 255},
    .Parameters = &PencilSketch1Parameters,
    .Preview = &PencilSketch1Preview,
    .FullRun = &PencilSketch1FullRun,
    // Both viewers give way to the busy indicator while it works; Escape leaves the source on
    // display, recorded in the history, and stays set until the next run.
    .Frame = {.ReadsSource = false,
              .Canvas = TRunCanvas::Source,
              .ResultStartsAsSource = true,
              .ShowsProgressBar = true,
              .ShowsBusy = true,
              .HistoryOnCancel = true,
              .PreviewEndsProgress = true},
    // 2 pictures and 2 turned ones measured.
    .Memory = {.Pictures = 3, .ExtraBytes = &PencilSketch1TurnedBytes},
    .Gallery = {.Section = TGallerySection::PencilSketch, .Place = 0, .Hint = "Pencil sketch 1"},
    .Thumbnail = {.Rendered = {340, 330, 520, 510}, .Shown = {0, 0, 180, 180}},
};

} // namespace pictomill
