// SPDX-License-Identifier: Apache-2.0
#pragma once
// Pencil Sketch 3: a graphite drawing, its catalogue entry and its kernel.

#include "effects/host/effect_info.h"
#include "effects/host/run_context.h"
#include "effects/media/repository.h"
#include "effects/stylised_run.h"
#include "raster/bitmap.h"

namespace pictomill {

// Draws source into dest (source's size) at style scale `scale`: strokes along the edges, tone
// shaded with the pencil texture on paper grain, colour mixed in by T5. Transparent pixels stay
// transparent. Draws no random numbers. Returns false when the run's cancel flags stopped it.
bool PencilSketch3Kernel(const TBitmap& source, TBitmap& dest, const TEffectParameters& T,
                         double scale, const TRepository& repository, const TRunContext& run);

inline constexpr TEffectInfo PencilSketch3Effect{
    .Id = EffectId(6),
    .Title = "Pencil Sketch 3",
    .ShortName = "pencil3",
    .Summary = "long pencil strokes along the edges over graphite shading, crossed in the darks, "
               "on grainy paper",
    .ParamLabels = {"Stroke length", "Edge intensity", "Darken/Lighten", "Texture",
                    "Color intensity"},
    .Defaults = {128, 128, 128, 128, 0},
    .Parameters = &StylisedParameters,
    .Preview = &StylisedPreviewOf<&PencilSketch3Kernel>,
    .FullRun = &StylisedFullRunOf<&PencilSketch3Kernel>,
    .Frame = StylisedFrame,
    .Memory = {.Pictures = 4},
    .Gallery = {.Section = TGallerySection::PencilSketch, .Place = 2, .Hint = "Pencil sketch 3"},
    .Thumbnail = {.Rendered = {195, 60, 455, 320}, .Shown = {10, 10, 250, 250}},
};

} // namespace pictomill
