// SPDX-License-Identifier: Apache-2.0
// Pencil Sketch 3: a graphite drawing in two layers, as an illustrator builds one. The stroke
// layer draws long straight pencil lines along the picture's edges: every edge pixel votes for
// the one of eight directions its edge runs in, and each vote is spread along a line of that
// direction, pressed hardest at the edge and lifting off at both ends, so strokes run past
// corners and lap over each other as drawn lines do. The tone
// layer shades the picture's brightness with our pencil texture, laid diagonally and crossed by
// a second layer in the darks; the texture shows more the darker the tone, the way graphite
// builds up. Both sit on the paper's grain, which catches graphite on its peaks.
//
// How the parameters feel:
//   T1 "Stroke length"     from short nervous lines to long strokes overshooting the edges.
//   T2 "Edge intensity"    how dark the strokes are; 0 leaves the shading alone.
//   T3 "Darken/Lighten"    the shading's overall value: low darker, high lighter.
//   T4 "Texture"           how strongly the pencil texture shows in the shading; 0 is smooth.
//   T5 "Color intensity"   how much of the photograph's colour tints the graphite; 0 is grey.

#include "effects/pencil_sketch3.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "raster/parallel_rows.h"
#include "effects/style_planes.h"

namespace pictomill {

namespace {

constexpr int Directions = 8;
constexpr float Pi = std::numbers::pi_v<float>;

// atan2 within 0.0015 radians, for the edge directions of a whole picture.
float FastAtan2(float y, float x) {
    const float ax = std::abs(x), ay = std::abs(y);
    const float big = std::max(ax, ay);
    if (big == 0.0f)
        return 0.0f;
    const float a = std::min(ax, ay) / big;
    const float s = a * a;
    float r = ((-0.0464964749f * s + 0.15931422f) * s - 0.327622764f) * s * a + a;
    if (ay > ax)
        r = Pi / 2 - r;
    if (x < 0)
        r = Pi - r;
    return y < 0 ? -r : r;
}

// The edge field: how strong the edge at each pixel is (0 where there is none) and the
// direction it runs in, as a byte: 0..255 for 0..180 degrees.
struct TEdgeField {
    TFloatPlane Strength;
    std::vector<std::uint8_t> Direction;
};

// The edges of the picture's tone (at working resolution, `scale` its own style scale).
TEdgeField FindEdges(const TFloatPlane& tone, double scale) {
    TFloatPlane fine = tone;
    GaussianBlur(fine, 0.5 * scale);
    TFloatPlane coarse = fine;
    GaussianBlur(coarse, 1.6 * scale);
    const int W = fine.Width, H = fine.Height;
    TEdgeField edges{TFloatPlane(W, H), std::vector<std::uint8_t>(std::size_t(W) * H)};
    // Gradients are per pixel; the scale makes an edge blurred over more pixels as strong.
    const float gain = float(scale) * 0.5f;
    // Below this a gradient is the grain of the photograph, not an edge.
    constexpr float Noise = 0.018f;
    ForRowsInParallel(0, H, W, [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            const int up = std::max(y - 1, 0), down = std::min(y + 1, H - 1);
            float* strength = edges.Strength.Row(y);
            std::uint8_t* direction = edges.Direction.data() + std::size_t(y) * W;
            for (int x = 0; x < W; ++x) {
                const int left = std::max(x - 1, 0), right = std::min(x + 1, W - 1);
                const float gx = (fine.At(right, y) - fine.At(left, y)) * gain;
                const float gy = (fine.At(x, down) - fine.At(x, up)) * gain;
                strength[x] = std::max(0.0f, std::sqrt(gx * gx + gy * gy) - Noise);
                const float cx = coarse.At(right, y) - coarse.At(left, y);
                const float cy = coarse.At(x, down) - coarse.At(x, up);
                // The edge runs across its gradient.
                float along = FastAtan2(cy, cx) + Pi / 2;
                if (along < 0)
                    along += Pi;
                direction[x] = std::uint8_t(int(along * (256.0f / Pi)) & 255);
            }
        }
    });
    // Thinned to the ridge of each edge, so a soft photograph still gets a crisp line: a pixel
    // weaker than either neighbour across its edge keeps only a trace of its strength.
    TFloatPlane thin(W, H);
    ForRowsInParallel(0, H, W, [&](int from, int to) {
        for (int y = from; y < to; ++y)
            for (int x = 0; x < W; ++x) {
                const float e = edges.Strength.At(x, y);
                if (e <= 0)
                    continue;
                // Across the edge is a quarter turn from along it: the nearest of the four
                // neighbour directions 0, 45, 90 and 135 degrees.
                const int q = ((edges.Direction[std::size_t(y) * W + x] + 64 + 32) >> 6) & 3;
                static constexpr int Qx[4] = {1, 1, 0, -1};
                static constexpr int Qy[4] = {0, 1, 1, 1};
                const int ax = std::clamp(x + Qx[q], 0, W - 1),
                          ay = std::clamp(y + Qy[q], 0, H - 1);
                const int bx = std::clamp(x - Qx[q], 0, W - 1),
                          by = std::clamp(y - Qy[q], 0, H - 1);
                const bool ridge = e >= edges.Strength.At(ax, ay) && e >= edges.Strength.At(bx, by);
                thin.Row(y)[x] = ridge ? e : 0.2f * e;
            }
    });
    edges.Strength = std::move(thin);
    return edges;
}

// How much of a pixel's edge votes for direction i: its direction byte lies between two of the
// eight directions and is shared between them.
float Vote(std::uint8_t direction, int i) {
    const int bin = direction >> 5;
    const float f = float(direction & 31) * (1.0f / 32.0f);
    if (bin == i)
        return 1.0f - f;
    if (((bin + 1) & (Directions - 1)) == i)
        return f;
    return 0.0f;
}

// The half width of each of the two boxes that make a stroke's tent of half length `half`.
int TentBox(int half) {
    return std::max(1, half / 2);
}

// Spreads the votes for direction i along lines of that direction, half length n pixels, into
// strokes. The lines of one direction are digital lines that share no pixel, so each line is
// summed on its own (a running window over its pixels) and the lines are shared among threads.
void SpreadDirection(const TEdgeField& edges, int i, int n, TFloatPlane& strokes) {
    const int W = strokes.Width, H = strokes.Height;
    const double angle = i * std::numbers::pi / Directions;
    const double c = std::cos(angle), s = std::sin(angle);
    const bool alongRows = std::abs(c) >= std::abs(s) - 1e-9;
    // Along rows: line k holds the pixels (x, k + shift[x]); along columns: (k + shift[y], y).
    const int steps = alongRows ? W : H;
    const int across = alongRows ? H : W;
    const double slope = alongRows ? s / c : c / s;
    const int half = std::max(1, int(std::lround(n * (alongRows ? std::abs(c) : std::abs(s)))));
    std::vector<int> shift(static_cast<std::size_t>(steps));
    for (int k = 0; k < steps; ++k)
        shift[std::size_t(k)] = int(std::floor(k * slope + 0.5));
    const auto [low, high] = std::minmax_element(shift.begin(), shift.end());
    const int first = -*high, end = across - *low;
    // The steps at which line `line` is inside the picture: shift is monotonic, so they are
    // one run, found by bisection.
    const bool rising = shift.back() >= shift.front();
    auto inside = [&](int line) {
        auto below = [&](int k) { return line + shift[std::size_t(k)] < 0; };
        auto above = [&](int k) { return line + shift[std::size_t(k)] >= across; };
        auto bisect = [&](auto&& before) { // first k for which before(k) is false
            int lo = 0, hi = steps;
            while (lo < hi) {
                const int mid = (lo + hi) / 2;
                if (before(mid))
                    lo = mid + 1;
                else
                    hi = mid;
            }
            return lo;
        };
        return rising ? std::pair{bisect(below), bisect([&](int k) { return !above(k); })}
                      : std::pair{bisect(above), bisect([&](int k) { return !below(k); })};
    };
    // The line is a tent, two boxes of half the length one after the other: a stroke is
    // pressed hardest over its edge and lifts off towards both ends, as a pencil does, where
    // one box would end every overshoot in a blunt dash.
    const int box = TentBox(half);
    const float weight = 1.0f / float(2 * box + 1);
    ForRowsInParallel(first, end, steps, [&](int from, int to) {
        std::vector<float> sums(static_cast<std::size_t>(steps) + 1);
        std::vector<float> once(static_cast<std::size_t>(steps));
        // Sums of the votes at k0..k1-1 in windows of half width `box`: the running sums in
        // `sums` are taken first, then the windows, which `once` holds or which are added to
        // the strokes.
        auto window = [&](int k, int k0, int k1) {
            return sums[std::size_t(std::min(k + box, k1 - 1)) + 1] -
                   sums[std::size_t(std::max(k - box, k0))];
        };
        for (int line = from; line < to; ++line) {
            const auto [k0, k1] = inside(line);
            if (k0 >= k1)
                continue;
            sums[std::size_t(k0)] = 0;
            for (int k = k0; k < k1; ++k) {
                const int a = line + shift[std::size_t(k)];
                const int x = alongRows ? k : a, y = alongRows ? a : k;
                const float e = edges.Strength.At(x, y);
                const float v = e > 0 ? e * Vote(edges.Direction[std::size_t(y) * W + x], i) : 0;
                sums[std::size_t(k) + 1] = sums[std::size_t(k)] + v;
            }
            for (int k = k0; k < k1; ++k)
                once[std::size_t(k)] = window(k, k0, k1);
            for (int k = k0; k < k1; ++k)
                sums[std::size_t(k) + 1] = sums[std::size_t(k)] + once[std::size_t(k)];
            for (int k = k0; k < k1; ++k) {
                const int a = line + shift[std::size_t(k)];
                const int x = alongRows ? k : a, y = alongRows ? a : k;
                strokes.Row(y)[x] += window(k, k0, k1) * weight;
            }
        }
    });
}

// The pencil texture as relative grain: each texel over its column's mean, so a column of any
// tone becomes the same kind of grain around 1. Taken from the middle tones, where the texture's
// strokes are drawn apart. The tile is kept mirrored both ways, so it repeats without a seam,
// with its first row and column again after its last: a sample then needs no wrapping but one
// of its position.
class TGrain {
public:
    explicit TGrain(const TBitmap& texture)
        : height_(2 * texture.Height())
        , texels_(std::size_t(Width + 1) * std::size_t(height_ + 1)) {
        const int rows = texture.Height();
        std::vector<float> grain(std::size_t(Columns) * rows);
        const TScopedBitmapData data(texture);
        for (int c = 0; c < Columns; ++c) {
            double sum = 0;
            for (int y = 0; y < rows; ++y)
                sum += GreenOf(data.GetPixel(FirstColumn + c, y));
            const double mean = std::max(1.0, sum / rows);
            for (int y = 0; y < rows; ++y)
                grain[std::size_t(y) * Columns + c] =
                    float(GreenOf(data.GetPixel(FirstColumn + c, y)) / mean);
        }
        auto mirror = [](int k, int size) { return k < size ? k : 2 * size - 1 - k; };
        for (int v = 0; v <= height_; ++v)
            for (int u = 0; u <= Width; ++u)
                texels_[std::size_t(v) * (Width + 1) + u] =
                    grain[std::size_t(mirror(v % height_, rows)) * Columns +
                          mirror(u % Width, Columns)];
    }

