// SPDX-License-Identifier: Apache-2.0
#pragma once
// Cartoon: flat colour regions with clean outlines, its catalogue entry and its kernel.

#include "effects/host/effect_info.h"
#include "effects/host/run_context.h"
#include "effects/media/repository.h"
#include "effects/stylised_run.h"
#include "raster/bitmap.h"

namespace pictomill {

// Draws source into dest (source's size) at style scale `scale`: an edge-preserving
// abstraction, its brightness quantised into soft steps, outlines where the brightness changes.
// Transparent pixels stay transparent. Draws no random numbers. Returns false when the run's
// cancel flags stopped it.
bool CartoonKernel(const TBitmap& source, TBitmap& dest, const TEffectParameters& T, double scale,
                   const TRepository& repository, const TRunContext& run);

inline constexpr TEffectInfo CartoonEffect{
    .Id = EffectId(8),
    .Title = "Cartoon",
    .ShortName = "cartoon",
    .Summary = "flat regions of colour, a few soft bands of shading and clean ink outlines",
    .ParamLabels = {"Level of abstraction", "Edge intensity", "Edge threshold", "Shading levels",
                    "Color intensity"},
    .Defaults = {128, 128, 128, 96, 150},
    .Parameters = &StylisedParameters,
    .Preview = &StylisedPreviewOf<&CartoonKernel>,
    .FullRun = &StylisedFullRunOf<&CartoonKernel>,
    .Frame = StylisedFrame,
    .Memory = {.Pictures = 4},
    .Gallery = {.Section = TGallerySection::Stylized, .Place = 0, .Hint = "Cartoon"},
    .Thumbnail = {.Rendered = {200, 60, 680, 540}, .Shown = {0, 0, 480, 480}},
};

} // namespace pictomill
