#pragma once
// Painting 1's drop painter and its paper table, for the host, tests and benchmarks.

#include <atomic>
#include <functional>

#include "effect_catalogue.h"
#include "raster/bitmap.h"
#include "texture_table.h"

namespace pictomill {

struct TPainting1Hooks {
    // Every 50 drops: the canvas so far, the index of the drop just laid and MaxLoop.
    std::function<void(const TBitmap& canvas, int loop, int MaxLoop)> Progress;
    // Tested after every drop; null for a run that cannot be cancelled.
    const std::atomic<bool>* Cancel = nullptr;
    // Draws the pencil-line image of source into lines (SobelFilter with Painting 1's constants);
    // when empty the stroke engine is called directly.
    std::function<void(const TBitmap& source, TBitmap& lines)> PencilLines;
};

// Paints source with drops 0..MaxLoop onto canvas. canvas comes in as the picture to paint over
// (the previous result) or empty for a blank canvas (opaque white, or transparent black when the
// source has transparent pixels); it goes out as the painting. P holds P1..P5 of the sliders.
// Reseeds the calling thread's generator. Returns false when cancelled: canvas then holds the
// drops laid so far, without pencil lines.
bool Painting1Kernel(const TBitmap& source, TBitmap& canvas, const TEffectParameters& P,
                     int MaxLoop, const TTextureTable& texture, const TPainting1Hooks& hooks);

// Vertices (rays) of every drop for P3: clamped to 4..360.
int DropVertexCount(int P3);

// Drops in a preview: the full count unless the picture is more than twice the square's area,
// when it falls with the ratio of the areas.
int PreviewMaxLoop(int MaxLoop, int pictureArea, int previewArea);

} // namespace pictomill
