// SPDX-License-Identifier: Apache-2.0
#pragma once
// Pencil Sketch 2: its catalogue entry and its stroke engine, SobelFilter, which Painting 1 also
// draws its pencil lines with.

#include <cstdint>

#include "effects/host/effect_info.h"
#include "effects/host/run_context.h"
#include "raster/bitmap.h"

namespace pictomill {

// Draws pencil strokes for source into dest (given source's size and overwritten completely),
// then tints the grey drawing with source's colours. Any integers are accepted as T1..T5
// (Painting 1 passes T2 = 300, T3 = 512). Draws from the calling thread's generator without
// reseeding it. Reports progress every 150 rows through run; the start and end reports are
// SobelFilter's. A cancel through run stops it between rows and passes with dest unfinished.
// Returns how many numbers it drew.
std::int64_t SobelFilterKernel(const TBitmap& source, TBitmap& dest, const TEffectParameters& T,
                               const TRunContext& run);

// The kernel between its start and end reports, (0, 100) and (101, 100), which previews show too.
std::int64_t SobelFilter(const TBitmap& SourceBmp, TBitmap& DestBmp, const TEffectParameters& T,
                         const TRunContext& run);

// T3 = Floor(P3 x 1.5) and T5 = Floor(P5) div 3; the others as the sliders stand.
TEffectParameters PencilSketch2Parameters(const TSliderValues& p);
// Both modes run on the user-interface thread; the full run cannot be cancelled.
void PencilSketch2Preview(TEffectHost& host, const TEffectParameters& T);
TRunOutcome PencilSketch2FullRun(const TFullRunInput& input);

inline constexpr TEffectInfo PencilSketch2Effect{
    .Id = EffectId(3),
    .Title = "Pencil Sketch 2",
    .ShortName = "pencil2",
    .Summary = "short straight pencil strokes along the edges and hatching elsewhere, tinted with "
               "the picture's colours",
    .ParamLabels = {"Edge threshold", "Edge intensity", "Darken/Lighten", "Color intensity",
                    "Stroke length"},
    .Defaults = {12, 190, 50, 255, 90},
    .Parameters = &PencilSketch2Parameters,
    .Preview = &PencilSketch2Preview,
    .FullRun = &PencilSketch2FullRun,
    // It continues the user-interface thread's generator, so it runs there, to its end. The
    // start and end reports are SobelFilter's, made by the host around the kernel.
    .Frame = {.Thread = TRunThread::UserInterface,
              .ResultStartsAsSource = true,
              .ReportsStart = true},
    .Memory = {.Pictures = 5}, // 3.5 measured
    .Gallery = {.Section = TGallerySection::PencilSketch, .Place = 1, .Hint = "Pencil sketch 2"},
    .Thumbnail = {.Rendered = {180, 120, 380, 320}, .Shown = {0, 0, 200, 200}},
};

} // namespace pictomill
