// SPDX-License-Identifier: Apache-2.0
// Painting 2: the picture is painted with real brush shapes. Thousands of strokes are tried;
// each takes a brush from the chosen set, turns it by a random angle, colours it with the
// picture's colour at the stroke centre and lays it on a test copy of the canvas. A stroke is
// kept only if it brings its block of the canvas closer to the picture. Strokes start at the
// largest size and shrink at random; their centres are sought where the canvas is furthest from
// the picture, more selectively towards the end.
//
// How the parameters feel:
//   T1 "Minimum size of brushstrokes"  the smallest stroke (T1 x 2 + 3 pixels): detail.
//   T2 "Maximum size of brushstrokes"  the largest (T2 x 2 + 3): the broad first layer.
//   T3 "Number of brushstrokes"        brushes per pass, T3 div 25 + 1.
//   T4 "Level of stylization"          fewer candidate centres when higher: looser placement.
//   T5 "Opacity of brushstrokes"       how much each stroke covers what lies beneath.

#include "effects/painting2.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "effects/host/effect_host.h"
#include "effects/host/effect_random.h"
#include "effects/host/preview_square.h"
#include "effects/media/brush_sets.h"
#include "raster/canvas.h"
#include "raster/numeric.h"
#include "raster/rect.h"
#include "raster/turn.h"

