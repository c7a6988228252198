// SPDX-License-Identifier: Apache-2.0
// Pencil Sketch 3: a graphite drawing in two layers, as an illustrator builds one. The stroke
// layer draws pencil lines along the picture's edges: each line follows the form's flow (the
// smoothed structure tensor), bending round an eye or a lip as a hand does, pressed hardest where
// the edge is clear, and it ends where its edge ends, so small bright or dark features get a
// contour rather than rays. The tone layer shades the picture's brightness with our pencil
// texture, laid diagonally and crossed by a second layer in the darks, read from a different
// place of the tile in every patch of the paper so that no pattern repeats; the texture shows
// more the darker the tone, the way graphite builds up. Both sit on the paper's grain, which
// catches graphite on its peaks.
//
// How the parameters feel:
//   T1 "Stroke length"     from short nervous lines to long smooth strokes along the edges.
//   T2 "Edge intensity"    how dark the strokes are; 0 leaves the shading alone.
//   T3 "Darken/Lighten"    the shading's overall value: low darker, high lighter.
//   T4 "Texture"           how strongly the pencil texture shows in the shading; 0 is smooth.
//   T5 "Color intensity"   how much of the photograph's colour tints the graphite; 0 is grey.

#include "effects/pencil_sketch3.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "effects/style_planes.h"
#include "raster/parallel_rows.h"

