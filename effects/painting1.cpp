// SPDX-License-Identifier: Apache-2.0
// Painting 1: the picture is painted as a few thousand translucent drops. Each drop is an
// irregular polygon grown ray by ray from a random centre until the picture's colour changes too
// much; it is filled with the colour at its centre, given the grain of watercolour paper and
// faded towards its rim into the paint already there. Early drops are large and tolerant, later
// ones small and careful, so the painting goes from broad washes to detail. Pencil lines along
// the picture's edges finish it.
//
// How the parameters feel:
//   P1 "Number of iterations"  drops laid: value x 100 + 100 (3900 by default).
//   P2 "Size of paintdrops"    each ray's starting budget: bigger, wider drops.
//   P3 "Shape complexity"      vertices (rays) per drop, 4..360: ragged to smooth outlines.
//   P4 "Texture intensity"     how strongly the paper grain shows in large drops.
//   P5 "Edge intensity"        weight of the pencil lines over the paint.

#include "effects/painting1.h"

#include <QPolygonF>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <future>
#include <memory>
#include <utility>

#include "effects/host/effect_host.h"
#include "effects/host/effect_random.h"
#include "effects/host/preview_square.h"
#include "effects/media/repository.h"
#include "effects/pencil_sketch2.h"
#include "raster/canvas.h"
#include "raster/numeric.h"
#include "raster/parallel_rows.h"
#include "raster/rect.h"

namespace pictomill {

namespace {

constexpr TEffectParameters PencilLineArguments = {10, 300, 512, 0, 12};
constexpr int MaxVertices = 360;
constexpr int SmoothingPasses = 10;
constexpr int ProgressDrops = 50; // progress, and a preview's canvas, every this many drops
constexpr int ShownDrops = 500;   // a full run's canvas every this many
constexpr int LargeDropHalfPerimeter = 50; // smaller drops get neither texture nor fade

// floor(sqrt(v)) for v >= 0: the double root of an int is never rounded up to the next whole
// number, and truncation is the floor of a value that is not negative.
int FloorSqrt(int v) {
    return int(std::sqrt(double(v)));
}

struct TVertex {
    float x, y;
};

struct TDrop {
    int x = 0, y = 0;
    int r = 0, g = 0, b = 0, a = 0;
    int minx = 0, miny = 0, MaxX = 0, MaxY = 0;
    std::vector<TVertex> polygon;
};

// One run: the pictures it owns and the drop loop.
class TDropPainter {
public:
    TDropPainter(const TBitmap& source, TBitmap& canvas, const TEffectParameters& P, int MaxLoop,
                 const TTextureTable& texture, const TRunContext& run)
        : source_(source)
        , P_(P)
        , MaxLoop_(MaxLoop)
        , texture_(texture)
        , run_(run) {
        PrepareSource();
        PrepareCanvas(canvas);
        // How the paper shifts a drop's colour, for each paper level: (P4 x (mean - t)) div 255.
        for (int t = 0; t < 256; ++t)
            shades_[std::size_t(t)] = (P_[3] * (texture_.Mean() - t)) / 255;
        TempBmp_.Assign(DestBmp_);
        random_.Reseed(EffectRandom::DefaultSeed);
        const int n = DropVertexCount(P_[2]);
        for (int k = 0; k < n; ++k) {
            const double theta = (6.2832 / n) * k;
            rays_.push_back({float(std::cos(theta)), float(std::sin(theta))});
        }
    }

