// Cartoon: the picture is flattened into regions of even colour whose borders stay where the
// photograph's edges are, its brightness is stepped into a few soft bands of shading, and the
// borders are inked with outlines from a difference of Gaussians, dark only on the dark side of
// an edge, so each line is one clean stroke.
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

#include "cartoon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "raster/numeric.h"
#include "raster/parallel_rows.h"
#include "style_planes.h"
#include "stylised_run.h"

namespace pictomill {

namespace {

constexpr int Iterations = 3;
constexpr int MaxDifference = 3 * 255;

// The picture over white as red, green, blue floats 0..1, pixel after pixel.
struct TColourPlane {
    int Width = 0, Height = 0;
    std::vector<float> Values;
    float* Row(int y) { return Values.data() + std::size_t(y) * Width * 3; }
    const float* Row(int y) const { return Values.data() + std::size_t(y) * Width * 3; }
};

TColourPlane ColoursOf(const TBitmapData& src, int W, int H) {
    TColourPlane plane{W, H, std::vector<float>(std::size_t(W) * H * 3)};
    ForRowsInParallel(0, H, W, [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            const TAlphaColor* in = src.GetScanline(y);
            float* out = plane.Row(y);
            for (int x = 0; x < W; ++x) {
                const int white = 255 - AlphaOf(in[x]);
                out[3 * x] = float(RedOf(in[x]) + white) / 255.0f;
                out[3 * x + 1] = float(GreenOf(in[x]) + white) / 255.0f;
                out[3 * x + 2] = float(BlueOf(in[x]) + white) / 255.0f;
            }
        }
    });
    return plane;
}

int Difference(TAlphaColor a, TAlphaColor b) {
    return std::abs(RedOf(a) - RedOf(b)) + std::abs(GreenOf(a) - GreenOf(b)) +
           std::abs(BlueOf(a) - BlueOf(b));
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

void FilterRows(TColourPlane& image, const TBitmapData& src, const TWeights& w) {
    const int W = image.Width;
    ForRowsInParallel(0, image.Height, W, [&](int from, int to) {
        std::vector<float> step(std::size_t(std::max(W - 1, 0)));
        for (int y = from; y < to; ++y) {
            const TAlphaColor* in = src.GetScanline(y);
            for (int x = 0; x + 1 < W; ++x)
                step[std::size_t(x)] = w[std::size_t(Difference(in[x], in[x + 1]))];
            float* row = image.Row(y);
            for (int x = 1; x < W; ++x)
                for (int c = 0; c < 3; ++c)
                    row[3 * x + c] +=
                        step[std::size_t(x - 1)] * (row[3 * x - 3 + c] - row[3 * x + c]);
            for (int x = W - 2; x >= 0; --x)
                for (int c = 0; c < 3; ++c)
                    row[3 * x + c] += step[std::size_t(x)] * (row[3 * x + 3 + c] - row[3 * x + c]);
        }
    });
}

// Columns x0..x1-1, a row at a time so that memory is read in order.
void FilterColumns(TColourPlane& image, const TBitmapData& src, const TWeights& w, int x0, int x1) {
    const int H = image.Height;
    const int n = x1 - x0;
    std::vector<float> step(static_cast<std::size_t>(n));
    auto steps = [&](int y) { // between rows y and y + 1
        const TAlphaColor* a = src.GetScanline(y) + x0;
        const TAlphaColor* b = src.GetScanline(y + 1) + x0;
        for (int i = 0; i < n; ++i)
            step[std::size_t(i)] = w[std::size_t(Difference(a[i], b[i]))];
    };
    for (int y = 1; y < H; ++y) {
        steps(y - 1);
        const float* above = image.Row(y - 1) + 3 * x0;
        float* row = image.Row(y) + 3 * x0;
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 3; ++c)
                row[3 * i + c] += step[std::size_t(i)] * (above[3 * i + c] - row[3 * i + c]);
    }
    for (int y = H - 2; y >= 0; --y) {
        steps(y);
        const float* below = image.Row(y + 1) + 3 * x0;
        float* row = image.Row(y) + 3 * x0;
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 3; ++c)
                row[3 * i + c] += step[std::size_t(i)] * (below[3 * i + c] - row[3 * i + c]);
    }
}

