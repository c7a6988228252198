// SPDX-License-Identifier: Apache-2.0
#pragma once
// Crosshatching: a pen drawing in hatched layers, its catalogue entry and its kernel.

#include "effects/host/effect_info.h"
#include "effects/host/run_context.h"
#include "effects/media/repository.h"
#include "effects/stylised_run.h"
#include "raster/bitmap.h"

namespace pictomill {

// Draws source into dest (source's size) at style scale `scale`: the tone in up to four layers
// of pen hatching that turn with the form, outlines as coherent lines, ink on white paper.
// Transparent pixels stay transparent. Draws no random numbers. Returns false when the run's
// cancel flags stopped it.
bool HatchingKernel(const TBitmap& source, TBitmap& dest, const TEffectParameters& T, double scale,
                    const TRepository& repository, const TRunContext& run);

inline constexpr TEffectInfo HatchingEffect{
    .Id = EffectId(9),
    .Title = "Crosshatching",
    .ShortName = "hatching",
    .Summary = "a pen drawing whose tone is layers of hatching that turn with the forms, on "
               "white paper, with coherent outlines",
    .ParamLabels = {"Stroke length", "Edge intensity", "Darken/Lighten", "Line spacing",
                    "Sepia coloring"},
    .Defaults = {128, 128, 128, 128, 0},
    .Parameters = &StylisedParameters,
    .Preview = &StylisedPreviewOf<&HatchingKernel>,
    .FullRun = &StylisedFullRunOf<&HatchingKernel>,
    .Frame = StylisedFrame,
    .Memory = {.Pictures = 4},
    .Gallery = {.Section = TGallerySection::PenAndInk, .Place = 1, .Hint = "Crosshatching"},
    .Thumbnail = {.Rendered = {280, 120, 560, 400}, .Shown = {40, 40, 220, 220}},
};

} // namespace pictomill