    // Returns false when cancelled; pencilLineDraws as Painting1Kernel says.
    bool Run(TBitmap& canvas, std::int64_t* pencilLineDraws) {
        std::future<std::int64_t> pencilLines = DrawPencilLines();
        // A source with no visible pixel has nowhere to centre a drop: it gets pencil lines only.
        const int drops = (TranspBmp_ && !anyVisible_) ? 0 : MaxLoop_ + 1;
        QRect changed(0, 0, W_, H_); // the canvas may have been cleared before the first drop
        for (int loop = 0; loop < drops; ++loop) {
            TDrop drop = PlaceDrop(loop);
            GrowRays(drop, loop);
            if (rays_.size() >= 10)
                Smooth(drop.polygon, loop == 0);
            changed |= DrawDrop(drop, loop);
            if ((loop + 1) % ProgressDrops == 0) {
                if (run_.Preview || (loop + 1) % ShownDrops == 0) {
                    run_.Show(DestBmp_, changed);
                    changed = QRect();
                }
                run_.ReportProgress(loop, MaxLoop_);
            }
            if (run_.CancelRequested()) {
                stopLines_ = true;
                canvas = std::move(DestBmp_);
                return false;
            }
        }
        // The pencil lines' pass shows its start and end after the drops, where a pass that
        // follows them belongs on the display; by then it has mostly been drawn.
        run_.ReportStage(0, 100);
        const std::int64_t draws = pencilLines.get();
        run_.ReportStage(101, 100);
        Finish();
        if (pencilLineDraws)
            *pencilLineDraws = draws;
        canvas = std::move(DestBmp_);
        return true;
    }

private:
    // The drop loop reads fully transparent pixels as transparent white; the pencil lines read
    // the source as it came. A picture without such pixels (every photograph) is read as it is,
    // with no picture-sized copy.
    void PrepareSource() {
        W_ = source_.Width();
        H_ = source_.Height();
        dropSource_ = &source_;
        if (!source_.IsEmpty()) {
            const TScopedBitmapData data(source_);
            for (int y = 0; y < H_; ++y) {
                const TAlphaColor* row = data.GetScanline(y);
                for (int x = 0; x < W_; ++x)
                    (AlphaOf(row[x]) == 0 ? TranspBmp_ : anyVisible_) = true;
            }
        }
        if (!TranspBmp_)
            return;
        transparentWhite_.Assign(source_);
        TScopedBitmapData data(transparentWhite_, TMapAccess::ReadWrite);
        for (int y = 0; y < H_; ++y) {
            TAlphaColor* row = data.GetScanline(y);
            for (int x = 0; x < W_; ++x)
                if (AlphaOf(row[x]) == 0)
                    row[x] = 0x00FFFFFFu;
        }
        dropSource_ = &transparentWhite_;
    }

    void PrepareCanvas(TBitmap& canvas) {
        // Painting over needs a canvas of the picture's size; anything else starts blank.
        if (canvas.Width() == W_ && canvas.Height() == H_) {
            DestBmp_ = std::move(canvas);
            return;
        }
        DestBmp_ = TBitmap(W_, H_);
        TCanvas(DestBmp_).Clear(TranspBmp_ ? Colors::TransparentBlack : Colors::White);
    }

    // The run's progress through its drops as the formulas use it. A run of a single drop
    // (MaxLoop 0, possible in a preview of a huge picture) lays it as a first drop.
    int Scaled(int loop, int factor) const {
        return MaxLoop_ == 0 ? 0 : (loop * factor) / MaxLoop_;
    }

    TDrop PlaceDrop(int loop) {
        TDrop drop;
        const TScopedBitmapData src(*dropSource_);
        const TScopedBitmapData dst(std::as_const(DestBmp_));
        if (TranspBmp_) {
            do {
                drop.x = random_.Random(W_);
                drop.y = random_.Random(H_);
            } while (AlphaOf(src.GetPixel(drop.x, drop.y)) == 0);
        } else {
            // Later drops look, with up to 450 extra draws, for a spot where the canvas is still
            // far from the picture; the tolerance falls from 55 to 15.
            const int thr = 55 - Scaled(loop, 40);
            int i = 50;
            drop.x = random_.Random(W_);
            drop.y = random_.Random(H_);
            for (;;) {
                const TAlphaColor c = dst.GetPixel(drop.x, drop.y);
                const TAlphaColor s = src.GetPixel(drop.x, drop.y);
                if (std::abs(RedOf(c) - RedOf(s)) > thr &&
                    std::abs(GreenOf(c) - GreenOf(s)) > thr &&
                    std::abs(BlueOf(c) - BlueOf(s)) > thr)
                    break;
                if (i >= Scaled(loop, 500))
                    break;
                drop.x = random_.Random(W_);
                drop.y = random_.Random(H_);
                ++i;
            }
        }
        const TAlphaColor centre = src.GetPixel(drop.x, drop.y);
        drop.r = RedOf(centre);
        drop.g = GreenOf(centre);
        drop.b = BlueOf(centre);
        drop.a = AlphaOf(centre);
        return drop;
    }

