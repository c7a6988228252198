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

#include "painting1.h"

#include <QPolygonF>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "effect_random.h"
#include "filters.h"
#include "pencil_sketch2.h"
#include "preview_square.h"
#include "raster/canvas.h"
#include "raster/rect.h"

namespace pictomill {

namespace {

constexpr TEffectParameters PencilLineArguments = {10, 300, 512, 0, 12};
constexpr int MaxVertices = 360;
constexpr int SmoothingPasses = 10;
constexpr int ProgressDrops = 50;
constexpr int LargeDropHalfPerimeter = 50; // smaller drops get neither texture nor fade

int Clamp255(int v) {
    return std::clamp(v, 0, 255);
}
int FloorSqrt(int v) {
    return int(std::floor(std::sqrt(double(v))));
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
                 const TTextureTable& texture, const TPainting1Hooks& hooks)
        : source_(source)
        , P_(P)
        , MaxLoop_(MaxLoop)
        , texture_(texture)
        , hooks_(hooks) {
        PrepareSource();
        PrepareCanvas(canvas);
        TempBmp_.Assign(DestBmp_);
        random_.Reseed(EffectRandom::DefaultSeed);
        const int n = DropVertexCount(P_[2]);
        for (int k = 0; k < n; ++k) {
            const double theta = (6.2832 / n) * k;
            rays_.push_back({float(std::cos(theta)), float(std::sin(theta))});
        }
    }

    bool Run(TBitmap& canvas) {
        // A source with no visible pixel has nowhere to centre a drop: it gets pencil lines only.
        const int drops = (TranspBmp_ && !anyVisible_) ? 0 : MaxLoop_ + 1;
        for (int loop = 0; loop < drops; ++loop) {
            TDrop drop = PlaceDrop(loop);
            GrowRays(drop, loop);
            if (rays_.size() >= 10)
                Smooth(drop.polygon, loop == 0);
            DrawDrop(drop, loop);
            if ((loop + 1) % ProgressDrops == 0 && hooks_.Progress)
                hooks_.Progress(DestBmp_, loop, MaxLoop_);
            if (hooks_.Cancel && hooks_.Cancel->load()) {
                canvas = std::move(DestBmp_);
                return false;
            }
        }
        Finish();
        canvas = std::move(DestBmp_);
        return true;
    }

private:
    // The drop loop reads fully transparent pixels as transparent white; the pencil lines read
    // the source as it came.
    void PrepareSource() {
        W_ = source_.Width();
        H_ = source_.Height();
        dropSource_.Assign(source_);
        TBitmapData data;
        if (!dropSource_.Map(TMapAccess::ReadWrite, data))
            return;
        for (int y = 0; y < H_; ++y) {
            TAlphaColor* row = data.GetScanline(y);
            for (int x = 0; x < W_; ++x) {
                if (AlphaOf(row[x]) == 0) {
                    row[x] = 0x00FFFFFFu;
                    TranspBmp_ = true;
                } else {
                    anyVisible_ = true;
                }
            }
        }
        dropSource_.Unmap(data);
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
        TBitmapData src, dst;
        dropSource_.Map(TMapAccess::Read, src);
        DestBmp_.Map(TMapAccess::Read, dst);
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
        DestBmp_.Unmap(dst);
        dropSource_.Unmap(src);
        return drop;
    }

