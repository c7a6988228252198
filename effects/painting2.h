#pragma once
// Painting 2's stroke engine and its helpers, for the host, tests and benchmarks.

#include <QRect>
#include <atomic>
#include <functional>

#include "effect_catalogue.h"
#include "raster/bitmap.h"

namespace pictomill {

// |red difference| + |green difference| + |blue difference|, alpha ignored: 0..765.
int ColorDifference(TAlphaColor c1, TAlphaColor c2);

// Brush cell k of an atlas as the working brush: 256 x 256, the cell drawn into (0, 0, 257, 257)
// nearest-pixel and cut to 256 x 256 (so the cell's last column and row fall away).
TBitmap CopyBrushCell(const TBitmap& atlas, int k);

// Colours a brush: every pixel with alpha a > 0 gets (channel of cl x a) div 256 in red, green
// and blue, keeping a: the stroke colour in premultiplied form.
void TintBrush(TBitmap& brush, TAlphaColor cl);

// The mean distance between a and b over rect (clipped, right and bottom inclusive): each pixel
// adds round(sqrt(dr^2 + dg^2 + db^2)). The sum stops early once it reaches currentDiffRef; a
// block summed to the end sets currentDiffRef to its sum. A single-precision mean; 0 for an
// empty block.
float BlockDifference(const TBitmap& a, const TBitmap& b, const QRect& rect, int& currentDiffRef);

// Draws the brush, turned by angle degrees and tinted with cl, over the block of canvas
// (x0, y0, x0 + side, y0 + side), nearest pixel, composited source-over at opacity. The same
// pixels as Rotate, TintBrush and a nearest-pixel DrawBitmap of the whole turned brush into the
// block, but only the brush pixels the stroke covers are turned and tinted.
void DrawTintedBrush(TBitmap& canvas, const TBitmap& brush, double angle, TAlphaColor cl, int x0,
                     int y0, int side, double opacity);

struct TPainting2Hooks {
    // Hand-over 1: clears the canvas to white when "Start from blank canvas" is ticked.
    std::function<void(TBitmap& canvas)> PrepareCanvas;
    // Hand-over 2: reads the brush set ticked now, lets pick(N) draw a brush number from the
    // run's generator, and returns that brush's cell.
    std::function<TBitmap(const std::function<int(int)>& pick)> TakeBrush;
    // At each progress point: the canvas so far, the part of it changed since the previous
    // point (all of it at the first), and the percentage done. Then Cancel is tested.
    std::function<void(const TBitmap& canvas, const QRect& changed, int percent)> Progress;
    const std::atomic<bool>* Cancel = nullptr;
};

// The stroke engine: 1001 passes of strokes over canvas (the previous result, or blank), each
// kept only when it brings its block closer to source. Reseeds the calling thread's generator.
// Returns false when cancelled at a progress point; canvas holds the painting either way.
bool NewRandomStrokesKernel(const TBitmap& source, TBitmap& canvas, const TEffectParameters& T,
                            const TPainting2Hooks& hooks);

// MinSize, MaxSize, brushes per pass and candidate divisor Q for T1..T4.
struct TStrokeSizes {
    int MinSize, MaxSize, BrushesPerPass, Q;
};
TStrokeSizes StrokeSizes(const TEffectParameters& T);

} // namespace pictomill
