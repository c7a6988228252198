// SPDX-License-Identifier: Apache-2.0
#pragma once
// Painting 1: its catalogue entry, its drop painter and the paper table it textures drops with.

#include <cstdint>

#include "effects/host/effect_info.h"
#include "effects/host/run_context.h"
#include "effects/media/texture_table.h"
#include "raster/bitmap.h"

namespace pictomill {

// Paints source with drops 0..MaxLoop onto canvas. canvas comes in as the picture to paint over
// (the previous result) or empty for a blank canvas (opaque white, or transparent black when the
// source has transparent pixels); it goes out as the painting. P holds P1..P5 of the sliders.
// Reseeds the calling thread's generator. Every 50 drops run reports progress (drop index,
// MaxLoop) and, in a preview every 50 and in a full run every 500, shows the canvas; run's cancel
// flags are tested after every drop. Returns false when cancelled: canvas then holds the drops
// laid so far, without pencil lines. pencilLineDraws, when given, receives how many numbers the
// pencil lines drew (from the calling thread's generator, which the drops do not touch).
bool Painting1Kernel(const TBitmap& source, TBitmap& canvas, const TEffectParameters& P,
                     int MaxLoop, const TTextureTable& texture, const TRunContext& run,
                     std::int64_t* pencilLineDraws = nullptr);

// Vertices (rays) of every drop for P3: clamped to 4..360.
int DropVertexCount(int P3);

// Drops in a preview: the full count unless the picture is more than twice the square's area,
// when it falls with the ratio of the areas.
int PreviewMaxLoop(int MaxLoop, int pictureArea, int previewArea);

// P1 x 100 + 100 drops, P2 x 5 + 5 ray budget, P3 x 2 + 4 vertices, P4 div 3, P5 as it stands.
TEffectParameters Painting1Parameters(const TSliderValues& p);
// Both modes paint on a worker: a preview on one of its own that a newer preview supersedes.
void Painting1Preview(TEffectHost& host, const TEffectParameters& P);
TRunOutcome Painting1FullRun(const TFullRunInput& input);

inline constexpr TEffectInfo Painting1Effect{
    .Id = EffectId(2),
    .Title = "Painting 1",
    .ShortName = "painting1",
    .Summary = "thousands of translucent paint drops on watercolour paper, from broad washes to "
               "detail, finished with pencil lines",
    .ParamLabels = {"Number of iterations", "Size of paintdrops", "Shape complexity",
                    "Texture intensity", "Edge intensity"},
    .Defaults = {38, 38, 64, 64, 76},
    .ShowsBlankCanvasOption = true,
    .Parameters = &Painting1Parameters,
    .Preview = &Painting1Preview,
    .FullRun = &Painting1FullRun,
    // Escape shows the drops laid so far, records nothing and is answered by the run.
    .Frame = {.Canvas = TRunCanvas::ResultUnlessBlank,
              .CancelShows = TCancelShows::PartialCanvas,
              .AnswersCancel = true,
              .AdvancesGenerator = true,
              .PreviewOnWorker = true},
    .Memory = {.Pictures = 7}, // 5.5 measured
    .Gallery = {.Section = TGallerySection::Painting, .Place = 0, .Hint = "Painting 1"},
    .Thumbnail = {.Rendered = {216, 0, 936, 720}, .Shown = {420, 60, 660, 300}},
};

} // namespace pictomill