    // Each ray walks out while its budget lasts: every step costs the colour distance from the
    // drop's centre in the picture, less a third of how far the canvas still is from it; a step
    // across an edge (too different for this stage of the run) cuts the budget to 43 %.
    void GrowRays(TDrop& drop, int loop) {
        TBitmapData src, dst;
        dropSource_.Map(TMapAccess::Read, src);
        DestBmp_.Map(TMapAccess::Read, dst);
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
        DestBmp_.Unmap(dst);
        dropSource_.Unmap(src);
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

    void DrawDrop(const TDrop& drop, int loop) {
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
        if (drop.minx <= drop.MaxX && drop.miny <= drop.MaxY)
            DestBmp_.CopyFromBitmap(TempBmp_,
                                    RectI(drop.minx, drop.miny, drop.MaxX + 1, drop.MaxY + 1),
                                    drop.minx, drop.miny);
    }

    // Where the fill changed a pixel in all three channels, the paper's grain shifts the drop's
    // colour, and the paint fades into the canvas with the distance from the centre (up to 90 %).
    void TextureAndFade(const TDrop& drop) {
        TBitmapData temp, dest;
        TempBmp_.Map(TMapAccess::ReadWrite, temp);
        DestBmp_.Map(TMapAccess::Read, dest);
        auto corner = [&](int cx, int cy) {
            return FloorSqrt((cy - drop.y) * (cy - drop.y) + (cx - drop.x) * (cx - drop.x));
        };
        const int fade =
            std::max(1, 2 * std::max({corner(drop.MaxX, drop.MaxY), corner(drop.MaxX, drop.miny),
                                      corner(drop.minx, drop.miny), corner(drop.minx, drop.MaxY)}));
        const int w = texture_.Width() - 1;
        const int h = texture_.Height() - 1;
        // Each pixel depends only on itself, so the box is walked row by row, the way the
        // pixels and the paper lie in memory.
        for (int q = drop.miny; q <= drop.MaxY; ++q) {
            for (int c = drop.minx; c <= drop.MaxX; ++c) {
                const TAlphaColor tp = temp.GetPixel(c, q);
                const TAlphaColor dp = dest.GetPixel(c, q);
                if (RedOf(tp) == RedOf(dp) || GreenOf(tp) == GreenOf(dp) ||
                    BlueOf(tp) == BlueOf(dp))
                    continue;
                const int t = texture_.At((c + drop.r) % w, q % h);
                const int s = (P_[3] * (texture_.Mean() - t)) / 255;
                const int f = std::clamp(
                    (FloorSqrt((q - drop.y) * (q - drop.y) + (c - drop.x) * (c - drop.x)) * 100) /
                        fade,
                    0, 90);
                auto mix = [&](int paint, int canvasChannel) {
                    return (f * canvasChannel + (100 - f) * Clamp255(paint + s)) / 100;
                };
                temp.SetPixel(c, q,
                              MakeOpaqueColor(mix(drop.r, RedOf(dp)), mix(drop.g, GreenOf(dp)),
                                              mix(drop.b, BlueOf(dp))));
            }
        }
        DestBmp_.Unmap(dest);
        TempBmp_.Unmap(temp);
    }

    // Pencil lines of the source darken the painting by P5; every pixel ends opaque.
    void Finish() {
        if (hooks_.PencilLines)
            hooks_.PencilLines(source_, TempBmp_);
        else
            SobelFilterKernel(source_, TempBmp_, PencilLineArguments, TRunContext());
        const int hw = (P_[4] * 100) / 255;
        const int kw = 100 - hw;
        TBitmapData dest, lines;
        if (!DestBmp_.Map(TMapAccess::ReadWrite, dest) || !TempBmp_.Map(TMapAccess::Read, lines))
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
        TempBmp_.Unmap(lines);
        DestBmp_.Unmap(dest);
    }

    const TBitmap& source_;
    const TEffectParameters P_;
    const int MaxLoop_;
    const TTextureTable& texture_;
    const TPainting1Hooks& hooks_;
    int W_ = 0, H_ = 0;
    bool TranspBmp_ = false;
    bool anyVisible_ = false;
    TBitmap dropSource_, DestBmp_, TempBmp_;
    std::vector<TVertex> rays_; // (cos, sin) of each ray's direction, as singles
    EffectRandom::TLocalGenerator random_;
};

} // namespace

void TFilters::ProcessWatercolor1(bool Preview) {
    const TRunContext run = StartRun(Preview);
    if (!Preview)
        view_.SetProgressLabel(true, QStringLiteral("0%"));
    Watercolor(run);
}

void TFilters::Watercolor(const TRunContext& run) {
    // What the first hand-overs of the run would fetch (parameters, the source, the canvas to
    // paint over) is taken here, on the user-interface thread, before the worker starts.
    const TEffectParameters P = EffectParameters(EffectId::Painting1, view_.SliderValues());
    auto source = std::make_shared<TBitmap>();
    auto canvas = std::make_shared<TBitmap>();
    int MaxLoop = P[0];
    if (run.Preview) {
        const TBitmap& picture = view_.SourcePicture();
        MaxLoop = PreviewMaxLoop(MaxLoop, picture.Width() * picture.Height(),
                                 view_.PreviewBitmap().Width() * view_.PreviewBitmap().Height());
        RefreshPreviewSquare();
        source->Assign(view_.PreviewBitmap());
    } else {
        source->Assign(view_.SourcePicture());
        if (!view_.StartFromBlankCanvas())
            canvas->Assign(view_.ResultPicture());
    }

    const bool preview = run.Preview;
    StartWorker(preview ? TWorker::Preview : TWorker::FullRun, [=, this] {
        TPainting1Hooks hooks;
        hooks.Cancel = preview ? nullptr : &Cancel;
        hooks.Progress = [&](const TBitmap& painting, int loop, int maxLoop) {
            Synchronize([&] {
                if (preview) {
                    view_.PreviewBitmap().Assign(painting);
                    view_.RepaintPreview();
                    return;
                }
                if ((loop + 1) % 500 == 0) {
                    view_.ResultPicture().Assign(painting);
                    view_.RepaintResult();
                }
                ReportProgress(loop, maxLoop);
            });
        };
        hooks.PencilLines = [&](const TBitmap& picture, TBitmap& lines) {
            SobelFilter(picture, lines, PencilLineArguments, run);
        };
        const bool finished =
            Painting1Kernel(*source, *canvas, P, MaxLoop, repository_.PaperTable(), hooks);
        Synchronize([&] {
            ReportProgress(101, 100);
            if (preview) {
                view_.PreviewBitmap() = std::move(*canvas);
                view_.RepaintPreview();
                return;
            }
            view_.ResultPicture() = std::move(*canvas);
            view_.RepaintResult();
            if (finished)
                view_.PushHistory(view_.SourcePicture(), view_.ResultPicture());
            else
                Cancel = false; // the run has answered Escape itself
        });
    });
}

int DropVertexCount(int P3) {
    return std::clamp(P3, 4, MaxVertices);
}

int PreviewMaxLoop(int MaxLoop, int pictureArea, int previewArea) {
    const int ratio = previewArea > 0 ? pictureArea / previewArea : 0;
    return ratio > 2 ? (MaxLoop * 2) / ratio : MaxLoop;
}

bool Painting1Kernel(const TBitmap& source, TBitmap& canvas, const TEffectParameters& P,
                     int MaxLoop, const TTextureTable& texture, const TPainting1Hooks& hooks) {
    if (source.IsEmpty())
        return true;
    TDropPainter painter(source, canvas, P, MaxLoop, texture, hooks);
    return painter.Run(canvas);
}

} // namespace pictomill