    // Each ray walks out while its budget lasts: every step costs the colour distance from the
    // drop's centre in the picture, less a third of how far the canvas still is from it; a step
    // across an edge (too different for this stage of the run) cuts the budget to 43 %.
    void GrowRays(TDrop& drop, int loop) {
        const TScopedBitmapData src(*dropSource_);
        const TScopedBitmapData dst(std::as_const(DestBmp_));
        drop.minx = W_;
        drop.miny = H_;
        drop.MaxX = 0;
        drop.MaxY = 0;
        const double tolerance =
            35 + (MaxLoop_ == 0 ? 100.0 : double((MaxLoop_ - loop) * 100) / MaxLoop_);
        drop.polygon.resize(rays_.size());
        for (std::size_t k = 0; k < rays_.size(); ++k) {
            const double c = rays_[k].x;
            const double s = rays_[k].y;
            int d = 1;
            int budget = P_[1];
            while (budget >= 0) {
                const int px = drop.x + int(std::floor(c * d));
                const int py = drop.y + int(std::floor(s * d));
                if (px < 0 || px >= W_ || py < 0 || py >= H_)
                    break;
                drop.minx = std::min(drop.minx, px);
                drop.miny = std::min(drop.miny, py);
                drop.MaxX = std::max(drop.MaxX, px);
                drop.MaxY = std::max(drop.MaxY, py);
                const TAlphaColor p = src.GetPixel(px, py);
                const int sd = std::abs(RedOf(p) - drop.r) + std::abs(GreenOf(p) - drop.g) +
                               std::abs(BlueOf(p) - drop.b) + std::abs(AlphaOf(p) - drop.a);
                if (sd >= tolerance)
                    budget = int(std::floor(budget * 0.43));
                const TAlphaColor q = dst.GetPixel(px, py);
                const int cd = std::abs(RedOf(q) - drop.r) + std::abs(GreenOf(q) - drop.g) +
                               std::abs(BlueOf(q) - drop.b);
                budget = budget - sd + cd / 3 - 3;
                ++d;
            }
            drop.polygon[k] = {float(drop.x + int(std::floor(c * d))),
                               float(drop.y + int(std::floor(s * d)))};
        }
    }

    // Ten passes of neighbour averaging in place (a vertex sees its already smoothed
    // predecessor), the last vertex kept. The very first pass of a run reads only the unsmoothed
    // outline.
    void Smooth(std::vector<TVertex>& v, bool firstDrop) {
        const std::size_t n = v.size();
        for (int pass = 0; pass < SmoothingPasses; ++pass) {
            const std::vector<TVertex> original =
                (firstDrop && pass == 0) ? v : std::vector<TVertex>();
            const std::vector<TVertex>& in = (firstDrop && pass == 0) ? original : v;
            const TVertex v0 = in[0], v1 = in[1];
            v[0] = {(v0.x + v1.x) / 2.0f, (v0.y + v1.y) / 2.0f};
            for (std::size_t k = 1; k + 1 < n; ++k) {
                const TVertex a = in[k - 1], b = in[k], c = in[k + 1];
                v[k] = {(a.x + b.x + c.x) / 3.0f, (a.y + b.y + c.y) / 3.0f};
            }
        }
    }

    // Returns the part of the canvas the drop may have changed.
    QRect DrawDrop(const TDrop& drop, int loop) {
        {
            TCanvas canvas(TempBmp_);
            if (canvas.BeginScene()) {
                QPolygonF polygon;
                polygon.reserve(qsizetype(drop.polygon.size()));
                for (const TVertex& v : drop.polygon)
                    polygon << QPointF(v.x, v.y);
                canvas.Fill.Color = MakeOpaqueColor(drop.r, drop.g, drop.b);
                const float opacity = MaxLoop_ == 0 ? 1.0f : float(1 - loop * 0.4 / MaxLoop_);
                canvas.FillPolygon(polygon, opacity);
                canvas.EndScene();
            }
        }
        if (std::abs(drop.MaxY - drop.miny) + std::abs(drop.MaxX - drop.minx) >=
            LargeDropHalfPerimeter)
            TextureAndFade(drop);
        if (drop.minx > drop.MaxX || drop.miny > drop.MaxY)
            return QRect();
        const QRect box = RectI(drop.minx, drop.miny, drop.MaxX + 1, drop.MaxY + 1);
        DestBmp_.CopyFromBitmap(TempBmp_, box, drop.minx, drop.miny);
        return box;
    }

