// SPDX-License-Identifier: Apache-2.0
#pragma once
// Stippled ink: outlines in ink with the tone in dots, its catalogue entry and its kernel.

#include "effects/host/effect_info.h"
#include "effects/host/run_context.h"
#include "effects/media/repository.h"
#include "effects/stylised_run.h"
#include "raster/bitmap.h"

namespace pictomill {

// Draws source into dest (source's size) at style scale `scale`: coherent outlines and the tone
// in round pen dots, dense in the shadows and absent in the light, on white paper. Transparent
// pixels stay transparent. Draws no random numbers. Returns false when the run's cancel flags
// stopped it.
bool StippleKernel(const TBitmap& source, TBitmap& dest, const TEffectParameters& T, double scale,
                   const TRepository& repository, const TRunContext& run);

inline constexpr TEffectInfo StippleEffect{
    .Id = EffectId(10),
    .Title = "Stippled ink",
    .ShortName = "stipple",
    .Summary = "coherent ink outlines and tone in pen dots, dense in the shadows and absent in "
               "the light",
    .ParamLabels = {"Dot size", "Edge intensity", "Darken/Lighten", "Edge threshold",
                    "Sepia coloring"},
    .Defaults = {128, 128, 128, 128, 0},
    .Parameters = &StylisedParameters,
    .Preview = &StylisedPreviewOf<&StippleKernel>,
    .FullRun = &StylisedFullRunOf<&StippleKernel>,
    .Frame = StylisedFrame,
    .Memory = {.Pictures = 4},
    .Gallery = {.Section = TGallerySection::PenAndInk, .Place = 2, .Hint = "Stippled ink"},
    .Thumbnail = {.Rendered = {280, 120, 560, 400}, .Shown = {40, 40, 220, 220}},
};

} // namespace pictomill