    // Bilinear at texture position (u, v), the tile repeated.
    float Sample(float u, float v) const {
        const float fu = std::floor(u), fv = std::floor(v);
        const float du = u - fu, dv = v - fv;
        const int u0 = int(fu) & (Width - 1);
        int v0 = int(fv) % height_;
        if (v0 < 0)
            v0 += height_;
        const float* r0 = &texels_[std::size_t(v0) * (Width + 1)];
        const float* r1 = r0 + (Width + 1);
        const float top = r0[u0] + du * (r0[u0 + 1] - r0[u0]);
        const float bottom = r1[u0] + du * (r1[u0 + 1] - r1[u0]);
        return top + dv * (bottom - top);
    }

private:
    static constexpr int FirstColumn = 96;
    static constexpr int Columns = 256;
    static constexpr int Width = 2 * Columns; // a power of two: a column wraps by a mask

    int height_;
    std::vector<float> texels_; // (Width + 1) x (height_ + 1), row by row
};

// Graphite over a tone: for tone J (0..1) and relative grain R, J x R^beta with beta growing
// as the tone darkens (ln J / ln of the texture's own middle tone), so light tones keep a faint
// grain and dark ones are built of strokes. Tabled for 256 tones and 256 grains (R 0..2).
class TShadingTable {
public:
    explicit TShadingTable(float strength) {
        constexpr float TextureTone = 0.55f;
        for (int j = 0; j < 256; ++j) {
            const float J = std::max(j / 255.0f, 0.02f);
            const float beta = strength * std::log(J) / std::log(TextureTone);
            for (int r = 0; r < 256; ++r) {
                const float R = std::max(r / 128.0f, 0.01f);
                table_[std::size_t(j) * 256 + r] = std::clamp(J * std::pow(R, beta), 0.0f, 1.0f);
            }
        }
    }
    float At(float J, float R) const {
        const int j = std::clamp(int(J * 255.0f + 0.5f), 0, 255);
        const int r = std::clamp(int(R * 128.0f + 0.5f), 0, 255);
        return table_[std::size_t(j) * 256 + r];
    }

private:
    std::array<float, 256 * 256> table_{};
};

} // namespace

