// SPDX-License-Identifier: Apache-2.0
// Cartoon: the picture is flattened into regions of even colour whose borders stay where the
// photograph's edges are, its brightness is stepped into a few soft bands of shading, and the
// borders are inked with outlines from a difference of Gaussians, dark only on the dark side of
// an edge, so each line is one clean stroke. The bands span the picture's own range of
// brightness, so a soft photograph is stepped as clearly as a crisp one.
//
// The flattening is an edge-aware recursive filter: along each row and each column, a pixel
// takes on its neighbour's colour by a weight that falls with the colour difference between
// them in the photograph, forwards and backwards, three times with shrinking reach. It costs the
// same for any reach, so big pictures flatten as broadly as small ones.
//
// How the parameters feel:
//   T1 "Level of abstraction"  how far colours spread into flat regions.
//   T2 "Edge intensity"        how dark and bold the outlines are; 0 draws none.
//   T3 "Edge threshold"        low: only the strongest edges are inked; high: fine detail too.
//   T4 "Shading levels"        from 2 bands of light and shadow to 12.
//   T5 "Color intensity"       from grey through the photograph's colour to poster colours.

#include "effects/cartoon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "effects/style_planes.h"
#include "raster/parallel_rows.h"

namespace pictomill {

namespace {

constexpr int Iterations = 3;
constexpr int MaxDifference = 3 * 255;

// The colour difference between two pixels of the picture (three floats 0..1 each), as the
// sum of the channel differences in 0..765.
std::uint16_t Difference(const float* a, const float* b) {
    const float d = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
    return std::uint16_t(std::min(MaxDifference, int(d * 255.0f + 0.5f)));
}

// The picture's colour differences to the right (Across) and downwards (Down) of each pixel,
// taken once before the flattening, which follows the photograph's edges, not its own.
struct TDifferences {
    std::vector<std::uint16_t> Across, Down;
};

TDifferences DifferencesOf(const TColourPlane& image) {
    const int W = image.Width, H = image.Height;
    TDifferences d{std::vector<std::uint16_t>(std::size_t(W) * H),
                   std::vector<std::uint16_t>(std::size_t(W) * H)};
    ForRowsInParallel(0, H, W, [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            const float* row = image.Row(y);
            const float* below = image.Row(std::min(y + 1, H - 1));
            for (int x = 0; x < W; ++x) {
                d.Across[std::size_t(y) * W + x] =
                    x + 1 < W ? Difference(row + 3 * x, row + 3 * x + 3) : 0;
                d.Down[std::size_t(y) * W + x] = Difference(row + 3 * x, below + 3 * x);
            }
        }
    });
    return d;
}

// The weight a pixel gives its neighbour in one pass, by their colour difference in the
// photograph (the sum of three channel differences, 0..765).
using TWeights = std::array<float, MaxDifference + 1>;

TWeights PassWeights(int iteration, double spatial, double range) {
    // The reach of pass i shrinks so that the three passes together reach `spatial`.
    const double sigma = spatial * std::sqrt(3.0) * std::exp2(Iterations - iteration - 1) /
                         std::sqrt(std::exp2(2 * Iterations) - 1.0);
    const double a = std::exp(-std::sqrt(2.0) / sigma);
    TWeights weights{};
    for (int d = 0; d <= MaxDifference; ++d)
        weights[std::size_t(d)] = float(std::pow(a, 1.0 + spatial / range * (d / 255.0)));
    return weights;
}

void FilterRows(TColourPlane& image, const TDifferences& d, const TWeights& w) {
    const int W = image.Width;
    ForRowsInParallel(0, image.Height, W, [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            const std::uint16_t* across = &d.Across[std::size_t(y) * W];
            float* row = image.Row(y);
            for (int x = 1; x < W; ++x) {
                const float k = w[across[x - 1]];
                for (int c = 0; c < 3; ++c)
                    row[3 * x + c] += k * (row[3 * x - 3 + c] - row[3 * x + c]);
            }
            for (int x = W - 2; x >= 0; --x) {
                const float k = w[across[x]];
                for (int c = 0; c < 3; ++c)
                    row[3 * x + c] += k * (row[3 * x + 3 + c] - row[3 * x + c]);
            }
        }
    });
}

