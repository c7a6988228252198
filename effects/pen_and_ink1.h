// SPDX-License-Identifier: Apache-2.0
#pragma once
// Pen and Ink 1: its catalogue entry and its conversion, BW.

#include "effects/host/effect_info.h"
#include "effects/host/run_context.h"
#include "raster/bitmap.h"

namespace pictomill {

// Converts bitmap in place to black and white: pass 1 thresholds every pixel against the mean of
// its 9 x 9 neighbourhood (T2 darkens or lightens), pass 2 inks fine dark details found by a
// 5 x 5 sharpening kernel (T1 sets how many). Draws no random numbers. A full run's context sees
// the bitmap with the rows written since the previous show every 350 rows of pass 1 (after a
// progress figure), once after it and every 175 rows of pass 2. The frame is the caller's.
void BWKernel(TBitmap& bitmap, int T1, int T2, const TRunContext& run);

// The 3-unit black frame centred on the outline (0, 0, W - 1, H - 1).
void DrawInkFrame(TBitmap& bitmap);

// T1 and T2 as the sliders stand; the other sliders are unused.
TEffectParameters PenAndInk1Parameters(const TSliderValues& p);
// The preview square converted in place; the full run on a worker, shown as it goes. The frame
// is drawn by the host (TRunFrame::Finish).
void PenAndInk1Preview(TEffectHost& host, const TEffectParameters& T);
TRunOutcome PenAndInk1FullRun(const TFullRunInput& input);

inline constexpr TEffectInfo PenAndInk1Effect{
    .Id = EffectId(4),
    .Title = "Pen and Ink 1",
    .ShortName = "penink1",
    .Summary = "a black-and-white ink drawing with fine detail, in a thin black frame",
    .ParamLabels = {"Level of details", "Darken/Lighten", "N/A", "N/A", "N/A"},
    .Defaults = {128, 128, 0, 0, 0},
    .Parameters = &PenAndInk1Parameters,
    .Preview = &PenAndInk1Preview,
    .FullRun = &PenAndInk1FullRun,
    // The frame is drawn on the user-interface thread, the conversion has no test point for
    // Escape.
    .Frame = {.ReadsSource = false,
              .Canvas = TRunCanvas::Source,
              .ResultStartsAsSource = true,
              .Finish = &DrawInkFrame,
              .PreviewEndsProgress = true},
    .Memory = {.Pictures = 7}, // 6 measured
    .Gallery = {.Section = TGallerySection::PenAndInk, .Place = 0},
    .Thumbnail = {.Rendered = {305, 140, 545, 380}, .Shown = {0, 0, 240, 240}},
};

} // namespace pictomill
