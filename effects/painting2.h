// SPDX-License-Identifier: Apache-2.0
#pragma once
// Painting 2: its catalogue entry, its stroke engine and the engine's helpers.

#include <QRect>
#include <functional>

#include "effects/host/effect_info.h"
#include "effects/host/run_context.h"
#include "raster/bitmap.h"

namespace pictomill {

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

// Whether test is closer to source than canvas over rect: exactly the judgement
// BlockDifference(source, canvas) - BlockDifference(source, test) > 0 with the second bounded
// by the first's sum, in one pass that reads each picture once.
bool StrokeImproves(const TBitmap& source, const TBitmap& canvas, const TBitmap& test,
                    const QRect& rect);

// Draws the brush, turned by angle degrees and tinted with cl, over the block of canvas
// (x0, y0, x0 + side, y0 + side), nearest pixel, composited source-over at opacity. The same
// pixels as Rotate, TintBrush and a nearest-pixel DrawBitmap of the whole turned brush into the
// block, but only the brush pixels the stroke covers are turned and tinted.
void DrawTintedBrush(TBitmap& canvas, const TBitmap& brush, double angle, TAlphaColor cl, int x0,
                     int y0, int side, double opacity);

// Where brushes come from: reads the brush set ticked now, lets pick(N) draw a brush number from
// the run's generator, and returns that brush's cell.
using TBrushSource = std::function<TBitmap(const std::function<int(int)>& pick)>;

// The stroke engine: 1001 passes of strokes over canvas (the previous result, or blank; of
// source's size), each kept only when it brings its block closer to source. Reseeds the calling
// thread's generator. At each progress point run is shown the canvas and the part of it changed
// since the previous point (all of it at the first), then the percentage done, then its cancel
// flags are tested. Returns false when cancelled; canvas holds the painting either way.
bool NewRandomStrokesKernel(const TBitmap& source, TBitmap& canvas, const TEffectParameters& T,
                            const TBrushSource& takeBrush, const TRunContext& run);

// MinSize, MaxSize, brushes per pass and candidate divisor Q for T1..T4.
struct TStrokeSizes {
    int MinSize, MaxSize, BrushesPerPass, Q;
};
TStrokeSizes StrokeSizes(const TEffectParameters& T);

// T1..T5 as the sliders stand.
TEffectParameters Painting2Parameters(const TSliderValues& p);
// A preview writes a notice instead of painting; the full run paints on a worker.
void Painting2Preview(TEffectHost& host, const TEffectParameters& T);
TRunOutcome Painting2FullRun(const TFullRunInput& input);

inline constexpr TEffectInfo Painting2Effect{
    .Id = EffectId(5),
    .Title = "Painting 2",
    .ShortName = "painting2",
    .Summary = "brush strokes of oil painting, watercolor, crosshatching or oil pastel brushes, or "
               "of your own",
    .ParamLabels = {"Minimum size of brushstrokes", "Maximum size of brushstrokes",
                    "Number of brushstrokes", "Level of stylization", "Opacity of brushstrokes"},
    .Defaults = {0, 152, 25, 64, 230},
    .ShowsBlankCanvasOption = true,
    .ShowsBrushSets = true,
    .Parameters = &Painting2Parameters,
    .Preview = &Painting2Preview,
    .FullRun = &Painting2FullRun,
    // Escape keeps the strokes laid so far, recorded in the history, and is answered by the run.
    .Frame = {.Canvas = TRunCanvas::Result,
              .ShowsProgressBar = true,
              .ReportsStart = true,
              .CancelShows = TCancelShows::PartialCanvas,
              .AnswersCancel = true,
              .HistoryOnCancel = true,
              .ReadsBrushesLive = true},
    .Memory = {.Pictures = 6}, // 4 measured
    .Gallery = {.Section = TGallerySection::Painting, .Place = 1, .Hint = "Painting 2"},
    // Strokes this broad want a little more of the face's detail kept.
    .Thumbnail = {.Rendered = {0, 0, 720, 720}, .Shown = {150, 40, 450, 340}},
};

} // namespace pictomill