    // Where the fill changed a pixel in all three channels, the paper's grain shifts the drop's
    // colour, and the paint fades into the canvas with the distance from the centre (up to 90 %).
    void TextureAndFade(const TDrop& drop) {
        TScopedBitmapData temp(TempBmp_, TMapAccess::ReadWrite);
        const TScopedBitmapData dest(std::as_const(DestBmp_));
        auto corner = [&](int cx, int cy) {
            return FloorSqrt((cy - drop.y) * (cy - drop.y) + (cx - drop.x) * (cx - drop.x));
        };
        const int fade =
            std::max(1, 2 * std::max({corner(drop.MaxX, drop.MaxY), corner(drop.MaxX, drop.miny),
                                      corner(drop.minx, drop.miny), corner(drop.minx, drop.MaxY)}));
        const int w = texture_.Width() - 1;
        const int h = texture_.Height() - 1;
        // The fade of every whole distance from the centre the box holds: at most fade / 2.
        fades_.resize(std::size_t(fade / 2 + 2));
        for (std::size_t d = 0; d < fades_.size(); ++d)
            fades_[d] = std::min(90, int(d) * 100 / fade);
        // The drop's colour on each level of paper, clamped once here rather than per pixel.
        for (int t = 0; t < 256; ++t) {
            const int s = shades_[std::size_t(t)];
            tinted_[std::size_t(t)] =
                MakeOpaqueColor(Clamp255(drop.r + s), Clamp255(drop.g + s), Clamp255(drop.b + s));
        }
        // Each pixel depends only on itself, so the box is walked row by row, the way the
        // pixels and the paper lie in memory, with the paper column stepped along.
        for (int q = drop.miny; q <= drop.MaxY; ++q) {
            const std::uint8_t* paper = texture_.Row(q % h);
            TAlphaColor* row = temp.GetScanline(q);
            const TAlphaColor* canvasRow = dest.GetScanline(q);
            const int dq2 = (q - drop.y) * (q - drop.y);
            int u = (drop.minx + drop.r) % w;
            for (int c = drop.minx; c <= drop.MaxX; ++c, u = (u + 1 == w ? 0 : u + 1)) {
                const TAlphaColor dp = canvasRow[c];
                if (SharesAChannel(row[c], dp))
                    continue;
                const int dc = c - drop.x;
                row[c] =
                    Faded(tinted_[paper[u]], dp, fades_[std::size_t(FloorSqrt(dq2 + dc * dc))]);
            }
        }
    }

    // Whether two colours agree in red, green or blue: some byte of their difference is zero.
    // The classic test for a zero byte, with alpha's byte set so that it never counts.
    static bool SharesAChannel(TAlphaColor a, TAlphaColor b) {
        const std::uint32_t x = (a ^ b) | 0xFF000000u;
        return ((x - 0x01010101u) & ~x & 0x80808080u) != 0;
    }

    // paint faded f % of the way into the canvas colour, channel by channel, truncated.
    static TAlphaColor Faded(TAlphaColor paint, TAlphaColor canvas, int f) {
        auto mix = [&](int p, int c) { return (f * c + (100 - f) * p) / 100; };
        return MakeOpaqueColor(mix(RedOf(paint), RedOf(canvas)),
                               mix(GreenOf(paint), GreenOf(canvas)),
                               mix(BlueOf(paint), BlueOf(canvas)));
    }

    // The pencil lines read only the source, so they are drawn on another core while the drops
    // are laid, which is serial work for one core. The picture is that of the lines drawn after
    // the drops: they draw from the generator state this thread has now (the drops draw from a
    // generator of their own). They report no progress while they run, and stop only when the
    // drops do: a cancel that comes once the drops are laid lets the run finish, as a pass after
    // the drops would. Returns how many numbers they drew.
    //
    // When passes may use one thread only (a batch sharing the cores among its pictures), the
    // lines wait for the drops and are drawn here, from the same state, leaving this thread's
    // generator as the drops left it: the same bytes either way.
    std::future<std::int64_t> DrawPencilLines() {
        const bool beside = ThreadsPerPass() > 1;
        return std::async(
            beside ? std::launch::async : std::launch::deferred,
            [this, seed = EffectRandom::RandomSeed(), budget = CurrentThreadBudget()] {
                const TThreadBudgetScope passes(budget);
                const std::uint32_t drops = EffectRandom::RandomSeed();
                EffectRandom::SetRandomSeed(seed);
                TRunContext lines;
                lines.Cancel = &stopLines_;
                const std::int64_t draws = SobelFilter(source_, lines_, PencilLineArguments, lines);
                EffectRandom::SetRandomSeed(drops);
                return draws;
            });
    }