// Columns x0..x1-1, a row at a time so that memory is read in order.
void FilterColumns(TColourPlane& image, const TDifferences& d, const TWeights& w, int x0, int x1) {
    const int W = image.Width, H = image.Height;
    for (int y = 1; y < H; ++y) {
        const std::uint16_t* down = &d.Down[std::size_t(y - 1) * W];
        const float* above = image.Row(y - 1);
        float* row = image.Row(y);
        for (int x = x0; x < x1; ++x) {
            const float k = w[down[x]];
            for (int c = 0; c < 3; ++c)
                row[3 * x + c] += k * (above[3 * x + c] - row[3 * x + c]);
        }
    }
    for (int y = H - 2; y >= 0; --y) {
        const std::uint16_t* down = &d.Down[std::size_t(y) * W];
        const float* below = image.Row(y + 1);
        float* row = image.Row(y);
        for (int x = x0; x < x1; ++x) {
            const float k = w[down[x]];
            for (int c = 0; c < 3; ++c)
                row[3 * x + c] += k * (below[3 * x + c] - row[3 * x + c]);
        }
    }
}

float Luma(const float* rgb) {
    return 0.299f * rgb[0] + 0.587f * rgb[1] + 0.114f * rgb[2];
}

// The brightness the shading bands are cut from: the flattened picture's own range, its 2nd to
// its 98th percentile of luma, so a soft or hazy photograph is stepped into as many bands as a
// crisp one instead of falling into one or two (a photograph that spans most of black to white
// keeps even bands over all of it). The bands are then laid over a range widened a
// quarter of the way towards black and white, as a cartoon's tones are bolder than a
// photograph's; a range is never narrower than a few levels, so a flat picture keeps its colour.
struct TToneRange {
    float Low, High;           // cut from
    float ShownLow, ShownHigh; // laid over
};

TToneRange ToneRangeOf(const TColourPlane& image) {
    constexpr int Bins = 1024;
    std::vector<std::int64_t> histogram(Bins, 0);
    const std::size_t n = std::size_t(image.Width) * image.Height;
    for (std::size_t i = 0; i < n; ++i) {
        const float Y = Luma(image.Values.data() + 3 * i);
        ++histogram[std::size_t(std::clamp(int(Y * Bins), 0, Bins - 1))];
    }
    auto percentile = [&](double share) {
        const auto wanted = std::int64_t(share * double(n));
        std::int64_t seen = 0;
        for (int b = 0; b < Bins; ++b) {
            seen += histogram[std::size_t(b)];
            if (seen > wanted)
                return (float(b) + 0.5f) / Bins;
        }
        return 1.0f;
    };
    float low = percentile(0.02), high = percentile(0.98);
    // A photograph that already spans most of the range keeps the even bands of black to
    // white, which suit it; only narrower ones are stepped over their own range.
    const float crisp = std::clamp((high - low - 0.3f) / 0.4f, 0.0f, 1.0f);
    low *= 1.0f - crisp;
    high += crisp * (1.0f - high);
    constexpr float Narrowest = 0.08f;
    if (high - low < Narrowest) {
        const float middle = (low + high) / 2;
        low = middle - Narrowest / 2;
        high = middle + Narrowest / 2;
    }
    return {low, high, low - 0.25f * std::max(0.0f, low - 0.04f),
            high + 0.25f * std::max(0.0f, 0.96f - high)};
}

} // namespace

