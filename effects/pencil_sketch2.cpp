// SPDX-License-Identifier: Apache-2.0
// Pencil Sketch 2: the picture becomes short straight pencil strokes on white paper. Where the
// picture has a clear edge a stroke is drawn along it; everywhere else a hatching stroke whose
// direction follows the local grey level and whose darkness grows as the picture darkens. The
// grey drawing is then tinted with the picture's own colours.
//
// How the parameters feel:
//   T1 "Edge threshold"   gradient strength above which a pixel draws an edge stroke.
//   T2 "Edge intensity"   above 150 edge strokes grow longer and darker, below they fade.
//   T3 "Darken/Lighten"   (slider x 1.5) higher lightens the hatching; from 400 none is drawn.
//   T4 "Color intensity"  how much of the picture's colour tints the drawing (0 grey, 255 full).
//   T5 "Stroke length"    (slider div 3) length of the edge strokes.
//
// The generator is not reseeded: two runs differ where hatching strokes fall, and only there.

#include "effects/pencil_sketch2.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "effects/direction_table.h"
#include "effects/host/effect_host.h"
#include "effects/host/effect_random.h"
#include "raster/numeric.h"
#include "raster/parallel_rows.h"

namespace pictomill {

namespace {

// Hatching directions are whole radians r + c div 8, 0..33. Their steps are tabled up to this
// many; with T3 >= 0 a hatching stroke never goes past step 12.
constexpr int HatchAngles = 34;
constexpr int TabledHatchSteps = 64;

struct THatchSteps {
    std::int16_t dx[HatchAngles][TabledHatchSteps];
    std::int16_t dy[HatchAngles][TabledHatchSteps];
};

const THatchSteps& HatchSteps() {
    static const THatchSteps steps = [] {
        THatchSteps s{};
        for (int phi = 0; phi < HatchAngles; ++phi)
            for (int k = 0; k < TabledHatchSteps; ++k) {
                s.dx[phi][k] = std::int16_t(std::floor(k * std::cos(double(phi))));
                s.dy[phi][k] = std::int16_t(std::floor(k * std::sin(double(phi))));
            }
        return s;
    }();
    return steps;
}

// The drawing while strokes are laid: one grey byte a pixel, since the paper starts white and
// every stroke lowers red, green and blue alike. Darkening saturates at 0; the last row and
// column are never touched.
class TPaper {
public:
    TPaper(int width, int height)
        : width_(width)
        , height_(height)
        , grey_(std::size_t(width) * height, 255) {}

