// SPDX-License-Identifier: Apache-2.0
#pragma once
// Oil Painting: curved strokes along the picture's form, coarse to fine, with lit impasto; its
// catalogue entry and its kernel.

#include "effects/host/effect_info.h"
#include "effects/host/run_context.h"
#include "effects/media/repository.h"
#include "effects/stylised_run.h"
#include "raster/bitmap.h"

namespace pictomill {

// Paints source into dest (source's size) at style scale `scale` with the oil brushes of the
// repository. Reseeds the calling thread's generator. Transparent pixels stay transparent.
// Returns false when the run's cancel flags stopped it.
bool OilPaintingKernel(const TBitmap& source, TBitmap& dest, const TEffectParameters& T,
                       double scale, const TRepository& repository, const TRunContext& run);

inline constexpr TEffectInfo OilPaintingEffect{
    .Id = EffectId(7),
    .Title = "Oil Painting",
    .ShortName = "oil",
    .Summary = "oil strokes laid coarse to fine along the picture's forms, standing in relief",
    .ParamLabels = {"Size of paintbrush", "Stroke length", "Precision of paintbrush",
                    "Brushstrokes intensity", "Color intensity"},
    .Defaults = {128, 128, 128, 128, 150},
    .Parameters = &StylisedParameters,
    .Preview = &StylisedPreviewOf<&OilPaintingKernel>,
    .FullRun = &StylisedFullRunOf<&OilPaintingKernel>,
    .Frame = StylisedFrame,
    .Memory = {.Pictures = 4},
    .Gallery = {.Section = TGallerySection::Painting, .Place = 2, .Hint = "Oil painting"},
    .Thumbnail = {.Rendered = {0, 0, 936, 811}, .Shown = {195, 60, 655, 520}},
};

} // namespace pictomill