bool CartoonKernel(const TBitmap& source, TBitmap& dest, const TEffectParameters& T, double scale,
                   const TRepository&, const TRunContext& run) {
    const int W = source.Width(), H = source.Height();
    dest.SetSize(W, H);
    if (source.IsEmpty())
        return true;
    const int total = 2 * Iterations + 2;

    // Flat regions, at working resolution.
    const int step = WorkingStep(scale);
    const double ws = scale / step;
    TColourPlane image = ColoursOf(source, step);
    const int w = image.Width, h = image.Height;
    {
        const TDifferences differences = DifferencesOf(image);
        const double spatial = (6.0 + T[0] / 6.0) * ws;
        const double range = 0.1 + T[0] / 1000.0;
        for (int i = 0; i < Iterations; ++i) {
            const TWeights weights = PassWeights(i, spatial, range);
            FilterRows(image, differences, weights);
            run.ReportProgress(2 * i + 1, total);
            if (run.CancelRequested())
                return false;
            ForRowsInParallel(0, w, h, [&](int from, int to) {
                FilterColumns(image, differences, weights, from, to);
            });
            run.ReportProgress(2 * i + 2, total);
            if (run.CancelRequested())
                return false;
        }
    }

    // Outlines: a narrow blur of the flattened brightness against a wider one, inked where the
    // narrow one falls below the wider, on the dark side of each edge.
    TFloatPlane ink(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ink.Row(y)[x] = Luma(image.Row(y) + 3 * x);
    {
        TFloatPlane wide = ink;
        const double lineSigma = 0.7 * ws;
        GaussianBlur(ink, lineSigma);
        GaussianBlur(wide, 1.6 * lineSigma);
        const float tau = 0.995f - float(T[2]) / 255.0f * 0.03f;
        const float sharpness = 60.0f + float(T[1]) * 1.5f;
        const float strength = std::min(1.0f, float(T[1]) / 128.0f);
        for (std::size_t i = 0; i < ink.Pixels.size(); ++i) {
            const float dog = ink.Pixels[i] - tau * wide.Pixels[i];
            const float line = dog > 0 ? 1.0f : 1.0f + std::tanh(sharpness * dog);
            ink.Pixels[i] = 1.0f - strength * (1.0f - line);
        }
    }
    run.ReportProgress(total - 1, total);
    if (run.CancelRequested())
        return false;

    // Soft steps of brightness over the picture's own range and the colour around them, still
    // at working resolution.
    const TToneRange range = ToneRangeOf(image);
    const int levels = 2 + T[3] * 10 / 255;
    const float bin = 1.0f / float(levels - 1);
    const float softness = 8.0f / bin;
    const float saturation = float(T[4]) / 128.0f;
    std::array<TFloatPlane, 3> paint{TFloatPlane(w, h), TFloatPlane(w, h), TFloatPlane(w, h)};
    ForRowsInParallel(0, h, w, [&](int from, int to) {
        for (int y = from; y < to; ++y)
            for (int x = 0; x < w; ++x) {
                const float* c = image.Row(y) + 3 * x;
                const float Y = Luma(c);
                const float t = std::clamp((Y - range.Low) / (range.High - range.Low), 0.0f, 1.0f);
                const float nearest = std::round(t / bin) * bin;
                const float stepped =
                    range.ShownLow + (range.ShownHigh - range.ShownLow) *
                                         (nearest + bin / 2 * std::tanh(softness * (t - nearest)));
                for (int k = 0; k < 3; ++k)
                    paint[std::size_t(k)].Row(y)[x] = stepped + saturation * (c[k] - Y);
            }
    });
    image = TColourPlane();

    const TScopedBitmapData src(source);
    TScopedBitmapData out(dest, TMapAccess::Write);
    ForRowsInParallel(0, H, W, [&](int from, int to) {
        std::vector<float> rows(static_cast<std::size_t>(W) * 4);
        float* r = rows.data();
        float* g = r + W;
        float* b = g + W;
        float* line = b + W;
        for (int y = from; y < to; ++y) {
            UpsampleRow(paint[0], step, y, W, r);
            UpsampleRow(paint[1], step, y, W, g);
            UpsampleRow(paint[2], step, y, W, b);
            UpsampleRow(ink, step, y, W, line);
            const TAlphaColor* in = src.GetScanline(y);
            TAlphaColor* row = out.GetScanline(y);
            for (int x = 0; x < W; ++x) {
                const int alpha = AlphaOf(in[x]);
                auto channel = [&](float v) {
                    return int(std::clamp(v * line[x], 0.0f, 1.0f) * float(alpha) + 0.5f);
                };
                row[x] = alpha == 0
                             ? Colors::TransparentBlack
                             : MakeArgbColor(alpha, channel(r[x]), channel(g[x]), channel(b[x]));
            }
        }
    });
    run.ReportProgress(total, total);
    return true;
}

} // namespace pictomill