    void Darken(int x, int y, int s) {
        if (unsigned(x) >= unsigned(width_ - 1) || unsigned(y) >= unsigned(height_ - 1))
            return;
        std::uint8_t& g = grey_[std::size_t(y) * width_ + x];
        g = std::uint8_t(std::max(0, g - s));
    }
    int Grey(int x, int y) const { return grey_[std::size_t(y) * width_ + x]; }

private:
    int width_, height_;
    std::vector<std::uint8_t> grey_;
};

// g(p) = (30 R + 59 G + 11 B) div 100 for every pixel, row by row.
std::vector<std::uint8_t> GreyLevels(const TBitmap& source) {
    std::vector<std::uint8_t> grey(std::size_t(source.Width()) * source.Height());
    const TScopedBitmapData data(source);
    if (!data.IsMapped())
        return grey;
    for (int y = 0; y < source.Height(); ++y) {
        const TAlphaColor* row = data.GetScanline(y);
        std::uint8_t* out = grey.data() + std::size_t(y) * source.Width();
        for (int x = 0; x < source.Width(); ++x)
            out[x] = std::uint8_t(
                (30 * RedOf(row[x]) + 59 * GreenOf(row[x]) + 11 * BlueOf(row[x])) / 100);
    }
    return grey;
}

void EdgeStroke(TPaper& paper, int x, int y, int gx, int gy, int N, int T2, int T5) {
    const TDirectionTable& table = DirectionTable();
    const int i = TDirectionTable::Index(gx, gy);
    const double c = table.Cos[std::size_t(i)];
    const double s0 = table.Sin[std::size_t(i)];
    const int K = ((N / 4) * T5) / 50;
    const int first = (N * T5) / 100 - (150 - T2) / 4;
    for (int k = 0; k <= K; ++k) {
        const int s = first - k;
        if (s <= 0)
            break;
        const int dx = int(std::floor(k * c));
        const int dy = int(std::floor(k * s0));
        paper.Darken(x - dx, y - dy, s);
        paper.Darken(x + dx, y + dy, s);
    }
}

void HatchStroke(TPaper& paper, int x, int y, int c, int r, int T3) {
    const THatchSteps& steps = HatchSteps();
    const int O = std::max(0, 400 - T3 - int(std::floor(1.5 * c)));
    const int phi = r + c / 8;
    for (int k = 0; k <= O / 4; ++k) {
        const int s = O / 8 - 4 * k;
        if (s <= 0)
            break;
        int dx, dy;
        if (k < TabledHatchSteps) {
            dx = steps.dx[phi][k];
            dy = steps.dy[phi][k];
        } else {
            dx = int(std::floor(k * std::cos(double(phi))));
            dy = int(std::floor(k * std::sin(double(phi))));
        }
        paper.Darken(x - dx, y - dy, s);
        paper.Darken(x + dx, y + dy, s);
    }
}

// Each channel: a screen of the source over the drawing, mixed with the drawing by T4 / 256.
void ColourBlend(const TBitmap& source, const TPaper& paper, TBitmap& dest, int T4) {
    const TScopedBitmapData src(source);
    TScopedBitmapData dst(dest, TMapAccess::Write);
    if (!src.IsMapped() || !dst.IsMapped())
        return;
    for (int y = 0; y < dest.Height(); ++y) {
        const TAlphaColor* in = src.GetScanline(y);
        TAlphaColor* out = dst.GetScanline(y);
        for (int x = 0; x < dest.Width(); ++x) {
            const int d = paper.Grey(x, y);
            auto blend = [&](int s) {
                const int m = 256 - ((255 - s) * (255 - d)) / 256;
                return (T4 * m + (255 - T4) * d) / 256;
            };
            out[x] =
                MakeOpaqueColor(blend(RedOf(in[x])), blend(GreenOf(in[x])), blend(BlueOf(in[x])));
        }
    }
}

} // namespace

namespace {

// Hatching pixels hold 1 + their direction draw, Random(3); edge pixels 0.
constexpr std::uint8_t EdgePixel = 0;

// The Sobel gradient at (x, y), each component clamped to -255..255.
struct TGradient {
    int gx, gy, N;
    bool Edge(int T1) const { return N >= T1 && std::abs(std::abs(gx) - std::abs(gy)) >= 2; }
};

TGradient GradientAt(const std::vector<std::uint8_t>& grey, int W, int x, int y) {
    auto g = [&](int px, int py) { return int(grey[std::size_t(py) * W + px]); };
    const int left = g(x - 1, y - 1) + 2 * g(x - 1, y) + g(x - 1, y + 1);
    const int right = g(x + 1, y - 1) + 2 * g(x + 1, y) + g(x + 1, y + 1);
    const int top = g(x - 1, y - 1) + 2 * g(x, y - 1) + g(x + 1, y - 1);
    const int bottom = g(x - 1, y + 1) + 2 * g(x, y + 1) + g(x + 1, y + 1);
    const int gx = std::clamp((left - right) / 4, -255, 255);
    const int gy = std::clamp((top - bottom) / 4, -255, 255);
    return {gx, gy, (std::abs(gx) + std::abs(gy)) / 2};
}

// How far from its pixel a stroke can darken, in rows, with a row to spare: an edge stroke runs
// to step K = (N div 4) x T5 div 50 with N <= 255; a hatching stroke stops before its strength
// O div 8 - 4k runs out, O <= 400 - T3.
int StrokeReach(int T3, int T5) {
    const int edge = ((255 / 4) * std::max(T5, 0)) / 50;
    const int hatching = std::max(0, 400 - T3) / 32;
    return std::max(edge, hatching) + 2;
}

} // namespace

// Every stroke only lowers the paper, saturating at 0, and a sum of lowerings saturates the
// same in any order. So the paper does not depend on the order the strokes are laid in: only
// the generator's draws do. The kernel classifies the pixels (rows on every core), makes the
// draws in order (a thin pass), and lays the strokes of bands of rows far enough apart that
// their strokes cannot meet on every core, the bands between them after.
std::int64_t SobelFilterKernel(const TBitmap& source, TBitmap& dest, const TEffectParameters& T,
                               const TRunContext& run) {
    const int T1 = T[0], T2 = T[1], T3 = T[2], T4 = T[3], T5 = T[4];
    const int W = source.Width();
    const int H = source.Height();
    dest.SetSize(W, H);
    const std::vector<std::uint8_t> grey = GreyLevels(source);
    TPaper paper(W, H);
    if (W < 3 || H < 3) {
        ColourBlend(source, paper, dest, T4);
        return 0;
    }

    std::vector<std::uint8_t> hatch(std::size_t(W) * H, EdgePixel);
    ForRowsInParallel(1, H - 1, W, [&](int first, int end) {
        for (int y = first; y < end; ++y)
            for (int x = 1; x <= W - 2; ++x)
                if (!GradientAt(grey, W, x, y).Edge(T1))
                    hatch[std::size_t(y) * W + x] = 1;
    });

    EffectRandom::TLocalGenerator random;
    std::int64_t draws = 0;
    for (int y = 1; y <= H - 2; ++y) {
        if (run.CancelRequested())
            return draws;
        std::uint8_t* row = &hatch[std::size_t(y) * W];
        for (int x = 1; x <= W - 2; ++x)
            if (row[x] != EdgePixel) {
                row[x] = std::uint8_t(1 + random.Random(3));
                ++draws;
            }
        // The draws are the serial part of the run, so its progress is theirs.
        if (y % 150 == 0)
            run.ReportProgress(y * 100 / H, 100);
    }

    auto layRows = [&](int first, int end) {
        for (int y = first; y < end; ++y)
            for (int x = 1; x <= W - 2; ++x) {
                const std::uint8_t h = hatch[std::size_t(y) * W + x];
                if (h == EdgePixel) {
                    const TGradient d = GradientAt(grey, W, x, y);
                    EdgeStroke(paper, x, y, d.gx, d.gy, d.N, T2, T5);
                } else {
                    HatchStroke(paper, x, y, grey[std::size_t(y) * W + x], h - 1, T3);
                }
            }
    };
    // Bands twice the reach apart never darken the same pixel.
    const int band = 2 * StrokeReach(T3, T5);
    const int bands = (H - 2 + band - 1) / band;
    for (int parity = 0; parity < 2; ++parity) {
        ForRowsInParallel(0, (bands + 1 - parity) / 2, std::int64_t(band) * W,
                          [&](int firstBand, int endBand) {
                              for (int b = 2 * firstBand + parity;
                                   b < 2 * endBand + parity && !run.CancelRequested(); b += 2)
                                  layRows(1 + b * band, std::min(H - 1, 1 + (b + 1) * band));
                          });
    }
    if (run.CancelRequested())
        return draws;
    ColourBlend(source, paper, dest, T4);
    return draws;
}

std::int64_t SobelFilter(const TBitmap& SourceBmp, TBitmap& DestBmp, const TEffectParameters& T,
                         const TRunContext& run) {
    run.ReportStage(0, 100);
    const std::int64_t draws = SobelFilterKernel(SourceBmp, DestBmp, T, run);
    run.ReportStage(101, 100);
    return draws;
}

TEffectParameters PencilSketch2Parameters(const TSliderValues& p) {
    return {Floor(p[0]), Floor(p[1]), Floor(p[2] * 1.5), Floor(p[3]), Floor(p[4]) / 3};
}

void PencilSketch2Preview(TEffectHost& host, const TEffectParameters& T) {
    host.RefreshPreviewSquare();
    TEffectView& view = host.View();
    TBitmap SourceBmp;
    SourceBmp.Assign(view.PreviewBitmap());
    TBitmap DestBmp(SourceBmp.Width(), SourceBmp.Height());
    SobelFilter(SourceBmp, DestBmp, T, host.PreviewContext());
    view.PreviewBitmap() = std::move(DestBmp);
}

TRunOutcome PencilSketch2FullRun(const TFullRunInput& input) {
    TBitmap DestBmp(input.Source.Width(), input.Source.Height());
    SobelFilterKernel(input.Source, DestBmp, input.T, input.Run);
    return TRunOutcome::Done(std::move(DestBmp));
}

} // namespace pictomill