    // The pencil lines darken the painting by P5; every pixel ends opaque.
    void Finish() {
        const int hw = (P_[4] * 100) / 255;
        const int kw = 100 - hw;
        TScopedBitmapData dest(DestBmp_, TMapAccess::ReadWrite);
        const TScopedBitmapData lines(std::as_const(lines_));
        if (!dest.IsMapped() || !lines.IsMapped())
            return;
        for (int y = 0; y < H_; ++y) {
            TAlphaColor* row = dest.GetScanline(y);
            const TAlphaColor* line = std::as_const(lines).GetScanline(y);
            for (int x = 0; x < W_; ++x) {
                auto darken = [&](int c, int e) { return (kw * c + hw * ((c * e) / 255)) / 100; };
                row[x] = MakeOpaqueColor(darken(RedOf(row[x]), RedOf(line[x])),
                                         darken(GreenOf(row[x]), GreenOf(line[x])),
                                         darken(BlueOf(row[x]), BlueOf(line[x])));
            }
        }
    }

    const TBitmap& source_;
    const TEffectParameters P_;
    const int MaxLoop_;
    const TTextureTable& texture_;
    const TRunContext& run_;
    int W_ = 0, H_ = 0;
    bool TranspBmp_ = false;
    bool anyVisible_ = false;
    const TBitmap* dropSource_ = nullptr; // the source, or transparentWhite_
    std::array<int, 256> shades_{};
    std::vector<int> fades_;                // of the drop being textured
    std::array<TAlphaColor, 256> tinted_{}; // of the drop being textured, by paper level
    TBitmap transparentWhite_, DestBmp_, TempBmp_;
    TBitmap lines_;                      // the pencil lines, drawn beside the drops
    std::atomic<bool> stopLines_{false}; // raised when the drops are cancelled
    std::vector<TVertex> rays_;          // (cos, sin) of each ray's direction, as singles
    EffectRandom::TLocalGenerator random_;
};

} // namespace

int DropVertexCount(int P3) {
    return std::clamp(P3, 4, MaxVertices);
}

int PreviewMaxLoop(int MaxLoop, int pictureArea, int previewArea) {
    const int ratio = previewArea > 0 ? pictureArea / previewArea : 0;
    return ratio > 2 ? (MaxLoop * 2) / ratio : MaxLoop;
}

bool Painting1Kernel(const TBitmap& source, TBitmap& canvas, const TEffectParameters& P,
                     int MaxLoop, const TTextureTable& texture, const TRunContext& run,
                     std::int64_t* pencilLineDraws) {
    if (source.IsEmpty())
        return true;
    TDropPainter painter(source, canvas, P, MaxLoop, texture, run);
    return painter.Run(canvas, pencilLineDraws);
}

TEffectParameters Painting1Parameters(const TSliderValues& p) {
    return {Floor(p[0] * 100 + 100), Floor(p[1] * 5) + 5, Floor(p[2] * 2) + 4, Floor(p[3]) / 3,
            Floor(p[4])};
}

namespace {

// Paints source onto canvas. The pencil lines count as a pass of the user-interface thread,
// so the outcome hands their numbers back for its generator to move on by (the frame's
// AdvancesGenerator): later Pencil Sketch 2 strokes draw from where the lines left it.
TRunOutcome Paint(const TBitmap& source, TBitmap& canvas, const TEffectParameters& P, int MaxLoop,
                  const TRepository& repository, const TRunContext& run) {
    TRunOutcome outcome;
    outcome.Finished =
        Painting1Kernel(source, canvas, P, MaxLoop, repository.PaperTable(), run, &outcome.Draws);
    outcome.Picture = std::move(canvas);
    return outcome;
}

} // namespace

void Painting1Preview(TEffectHost& host, const TEffectParameters& P) {
    TEffectView& view = host.View();
    const TBitmap& picture = view.SourcePicture();
    const int MaxLoop =
        PreviewMaxLoop(P[0], picture.Width() * picture.Height(),
                       view.PreviewBitmap().Width() * view.PreviewBitmap().Height());
    host.RefreshPreviewSquare();
    // What the preview reads of the window is taken here, before its worker starts.
    auto source = std::make_shared<TBitmap>();
    source->Assign(view.PreviewBitmap());
    const TRepository& repository = host.Repository();
    host.StartPreviewWorker([source, P, MaxLoop, &repository](const TRunContext& run) {
        TBitmap canvas;
        return Paint(*source, canvas, P, MaxLoop, repository, run);
    });
}

TRunOutcome Painting1FullRun(const TFullRunInput& input) {
    return Paint(input.Source, input.Canvas, input.T, input.T[0], input.Repository, input.Run);
}

} // namespace pictomill