float Luma(const float* rgb) {
    return 0.299f * rgb[0] + 0.587f * rgb[1] + 0.114f * rgb[2];
}

} // namespace

bool CartoonKernel(const TBitmap& source, TBitmap& dest, const TEffectParameters& T, double scale,
                   const TRepository&, const TRunContext& run) {
    const int W = source.Width(), H = source.Height();
    dest.SetSize(W, H);
    if (source.IsEmpty())
        return true;
    const int total = 2 * Iterations + 2;
    const TScopedBitmapData src(source);

    // Flat regions.
    TColourPlane image = ColoursOf(src, W, H);
    const double spatial = (8.0 + T[0] / 6.0) * scale;
    const double range = 0.12 + T[0] / 900.0;
    for (int i = 0; i < Iterations; ++i) {
        const TWeights weights = PassWeights(i, spatial, range);
        FilterRows(image, src, weights);
        run.ReportProgress(2 * i + 1, total);
        if (run.CancelRequested())
            return false;
        ForRowsInParallel(0, W, H,
                          [&](int from, int to) { FilterColumns(image, src, weights, from, to); });
        run.ReportProgress(2 * i + 2, total);
        if (run.CancelRequested())
            return false;
    }

    // Outlines: a narrow blur of the flattened brightness against a wider one, inked where the
    // narrow one falls below the wider, on the dark side of each edge.
    TFloatPlane narrow(W, H);
    ForRowsInParallel(0, H, W, [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            const float* rgb = image.Row(y);
            float* out = narrow.Row(y);
            for (int x = 0; x < W; ++x)
                out[x] = Luma(rgb + 3 * x);
        }
    });
    TFloatPlane wide = narrow;
    const double lineSigma = 0.8 * scale;
    GaussianBlur(narrow, lineSigma);
    GaussianBlur(wide, 1.6 * lineSigma);
    run.ReportProgress(total - 1, total);
    if (run.CancelRequested())
        return false;

    const float tau = 0.995f - float(T[2]) / 255.0f * 0.025f;
    const float inkSharpness = 40.0f + float(T[1]) * 1.2f;
    const float inkStrength = std::min(1.0f, float(T[1]) / 128.0f);
    const int levels = 2 + T[3] * 10 / 255;
    const float bin = 1.0f / float(levels - 1);
    const float softness = 3.0f / bin;
    const float saturation = float(T[4]) / 128.0f;
    TScopedBitmapData out(dest, TMapAccess::Write);
    ForRowsInParallel(0, H, W, [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            const TAlphaColor* in = src.GetScanline(y);
            const float* rgb = image.Row(y);
            const float* n = narrow.Row(y);
            const float* w = wide.Row(y);
            TAlphaColor* row = out.GetScanline(y);
            for (int x = 0; x < W; ++x) {
                const int alpha = AlphaOf(in[x]);
                if (alpha == 0) {
                    row[x] = Colors::TransparentBlack;
                    continue;
                }
                const float* c = rgb + 3 * x;
                const float Y = Luma(c);
                // Soft steps: flat inside a band, a quick smooth rise between bands.
                const float nearest = std::round(Y / bin) * bin;
                const float stepped = nearest + bin / 2 * std::tanh(softness * (Y - nearest));
                const float dog = n[x] - tau * w[x];
                const float ink = dog > 0 ? 1.0f : 1.0f + std::tanh(inkSharpness * dog);
                const float line = 1.0f - inkStrength * (1.0f - ink);
                auto channel = [&](float v) {
                    const float coloured = stepped + saturation * (v - Y);
                    return int(std::clamp(coloured * line, 0.0f, 1.0f) * float(alpha) + 0.5f);
                };
                row[x] = MakeArgbColor(alpha, channel(c[0]), channel(c[1]), channel(c[2]));
            }
        }
    });
    run.ReportProgress(total, total);
    return true;
}

TEffectParameters CartoonParameters(const TSliderValues& p) {
    return {Floor(p[0]), Floor(p[1]), Floor(p[2]), Floor(p[3]), Floor(p[4])};
}

void CartoonPreview(TEffectHost& host, const TEffectParameters& T) {
    StylisedPreview(host, T, &CartoonKernel);
}

void CartoonFullRun(TEffectHost& host, const TEffectParameters& T) {
    StylisedFullRun(host, T, &CartoonKernel);
}

} // namespace pictomill