namespace pictomill {

namespace {

// The edge field at working resolution: how strong the edge at each pixel is (0 where there is
// none), thinned to its ridge and softened a little, and the unit direction the form runs in
// there (Tx, Ty), from the smoothed structure tensor, so it bends smoothly round eyes and lips
// and turns with them instead of snapping to a few fixed angles.
struct TEdgeField {
    TFloatPlane Ridge;               // thinned to a pixel's width
    std::vector<std::uint8_t> Crest; // 1 on the ridge itself, 0 beside it
    TFloatPlane Strength;            // the same softened, for paths along it to follow
    TFloatPlane Tx, Ty;
};

// The edges of the picture's tone (at working resolution, `scale` its own style scale).
TEdgeField FindEdges(const TFloatPlane& tone, double scale) {
    TFloatPlane fine = tone;
    GaussianBlur(fine, 0.5 * scale);
    const int W = fine.Width, H = fine.Height;
    TFloatPlane gx(W, H), gy(W, H), strength(W, H);
    // Gradients are per pixel; the scale makes an edge blurred over more pixels as strong.
    const float gain = float(scale) * 0.5f;
    // Below this a gradient is the grain of the photograph, not an edge.
    constexpr float Noise = 0.018f;
    ForRowsInParallel(0, H, W, [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            const int up = std::max(y - 1, 0), down = std::min(y + 1, H - 1);
            for (int x = 0; x < W; ++x) {
                const int left = std::max(x - 1, 0), right = std::min(x + 1, W - 1);
                const float dx = (fine.At(right, y) - fine.At(left, y)) * gain;
                const float dy = (fine.At(x, down) - fine.At(x, up)) * gain;
                gx.Row(y)[x] = dx;
                gy.Row(y)[x] = dy;
                strength.Row(y)[x] = std::max(0.0f, std::sqrt(dx * dx + dy * dy) - Noise);
            }
        }
    });
    // The structure tensor, smoothed so that the direction is the form's, not one pixel's.
    TFloatPlane e(W, H), f(W, H), g(W, H);
    for (std::size_t i = 0; i < e.Pixels.size(); ++i) {
        e.Pixels[i] = gx.Pixels[i] * gx.Pixels[i];
        f.Pixels[i] = gx.Pixels[i] * gy.Pixels[i];
        g.Pixels[i] = gy.Pixels[i] * gy.Pixels[i];
    }
    for (TFloatPlane* p : {&e, &f, &g})
        GaussianBlur(*p, 1.5 * scale);
    TEdgeField edges{TFloatPlane(W, H), std::vector<std::uint8_t>(std::size_t(W) * H),
                     TFloatPlane(), TFloatPlane(W, H), TFloatPlane(W, H)};
    ForRowsInParallel(0, H, W, [&](int from, int to) {
        for (int y = from; y < to; ++y)
            for (int x = 0; x < W; ++x) {
                const std::size_t i = std::size_t(y) * W + x;
                // The gradient's direction is the tensor's major axis; the form runs across it.
                const float across = 0.5f * std::atan2(2 * f.Pixels[i], e.Pixels[i] - g.Pixels[i]);
                edges.Tx.Pixels[i] = -std::sin(across);
                edges.Ty.Pixels[i] = std::cos(across);
            }
    });
    // Thinned to the ridge of each edge, so a soft photograph still gets a crisp line: a pixel
    // weaker than either neighbour across its edge keeps only a trace of its strength.
    ForRowsInParallel(0, H, W, [&](int from, int to) {
        for (int y = from; y < to; ++y)
            for (int x = 0; x < W; ++x) {
                const float s = strength.At(x, y);
                if (s <= 0)
                    continue;
                const std::size_t i = std::size_t(y) * W + x;
                // Across the edge, rounded to one of the eight neighbours.
                const int qx = int(std::lround(edges.Ty.Pixels[i] * 1.2f));
                const int qy = int(std::lround(-edges.Tx.Pixels[i] * 1.2f));
                const float a =
                    strength.At(std::clamp(x + qx, 0, W - 1), std::clamp(y + qy, 0, H - 1));
                const float b =
                    strength.At(std::clamp(x - qx, 0, W - 1), std::clamp(y - qy, 0, H - 1));
                const bool crest = s >= a && s >= b;
                edges.Ridge.Row(y)[x] = crest ? s : 0.2f * s;
                edges.Crest[i] = crest;
            }
    });
    // A line one pixel wide would be lost by a path that drifts half a pixel off it.
    edges.Strength = edges.Ridge;
    GaussianBlur(edges.Strength, 0.6 * scale);
    return edges;
}

// Below this the edge field is too faint to draw anything: the strokes skip such pixels.
constexpr float Faint = 1e-3f;

// The strokes: each pixel on an edge takes the mean of the edge's strength along the path
// through it that follows the form both ways, up to `half` pixels, weighted by a tent (a
// pencil pressed hardest in the middle of its stroke). Along a long edge that mean is the edge
// itself; a speck of a few pixels is diluted to a trace. The stroke is then gated by the edge's
// ridge under the pixel, so a line is crisp, lies only where its edge is and stops where the
// edge stops, instead of sticking out past small features.
TFloatPlane DrawStrokes(const TEdgeField& edges, float half, const TRunContext& run) {
    const int W = edges.Strength.Width, H = edges.Strength.Height;
    TFloatPlane strokes(W, H);
    // Steps of two pixels: the field is smooth along the form.
    const float step = 2.0f;
    const int steps = std::max(1, int(half / step));
    std::vector<float> tent(std::size_t(steps) + 1);
    float total = 0;
    for (int k = 0; k <= steps; ++k) {
        tent[std::size_t(k)] = 1.0f - float(k) / float(steps + 1);
        total += k == 0 ? tent[0] : 2 * tent[std::size_t(k)];
    }
    const auto direction = [&](float x, float y) {
        const int u = std::clamp(int(x + 0.5f), 0, W - 1), v = std::clamp(int(y + 0.5f), 0, H - 1);
        const std::size_t i = std::size_t(v) * W + u;
        return std::array<float, 2>{edges.Tx.Pixels[i], edges.Ty.Pixels[i]};
    };
    // Bilinear, for a point inside the plane.
    const auto strengthAt = [&](float x, float y) {
        const int u = std::min(int(x), W - 2 < 0 ? 0 : W - 2);
        const int v = std::min(int(y), H - 2 < 0 ? 0 : H - 2);
        const int u1 = std::min(u + 1, W - 1);
        const float fx = x - float(u), fy = y - float(v);
        const float* a = edges.Strength.Row(v);
        const float* b = edges.Strength.Row(std::min(v + 1, H - 1));
        const float top = a[u] + fx * (a[u1] - a[u]);
        return top + fy * (b[u] + fx * (b[u1] - b[u]) - top);
    };
    ForRowsInParallel(0, H, W * steps, [&](int from, int to) {
        for (int y = from; y < to && !run.CancelRequested(); ++y)
            for (int x = 0; x < W; ++x) {
                const float here = edges.Ridge.At(x, y);
                if (here < Faint)
                    continue;
                // Beside the ridge is only a trace of the line: it is drawn as the edge is
                // there, without following the form, which would cost as much as the line.
                if (!edges.Crest[std::size_t(y) * W + x]) {
                    strokes.Row(y)[x] = std::sqrt(edges.Strength.At(x, y) * here);
                    continue;
                }
                float sum = edges.Strength.At(x, y) * tent[0];
                const auto start = direction(float(x), float(y));
                for (const float sign : {1.0f, -1.0f}) {
                    float px = float(x), py = float(y);
                    float dx = sign * start[0], dy = sign * start[1];
                    for (int k = 1; k <= steps; ++k) {
                        px += dx * step;
                        py += dy * step;
                        if (px < 0 || py < 0 || px > float(W - 1) || py > float(H - 1))
                            break;
                        sum += tent[std::size_t(k)] * strengthAt(px, py);
                        // The direction has no sign: keep going the way the path went.
                        auto d = direction(px, py);
                        if (d[0] * dx + d[1] * dy < 0)
                            d = {-d[0], -d[1]};
                        dx = d[0];
                        dy = d[1];
                    }
                }
                strokes.Row(y)[x] = std::sqrt(sum / total * here);
            }
    });
    return strokes;
}

// The pencil texture as relative grain: each texel over its column's mean, so a column of any
// tone becomes the same kind of grain around 1. Taken from the middle tones, where the texture's
// strokes are drawn apart. The tile is kept mirrored both ways, so it wraps without a seam, with
// its first row and column again after its last: a sample then needs no wrapping but one of its
// position.
//
// A tile laid again and again shows as a pattern over a flat tone, so the texture plane is cut
// into cells, each reading the tile from its own place (a hash of the cell, so the same every
// run), and neighbouring cells are crossfaded at their borders with the contrast kept.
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
                texels_[std::size_t(v) * (Width + 1) + u] = std::uint16_t(
                    std::clamp(grain[std::size_t(mirror(v % height_, rows)) * Columns +
                                     mirror(u % Width, Columns)] *
                                       One +
                                   0.5f,
                               0.0f, 65535.0f));
    }

    // The grain at texture position (u, v) of layer `layer` (each layer its own cells).
    float At(float u, float v, std::uint32_t layer) const {
        const TBlend across = BlendOf(u / CellU), along = BlendOf(v / CellV);
        if (across.Count == 1 && along.Count == 1) { // inside a cell, as most pixels are
            const std::uint32_t h = Hash(across.Cell[0], along.Cell[0], layer);
            return Sample(u + float(h & 1023u), v + float((h >> 10) & 1023u));
        }
        float sum = 0, norm = 0;
        for (int i = 0; i < across.Count; ++i)
            for (int j = 0; j < along.Count; ++j) {
                const float w = across.Weight[i] * along.Weight[j];
                const std::uint32_t h = Hash(across.Cell[i], along.Cell[j], layer);
                const float ou = float(h & 1023u), ov = float((h >> 10) & 1023u);
                sum += w * (Sample(u + ou, v + ov) - 1.0f);
                norm += w * w;
            }
        // Two independent grains mixed half and half have 0.7 of the contrast of either:
        // divided by the root of the squared weights the mix keeps the contrast of one.
        return 1.0f + sum / std::sqrt(norm);
    }