bool PencilSketch3Kernel(const TBitmap& source, TBitmap& dest, const TEffectParameters& T,
                         double scale, const TRepository& repository, const TRunContext& run) {
    const int W = source.Width(), H = source.Height();
    dest.SetSize(W, H);
    if (source.IsEmpty())
        return true;
    const int total = Directions + 3;
    run.ReportProgress(0, total);

    // The form is measured and the strokes laid out at working resolution.
    const int step = WorkingStep(scale);
    const double ws = scale / step;
    TFloatPlane tone = ToneOf(source, step);
    TFloatPlane strokes(tone.Width, tone.Height);
    {
        const TEdgeField edges = FindEdges(tone, ws);
        run.ReportProgress(1, total);
        const int half = std::max(2, int(std::lround((3.0 + T[0] / 10.0) * ws)));
        for (int i = 0; i < Directions; ++i) {
            if (run.CancelRequested())
                return false;
            SpreadDirection(edges, i, half, strokes);
            run.ReportProgress(2 + i, total);
        }
        // A long straight edge sums to its strength times a box's width; the slider sets how
        // dark that is drawn.
        const float darkness = float(T[1]) / 128.0f * 18.0f / float(2 * TentBox(half) + 1);
        for (float& v : strokes.Pixels)
            v = std::pow(std::min(1.0f, v * darkness), 1.3f); // faint strokes fainter still
    }
    if (run.CancelRequested())
        return false;
    run.ReportProgress(total - 1, total);

    // The tone layer, the strokes over it, both on the paper, at full resolution.
    const TGrain grain(repository.PencilTexture());
    const TShadingTable shading(float(T[3]) / 128.0f * 0.6f);
    const TTextureTable& paper = repository.PaperTable();
    // The drawing's tone (0..1), at working resolution: the photograph's tone mapped to
    // graphite (paper white above its highlights, the darkest graphite a quarter of the way to
    // white, lightened or darkened by T3), times how much darker each place is than its
    // surroundings, which keeps small dark details (fur, lashes) crisp on light paper as a
    // draughtsman keeps them.
    {
        std::array<float, 1025> curve{};
        const float gamma = std::exp2(float(T[2] - 128) / 96.0f) * 1.7f;
        for (int i = 0; i <= 1024; ++i) {
            const float L = std::clamp((float(i) / 1024.0f - 0.03f) / 0.85f, 0.0f, 1.0f);
            curve[std::size_t(i)] = 1.0f - 0.72f * std::pow(1.0f - L, gamma);
        }
        TFloatPlane surroundings = tone;
        GaussianBlur(surroundings, 8.0 * ws);
        GaussianBlur(tone, 0.6 * ws);
        for (std::size_t i = 0; i < tone.Pixels.size(); ++i) {
            const float L = tone.Pixels[i];
            // Offset, so that the noise of dark places is not mistaken for detail.
            const float local = std::min(1.0f, (L + 0.08f) / (surroundings.Pixels[i] + 0.08f));
            const float broad = curve[std::size_t(std::clamp(int(L * 1024.0f), 0, 1024))];
            tone.Pixels[i] = std::pow(broad, 0.75f) * local * local;
        }
    }
    const float colour = float(T[4]) / 255.0f;
    // The texture is drawn a little coarser on big pictures, hatched at two angles.
    const float texel = float(std::max(1.0, std::sqrt(scale)));
    const float c1 = std::cos(-0.61f) / texel, s1 = std::sin(-0.61f) / texel;
    const float c2 = std::cos(0.79f) / texel, s2 = std::sin(0.79f) / texel;
    const int paperStep = std::max(1, int(std::lround(std::sqrt(scale))));
    const TScopedBitmapData src(source);
    TScopedBitmapData out(dest, TMapAccess::Write);
    ForRowsInParallel(0, H, W, [&](int from, int to) {
        std::vector<float> L(static_cast<std::size_t>(W)), S(static_cast<std::size_t>(W));
        for (int y = from; y < to; ++y) {
            UpsampleRow(tone, step, y, W, L.data());
            UpsampleRow(strokes, step, y, W, S.data());
            const TAlphaColor* in = src.GetScanline(y);
            TAlphaColor* row = out.GetScanline(y);
            const std::uint8_t* paperRow = paper.Row((y / paperStep) % paper.Height());
            for (int x = 0; x < W; ++x) {
                const int alpha = AlphaOf(in[x]);
                if (alpha == 0) {
                    row[x] = Colors::TransparentBlack;
                    continue;
                }
                const float J = std::clamp(L[std::size_t(x)], 0.0f, 1.0f);
                const float fx = float(x), fy = float(y);
                // The texture's strokes drawn twice as long as it has them.
                const float R1 = grain.Sample((fx * c1 + fy * s1) * 0.5f, fy * c1 - fx * s1);
                const float R2 = grain.Sample((fx * c2 + fy * s2) * 0.5f, fy * c2 - fx * s2);
                const float cross = std::clamp((0.6f - J) / 0.3f, 0.0f, 1.0f);
                const float R = R1 * (1.0f + cross * (R2 - 1.0f));
                float value = shading.At(J, R) * (1.0f - S[std::size_t(x)]);
                // Graphite catches on the paper's peaks and skips its hollows.
                const float tooth =
                    float(paperRow[(x / paperStep) % paper.Width()] - paper.Mean()) / 60.0f;
                const float dark = (1.0f - value) * (1.0f + 0.12f * tooth);
                value = std::clamp((1.0f - dark) * (0.985f + 0.015f * tooth), 0.0f, 1.0f);
                // Colour: the graphite's value with the photograph's chroma around it.
                const int white = 255 - alpha;
                const float r = float(RedOf(in[x]) + white) / 255.0f;
                const float g = float(GreenOf(in[x]) + white) / 255.0f;
                const float b = float(BlueOf(in[x]) + white) / 255.0f;
                const float luma = 0.299f * r + 0.587f * g + 0.114f * b;
                auto channel = [&](float c) {
                    const float v = value + colour * (c - luma) * (0.35f + 0.65f * value);
                    return int(std::clamp(v, 0.0f, 1.0f) * float(alpha) + 0.5f);
                };
                row[x] = MakeArgbColor(alpha, channel(r), channel(g), channel(b));
            }
        }
    });
    run.ReportProgress(total, total);
    return true;
}

} // namespace pictomill