namespace pictomill {

namespace {

constexpr int Passes = 1000; // j runs from 1000 down to 0
constexpr int LargestSizePasses = 920;
constexpr int NoBound = 999999999;

// The five points a candidate centre is scored on: itself and its diagonal neighbours.
constexpr int ScoreOffsets[5][2] = {{0, 0}, {-1, 1}, {-1, -1}, {1, -1}, {1, 1}};

// round(sqrt(d)) for every squared colour distance d = dr^2 + dg^2 + db^2 (0..3 x 255^2). A
// square root of an integer is never exactly half-way, so rounding half up gives what rounding
// halves to even gives, the rounding the strokes' scores are pinned to. Tabled: judging strokes
// takes one per pixel, twice.
const std::vector<std::uint16_t>& RoundedRoots() {
    static const std::vector<std::uint16_t> roots = [] {
        std::vector<std::uint16_t> table(3 * 255 * 255 + 1);
        for (std::size_t d = 0; d < table.size(); ++d)
            table[d] = std::uint16_t(std::sqrt(double(d)) + 0.5);
        return table;
    }();
    return roots;
}

// The stroke block (x - h, y - h, x + h, y + h), right and bottom exclusive.
QRect StrokeBlock(int x, int y, int h) {
    return RectI(x - h, y - h, x + h, y + h);
}

// Judged with right and bottom inclusive: one column and one row more.
QRect JudgedBlock(int x, int y, int h) {
    return RectI(x - h, y - h, x + h + 1, y + h + 1);
}

// Draws `candidates` centres and keeps in (x, y) the one whose five score points differ most from
// the picture; with no difference at all, (x, y) stays where it was.
void PickStrokeCentre(const TBitmapData& src, const TBitmap& canvas, int candidates,
                      EffectRandom::TLocalGenerator& random, int& x, int& y) {
    const TScopedBitmapData dst(canvas);
    const int W = canvas.Width();
    const int H = canvas.Height();
    int best = 0;
    for (int c = 0; c < candidates; ++c) {
        const int cx = random.Random(W - 2) + 1;
        const int cy = random.Random(H - 2) + 1;
        int score = 0;
        for (const auto& o : ScoreOffsets)
            score += ColorDifference(src.GetPixel(cx + o[0], cy + o[1]),
                                     dst.GetPixel(cx + o[0], cy + o[1]));
        if (score > best) {
            best = score;
            x = cx;
            y = cy;
        }
    }
}

} // namespace

TStrokeSizes StrokeSizes(const TEffectParameters& T) {
    const int T1 = std::min(T[0], T[1]);
    return {T1 * 2 + 3, T[1] * 2 + 3, T[2] / 25 + 1, (280 - T[3]) / 2};
}

TBitmap CopyBrushCell(const TBitmap& atlas, int k) {
    // The nearest-pixel draw of the 256-pixel cell over 257 pixels, cut to 256: brush pixel p
    // takes the cell pixel under its centre, (p + 0.5) x 256 / 257, an opaque copy (nothing lies
    // beneath on the cleared brush).
    TBitmap brush(BrushCellSide, BrushCellSide);
    const QRect cell = BrushCell(k);
    const TScopedBitmapData from(atlas);
    TScopedBitmapData to(brush, TMapAccess::Write);
    if (!from.IsMapped() || !to.IsMapped())
        return brush;
    // The mapping repeats one pixel and keeps the rest in order, so each row is a few runs of
    // consecutive cell pixels: (first brush pixel, end, first cell pixel).
    std::array<int, BrushCellSide> source{};
    for (int p = 0; p < BrushCellSide; ++p)
        source[std::size_t(p)] = int((p + 0.5) * BrushCellSide / (BrushCellSide + 1));
    struct TRun {
        int first, end, from;
    };
    std::vector<TRun> runs;
    for (int p = 0; p < BrushCellSide; ++p) {
        if (runs.empty() || source[std::size_t(p)] != source[std::size_t(p - 1)] + 1)
            runs.push_back({p, p, cell.left() + source[std::size_t(p)]});
        runs.back().end = p + 1;
    }
    for (int y = 0; y < BrushCellSide; ++y) {
        const int sy = cell.top() + source[std::size_t(y)];
        if (sy >= atlas.Height())
            continue;
        const TAlphaColor* row = from.GetScanline(sy);
        TAlphaColor* out = to.GetScanline(y);
        for (const TRun& run : runs) {
            const int inside = std::clamp(atlas.Width() - run.from, 0, run.end - run.first);
            std::copy_n(row + run.from, inside, out + run.first);
            std::fill(out + run.first + inside, out + run.end, Colors::TransparentBlack);
        }
    }
    return brush;
}

void TintBrush(TBitmap& brush, TAlphaColor cl) {
    TScopedBitmapData data(brush, TMapAccess::ReadWrite);
    if (!data.IsMapped())
        return;
    for (int y = 0; y < brush.Height(); ++y) {
        TAlphaColor* row = data.GetScanline(y);
        for (int x = 0; x < brush.Width(); ++x) {
            const int a = AlphaOf(row[x]);
            if (a > 0)
                row[x] = MakeArgbColor(a, (RedOf(cl) * a) / 256, (GreenOf(cl) * a) / 256,
                                       (BlueOf(cl) * a) / 256);
        }
    }
}

float BlockDifference(const TBitmap& a, const TBitmap& b, const QRect& rect, int& currentDiffRef) {
    const int left = std::max(rect.left(), 0);
    const int top = std::max(rect.top(), 0);
    const int right = std::min(rect.right(), a.Width() - 1); // inclusive
    const int bottom = std::min(rect.bottom(), a.Height() - 1);
    const TScopedBitmapData da(a);
    const TScopedBitmapData db(b);
    if (!da.IsMapped() || !db.IsMapped())
        return 0.0f;
    const std::uint16_t* roots = RoundedRoots().data();
    std::int64_t sum = 0;
    std::int64_t count = 0;
    for (int y = top; y <= bottom; ++y) {
        const TAlphaColor* ra = da.GetScanline(y);
        const TAlphaColor* rb = db.GetScanline(y);
        for (int x = left; x <= right; ++x) {
            const int dr = RedOf(ra[x]) - RedOf(rb[x]);
            const int dg = GreenOf(ra[x]) - GreenOf(rb[x]);
            const int dbl = BlueOf(ra[x]) - BlueOf(rb[x]);
            sum += roots[dr * dr + dg * dg + dbl * dbl];
            ++count;
            if (sum >= currentDiffRef)
                return float(double(sum) / double(count));
        }
    }
    if (count == 0)
        return 0.0f;
    currentDiffRef = int(std::min<std::int64_t>(sum, NoBound));
    return float(double(sum) / double(count));
}

bool StrokeImproves(const TBitmap& source, const TBitmap& canvas, const TBitmap& test,
                    const QRect& rect) {
    const int left = std::max(rect.left(), 0);
    const int top = std::max(rect.top(), 0);
    const int right = std::min(rect.right(), source.Width() - 1); // inclusive
    const int bottom = std::min(rect.bottom(), source.Height() - 1);
    const TScopedBitmapData ds(source);
    const TScopedBitmapData dc(canvas);
    const TScopedBitmapData dt(test);
    if (!ds.IsMapped() || !dc.IsMapped() || !dt.IsMapped() || left > right || top > bottom)
        return false;
    const std::uint16_t* roots = RoundedRoots().data();
    auto distance = [roots](TAlphaColor a, TAlphaColor b) {
        const int dr = RedOf(a) - RedOf(b);
        const int dg = GreenOf(a) - GreenOf(b);
        const int dbl = BlueOf(a) - BlueOf(b);
        return std::int64_t(roots[dr * dr + dg * dg + dbl * dbl]);
    };
    std::int64_t before = 0;
    std::int64_t after = 0;
    for (int y = top; y <= bottom; ++y) {
        const TAlphaColor* rs = ds.GetScanline(y);
        const TAlphaColor* rc = dc.GetScanline(y);
        const TAlphaColor* rt = dt.GetScanline(y);
        for (int x = left; x <= right; ++x) {
            const std::int64_t d = distance(rs[x], rc[x]);
            before += d;
            after += rt[x] == rc[x] ? d : distance(rs[x], rt[x]);
        }
    }
    // Judged one after the other, the test block stops as soon as its sum reaches the canvas
    // block's, and its mean, over no more pixels, can then be no smaller: no improvement. Short
    // of that both means cover the whole block, compared in single precision as they were.
    if (after >= before)
        return false;
    const double count = double(right - left + 1) * double(bottom - top + 1);
    return float(double(before) / count) - float(double(after) / count) > 0;
}

void DrawTintedBrush(TBitmap& canvas, const TBitmap& brush, double angle, TAlphaColor cl, int x0,
                     int y0, int side, double opacity) {
    if (side <= 0 || brush.IsEmpty())
        return;
    const TTurn turn(brush.Width(), brush.Height(), angle);
    const int turnedW = turn.TurnedSize().width();
    const int turnedH = turn.TurnedSize().height();
    if (turnedW <= 0 || turnedH <= 0)
        return;
    const QRect block =
        QRect(x0, y0, side, side).intersected(QRect(0, 0, canvas.Width(), canvas.Height()));
    if (block.isEmpty())
        return;
    TScopedBitmapData dst(canvas, TMapAccess::ReadWrite);
    const TScopedBitmapData src(brush);
    const double scaleX = double(turnedW) / side;
    const double scaleY = double(turnedH) / side;
    // What the stroke brings and what is left of the canvas under brush alpha a: the tinted
    // channel x opacity, and 1 - opacity x a / 255.
    std::array<double, 256> keep, alpha, red, green, blue;
    for (int a = 0; a < 256; ++a) {
        const auto i = std::size_t(a);
        keep[i] = 1 - opacity * a / 255.0;
        alpha[i] = a * opacity;
        red[i] = ((RedOf(cl) * a) / 256) * opacity;
        green[i] = ((GreenOf(cl) * a) / 256) * opacity;
        blue[i] = ((BlueOf(cl) * a) / 256) * opacity;
    }
    auto blend = [&](const std::array<double, 256>& s, int d, std::size_t a) {
        return int(s[a] + d * keep[a] + 0.5); // both terms >= 0: rounds half up
    };
    // The turned brush pixel whose area holds each canvas pixel's centre: its column's share of
    // the source position is the same on every row.
    const TTurn::TStep step = turn.Step();
    std::vector<std::int64_t> columnU(std::size_t(block.width())), columnV(columnU.size());
    for (int px = block.left(); px <= block.right(); ++px) {
        const int sx = std::min(turnedW - 1, int((px - x0 + 0.5) * scaleX));
        columnU[std::size_t(px - block.left())] = step.UX * sx;
        columnV[std::size_t(px - block.left())] = step.VX * sx;
    }
    for (int py = block.top(); py <= block.bottom(); ++py) {
        const int sy = std::min(turnedH - 1, int((py - y0 + 0.5) * scaleY));
        const std::int64_t rowU = step.U0 + step.UY * sy;
        const std::int64_t rowV = step.V0 + step.VY * sy;
        TAlphaColor* row = dst.GetScanline(py) + block.left();
        for (std::size_t i = 0; i < columnU.size(); ++i) {
            const auto a = std::size_t(turn.AlphaAt(src, rowU + columnU[i], rowV + columnV[i]));
            if (a == 0)
                continue; // s = 0 and a = 0 leave the canvas as it is
            const TAlphaColor d = row[i];
            row[i] = MakeArgbColor(blend(alpha, AlphaOf(d), a), blend(red, RedOf(d), a),
                                   blend(green, GreenOf(d), a), blend(blue, BlueOf(d), a));
        }
    }
}

bool NewRandomStrokesKernel(const TBitmap& source, TBitmap& canvas, const TEffectParameters& T,
                            const TBrushSource& takeBrush, const TRunContext& run) {
    EffectRandom::TLocalGenerator random;
    random.Reseed(EffectRandom::DefaultSeed);
    RoundedRoots(); // built before the first judgement, not inside it
    const TStrokeSizes sizes = StrokeSizes(T);
    const double opacity = T[4] / 255.0;

    const int W = canvas.Width();
    const int H = canvas.Height();
    // Candidate centres need a pixel on every side: smaller pictures get no strokes.
    const bool paintable = W >= 3 && H >= 3 && source.Width() == W && source.Height() == H;
    TBitmap testbmp(W, H);
    const TScopedBitmapData src(source);
    int x = W / 2; // until a candidate wins, the picture's centre
    int y = H / 2;
    QRect changed(0, 0, W, H); // the blank canvas differs everywhere from what was shown

    for (int j = Passes; j >= 0 && paintable; --j) {
        int i =
            j > LargestSizePasses
                ? sizes.MaxSize
                : sizes.MinSize + random.Random(((sizes.MaxSize - sizes.MinSize + 1) * j) / 750);
        i = std::min({std::max(i, sizes.MinSize), W / 2, H / 2});
        const int placements = (sizes.MaxSize - i + 1) / 70 + 1;
        const int h = i / 2;

        for (int b = 0; b < sizes.BrushesPerPass; ++b) {
            const TBitmap brush = takeBrush ? takeBrush([&](int N) { return random.Random(N); })
                                            : TBitmap(BrushCellSide, BrushCellSide);
            const int angle = random.Random(360); // the brush is turned as each stroke draws it

            for (int p = 0; p < placements; ++p) {
                const int candidates = (Passes - j) / sizes.Q + 1;
                PickStrokeCentre(src, canvas, candidates, random, x, y);
                const TAlphaColor cl = src.GetPixel(x, y);

                const QRect block = StrokeBlock(x, y, h);
                testbmp.CopyFromBitmap(canvas, block, block.left(), block.top());
                DrawTintedBrush(testbmp, brush, angle, cl, block.left(), block.top(), 2 * h,
                                opacity);
                if (StrokeImproves(source, canvas, testbmp, JudgedBlock(x, y, h))) {
                    canvas.CopyFromBitmap(testbmp, block, block.left(), block.top());
                    changed |= block.intersected(QRect(0, 0, W, H));
                }
            }

            if (((b + 1) * j) % 100 == 0) {
                run.Show(canvas, changed);
                run.ReportProgress((Passes - j) / 10, 100);
                changed = QRect();
                if (run.CancelRequested())
                    return false;
            }
        }
    }
    return true;
}

TEffectParameters Painting2Parameters(const TSliderValues& p) {
    return {Floor(p[0]), Floor(p[1]), Floor(p[2]), Floor(p[3]), Floor(p[4])};
}

namespace {

void WritePreviewNotice(TBitmap& preview) {
    TCanvas canvas(preview);
    if (!canvas.BeginScene())
        return;
    canvas.Fill.Color = Colors::Black;
    canvas.Font.Size = 16;
    canvas.Font.Weight = QFont::DemiBold;
    for (int k = 0; k < 10; ++k)
        canvas.FillText(RectF(0, 28 * k, PreviewSide, 28 * k + 28),
                        QStringLiteral("preview not available"), 0.8, Qt::AlignCenter);
    canvas.EndScene();
}

// A blank canvas is white, and so is a canvas to paint over that no longer has the picture's
// size (the result of a fitted sketch): strokes are judged pixel by pixel against the source.
void PrepareCanvas(TBitmap& canvas, const TBitmap& source, bool blank) {
    if (canvas.Width() != source.Width() || canvas.Height() != source.Height()) {
        canvas = TBitmap(source.Width(), source.Height());
        blank = true;
    }
    if (blank)
        TCanvas(canvas).Clear(Colors::White);
}

} // namespace

void Painting2Preview(TEffectHost& host, const TEffectParameters&) {
    host.RefreshPreviewSquare();
    WritePreviewNotice(host.View().PreviewBitmap());
}

TRunOutcome Painting2FullRun(const TFullRunInput& input) {
    TBitmap& canvas = input.Canvas;
    PrepareCanvas(canvas, input.Source, input.BlankCanvas);
    // The brush set is read for every brush, so a change during the run takes effect at the
    // next one.
    const TBrushSource takeBrush = [&input](const std::function<int(int)>& pick) {
        TBitmap cell;
        input.ReadCheckedBrushes([&](const TBrushAtlas& brushes) {
            cell = CopyBrushCell(brushes.Atlas, pick(brushes.Count));
        });
        return cell;
    };
    TRunOutcome outcome;
    outcome.Finished = NewRandomStrokesKernel(input.Source, canvas, input.T, takeBrush, input.Run);
    outcome.Picture = std::move(canvas);
    return outcome;
}

} // namespace pictomill