private:
    static constexpr int FirstColumn = 96;
    static constexpr int Columns = 256;
    static constexpr int Width = 2 * Columns; // a power of two: a column wraps by a mask
    // Cells in texels: long along the texture's strokes (u), so few strokes are cut.
    static constexpr float CellU = 150.0f, CellV = 70.0f;
    // The share of a cell at each border that is crossfaded with its neighbour.
    static constexpr float Fade = 0.12f;

    // The cells that reach position t (in cells), one or two, and their weights.
    struct TBlend {
        int Count;
        int Cell[2];
        float Weight[2];
    };
    static TBlend BlendOf(float t) {
        const float floor = std::floor(t);
        const int cell = int(floor);
        const float f = t - floor;
        if (f >= Fade && f <= 1.0f - Fade)
            return {1, {cell, cell}, {1.0f, 0.0f}};
        // Across a border at f = 0 (or 1): the weight of the far cell rises from 0 to 1 over
        // the two fades, smoothly.
        const float s = f < Fade ? (f + Fade) / (2 * Fade) : (f - (1.0f - Fade)) / (2 * Fade);
        const float w = s * s * (3.0f - 2.0f * s);
        return f < Fade ? TBlend{2, {cell - 1, cell}, {1.0f - w, w}}
                        : TBlend{2, {cell, cell + 1}, {1.0f - w, w}};
    }

    static std::uint32_t Hash(int a, int b, std::uint32_t c) {
        std::uint32_t h =
            std::uint32_t(a) * 0x9E3779B1u ^ std::uint32_t(b) * 0x85EBCA77u ^ c * 0xC2B2AE3Du;
        h ^= h >> 15;
        h *= 0x2C1B3C6Du;
        h ^= h >> 12;
        h *= 0x297A2D39u;
        return h ^ (h >> 15);
    }

    // Bilinear at texture position (u, v), the tile repeated.
    float Sample(float u, float v) const {
        const float fu = std::floor(u), fv = std::floor(v);
        const float du = u - fu, dv = v - fv;
        const int u0 = int(fu) & (Width - 1);
        // v is at most a few thousand texels: a float floor wraps it faster than a division.
        const int v0 =
            std::clamp(int(fv - std::floor(fv * inverseHeight_) * float(height_)), 0, height_ - 1);
        const std::uint16_t* r0 = &texels_[std::size_t(v0) * (Width + 1)];
        const std::uint16_t* r1 = r0 + (Width + 1);
        const float a = r0[u0], b = r0[u0 + 1], c = r1[u0], d = r1[u0 + 1];
        const float top = a + du * (b - a);
        const float bottom = c + du * (d - c);
        return (top + dv * (bottom - top)) * (1.0f / One);
    }

    int height_;
    float inverseHeight_ = 1.0f / float(height_);
    // Fixed point, One to 1: half the memory of floats, so more of the tile stays in the cache
    // as the rows of a big picture sweep across it.
    static constexpr float One = 16384.0f;
    std::vector<std::uint16_t> texels_; // (Width + 1) x (height_ + 1), row by row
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
    const int total = 4;
    run.ReportProgress(0, total);

    // The form is measured and the strokes laid out at working resolution.
    const int step = WorkingStep(scale);
    const double ws = scale / step;
    TFloatPlane tone = ToneOf(source, step);
    TFloatPlane strokes;
    {
        const TEdgeField edges = FindEdges(tone, ws);
        run.ReportProgress(1, total);
        const float half = std::max(2.0f, float((3.0 + T[0] / 10.0) * ws));
        strokes = DrawStrokes(edges, half, run);
        if (run.CancelRequested())
            return false;
        run.ReportProgress(2, total);
        // A long edge's stroke is its strength; the slider sets how dark that is drawn.
        const float darkness = float(T[1]) / 128.0f * 18.0f;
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
    // graphite (paper white above its highlights, a little lighter than the photograph in the
    // middle tones as a drawing is, lightened or darkened by T3, the darkest graphite a
    // twentieth of the way to white), times how much darker each place is than its
    // surroundings, which keeps small dark details (fur, lashes) crisp on light paper as a
    // draughtsman keeps them.
    {
        std::array<float, 1025> curve{};
        const float gamma = std::exp2(float(128 - T[2]) / 96.0f) * 0.75f;
        for (int i = 0; i <= 1024; ++i) {
            const float L = std::clamp((float(i) / 1024.0f - 0.02f) / 0.93f, 0.0f, 1.0f);
            curve[std::size_t(i)] = 0.05f + 0.95f * std::pow(L, gamma);
        }
        TFloatPlane surroundings = tone;
        GaussianBlur(surroundings, 8.0 * ws);
        GaussianBlur(tone, 0.6 * ws);
        for (std::size_t i = 0; i < tone.Pixels.size(); ++i) {
            const float L = tone.Pixels[i];
            // Offset, so that the noise of dark places is not mistaken for detail.
            const float local = std::min(1.0f, (L + 0.08f) / (surroundings.Pixels[i] + 0.08f));
            const float broad = curve[std::size_t(std::clamp(int(L * 1024.0f), 0, 1024))];
            tone.Pixels[i] = broad * local * local;
        }
    }
    const float colour = float(T[4]) / 255.0f;
    // The texture is drawn a little coarser on big pictures, hatched at two angles.
    const float texel = float(std::max(1.0, std::sqrt(scale)));
    const float c1 = std::cos(-0.61f) / texel, s1 = std::sin(-0.61f) / texel;
    const float c2 = std::cos(0.79f) / texel, s2 = std::sin(0.79f) / texel;
    const int paperStep = std::max(1, int(std::lround(std::sqrt(scale))));
    // The paper's column under each pixel, worked out once rather than divided out per pixel.
    std::vector<int> paperColumn(static_cast<std::size_t>(W));
    for (int x = 0; x < W; ++x)
        paperColumn[std::size_t(x)] = (x / paperStep) % paper.Width();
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
                const float R1 = grain.At((fx * c1 + fy * s1) * 0.5f, fy * c1 - fx * s1, 1);
                const float cross = std::clamp((0.6f - J) / 0.3f, 0.0f, 1.0f);
                const float R = cross > 0
                                    ? R1 * (1.0f + cross * (grain.At((fx * c2 + fy * s2) * 0.5f,
                                                                     fy * c2 - fx * s2, 2) -
                                                            1.0f))
                                    : R1;
                float value = shading.At(J, R) * (1.0f - S[std::size_t(x)]);
                // Graphite catches on the paper's peaks and skips its hollows.
                const float tooth =
                    float(paperRow[paperColumn[std::size_t(x)]] - paper.Mean()) / 60.0f;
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
