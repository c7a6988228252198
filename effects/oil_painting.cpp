// SPDX-License-Identifier: Apache-2.0
// Oil Painting: the picture is painted as a painter lays in oils, coarse to fine. An
// underpainting of the picture's broad colours covers the canvas first, so no canvas is left
// bare. Then come layers of strokes, each with a brush half as wide as the one before: a stroke
// is placed wherever the canvas still differs from the picture, seen at that brush's scale, by
// more than the precision allows. Each stroke starts at its place, follows the form of the
// picture (the flow of its edges, from the smoothed structure tensor) both ways until its colour
// no longer matches what lies under it or it reaches its length, and is laid as one of our oil
// brushes bent along that path, bristles and all. How busy the picture is around a stroke sets
// its manner: calm places (a sky, a cheek) get long strokes of varied length in thin paint,
// busy ones short loaded strokes. The strokes also build up a height field of paint, which is
// lit from the upper left at the end, so every stroke stands in relief, strongly where the
// picture has detail and faintly where it is calm, its ridges catching light below white. Thin
// dark details (legs, whiskers, twigs), which brushes would break into beads, are drawn last
// as lines.
//
// Strokes are made one after another with the effect generator, then painted band by band on
// all cores: each band paints the strokes that cross it in their order, so the picture does not
// depend on how many cores painted it.
//
// How the parameters feel:
//   T1 "Size of paintbrush"       the widest brush, 4 to 20 pixels across a megapixel picture.
//   T2 "Stroke length"            from dabs to long sweeping strokes.
//   T3 "Precision of paintbrush"  how closely the fine layers chase the picture's detail.
//   T4 "Brushstrokes intensity"   the height of the paint: flat to heavy impasto.
//   T5 "Color intensity"          from muted through the photograph's colour to vivid paint.

#include "effects/oil_painting.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "effects/host/effect_random.h"
#include "effects/style_planes.h"
#include "effects/thin_lines.h"
#include "raster/parallel_rows.h"

namespace pictomill {

namespace {

struct TRgb {
    float r = 0, g = 0, b = 0;
};

TRgb operator+(TRgb a, TRgb b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
TRgb operator*(TRgb a, float k) {
    return {a.r * k, a.g * k, a.b * k};
}
float Luma(TRgb c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}
float Distance(TRgb a, TRgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The picture over white, 0..255 a channel, halved again and again: level k has one texel for
// 2^k x 2^k pixels and stands for the picture blurred at that scale.
class TPyramid {
public:
    // Only levels `finest` (at least 1) and up are kept, the finest read straight from the
    // picture: a big picture's fine levels would cost as much memory as the picture and are
    // never painted from.
    TPyramid(const TBitmap& picture, int levels, int finest) {
        levels_.resize(std::size_t(levels) + 1);
        const TColourPlane blocks = ColoursOf(picture, 1 << finest);
        TLevel& first = levels_[std::size_t(finest)];
        first = {blocks.Width, blocks.Height,
                 std::vector<TRgb>(std::size_t(blocks.Width) * blocks.Height)};
        for (std::size_t i = 0; i < first.Texels.size(); ++i)
            first.Texels[i] = {blocks.Values[3 * i] * 255.0f, blocks.Values[3 * i + 1] * 255.0f,
                               blocks.Values[3 * i + 2] * 255.0f};
        for (int k = finest + 1; k <= levels; ++k)
            levels_[std::size_t(k)] = Halved(levels_[std::size_t(k) - 1]);
    }

    int Levels() const { return int(levels_.size()) - 1; }
    int Width(int k) const { return levels_[std::size_t(k)].Width; }
    int Height(int k) const { return levels_[std::size_t(k)].Height; }
    const TRgb& Texel(int k, int x, int y) const {
        const TLevel& l = levels_[std::size_t(k)];
        return l.Texels[std::size_t(y) * l.Width + x];
    }

    // Level k >= 1 at picture pixel (x, y), bilinear between texel centres.
    TRgb At(int k, float x, float y) const {
        const TLevel& l = levels_[std::size_t(k)];
        const float step = float(1 << k);
        const float u = std::clamp((x + 0.5f) / step - 0.5f, 0.0f, float(l.Width - 1));
        const float v = std::clamp((y + 0.5f) / step - 0.5f, 0.0f, float(l.Height - 1));
        const int u0 = std::min(int(u), l.Width - 1), v0 = std::min(int(v), l.Height - 1);
        const int u1 = std::min(u0 + 1, l.Width - 1), v1 = std::min(v0 + 1, l.Height - 1);
        const float fu = u - float(u0), fv = v - float(v0);
        const TRgb& a = l.Texels[std::size_t(v0) * l.Width + u0];
        const TRgb& b = l.Texels[std::size_t(v0) * l.Width + u1];
        const TRgb& c = l.Texels[std::size_t(v1) * l.Width + u0];
        const TRgb& d = l.Texels[std::size_t(v1) * l.Width + u1];
        const TRgb top = a * (1 - fu) + b * fu;
        const TRgb bottom = c * (1 - fu) + d * fu;
        return top * (1 - fv) + bottom * fv;
    }

private:
    struct TLevel {
        int Width = 0, Height = 0;
        std::vector<TRgb> Texels;
    };

    static TLevel Halved(const TLevel& l) {
        TLevel h{std::max(1, (l.Width + 1) / 2), std::max(1, (l.Height + 1) / 2), {}};
        h.Texels.resize(std::size_t(h.Width) * h.Height);
        ForRowsInParallel(0, h.Height, h.Width * 4, [&](int from, int to) {
            for (int y = from; y < to; ++y)
                for (int x = 0; x < h.Width; ++x) {
                    const int x0 = std::min(2 * x, l.Width - 1),
                              x1 = std::min(2 * x + 1, l.Width - 1);
                    const int y0 = std::min(2 * y, l.Height - 1),
                              y1 = std::min(2 * y + 1, l.Height - 1);
                    auto at = [&](int u, int v) { return l.Texels[std::size_t(v) * l.Width + u]; };
                    h.Texels[std::size_t(y) * h.Width + x] =
                        (at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1)) * 0.25f;
                }
        });
        return h;
    }

    std::vector<TLevel> levels_;
};

// The form's flow: the smoothed structure tensor of the picture's brightness on one pyramid
// level. Its weaker eigenvector runs along edges and the grain of fur and cloth; the tensor is
// smoothed before the direction is taken, so the flow bends smoothly and never flips sign.
class TFlowField {
public:
    // A tensor this strong (squared Sobel slopes of tone 0..1) is an edge or a grain surely.
    static constexpr float FlatStrength = 0.004f;
    static constexpr std::array<float, 2> Easy = {0.8f, -0.6f};
    // How much the wide tensor weighs beside the near one: enough to decide soft places, too
    // little to bend the strokes at an edge.
    static constexpr float Reach = 3.0f;
    // Sobel slopes (tone 0..1 a texel) at and below which a place is calm, at and above which
    // it is full of detail: a sky's gradient and a cheek's shading are below the first, a
    // face's features, fur and leaves above the second.
    static constexpr float CalmSlope = 0.02f, BusySlope = 0.12f;

    TFlowField(const TPyramid& pyramid, int level)
        : level_(level) {
        const int w = pyramid.Width(level), h = pyramid.Height(level);
        TFloatPlane tone(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                tone.Row(y)[x] = Luma(pyramid.Texel(level, x, y)) / 255.0f;
        GaussianBlur(tone, 1.0);
        e_ = f_ = g_ = TFloatPlane(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                auto t = [&](int u, int v) {
                    return tone.At(std::clamp(u, 0, w - 1), std::clamp(v, 0, h - 1));
                };
                const float gx = (t(x + 1, y - 1) + 2 * t(x + 1, y) + t(x + 1, y + 1)) -
                                 (t(x - 1, y - 1) + 2 * t(x - 1, y) + t(x - 1, y + 1));
                const float gy = (t(x - 1, y + 1) + 2 * t(x, y + 1) + t(x + 1, y + 1)) -
                                 (t(x - 1, y - 1) + 2 * t(x, y - 1) + t(x + 1, y - 1));
                e_.Row(y)[x] = gx * gx;
                f_.Row(y)[x] = gx * gy;
                g_.Row(y)[x] = gy * gy;
            }
        for (TFloatPlane* p : {&e_, &f_, &g_})
            GaussianBlur(*p, 4.0);
        // How busy each place is, from the near tensor alone: the strength of its slopes,
        // 0 in a sky or on a cheek, 1 in fur, foliage and the features of a face.
        detail_ = TFloatPlane(w, h);
        for (std::size_t i = 0; i < detail_.Pixels.size(); ++i) {
            const float t =
                (std::sqrt(e_.Pixels[i] + g_.Pixels[i]) - CalmSlope) / (BusySlope - CalmSlope);
            const float c = std::clamp(t, 0.0f, 1.0f);
            detail_.Pixels[i] = c * c * (3.0f - 2.0f * c);
        }
        GaussianBlur(detail_, 2.0);
        // The same tensor smoothed four times as far carries the direction of the nearest
        // edges out into the soft places between them, so a shaded bowl is painted round its
        // rim as a painter would, not across it.
        for (TFloatPlane* p : {&e_, &f_, &g_}) {
            TFloatPlane wide = *p;
            GaussianBlur(wide, 16.0);
            for (std::size_t i = 0; i < wide.Pixels.size(); ++i)
                p->Pixels[i] += Reach * wide.Pixels[i];
        }
    }

    // The unit direction along the form at picture pixel (x, y); where the picture is flat,
    // a gentle diagonal.
    std::array<float, 2> Along(float x, float y) const {
        const float step = float(1 << level_);
        const float u = (x + 0.5f) / step - 0.5f, v = (y + 0.5f) / step - 0.5f;
        const float E = SampleBilinear(e_, u, v), F = SampleBilinear(f_, u, v),
                    G = SampleBilinear(g_, u, v);
        // The gradient's direction is the tensor's major axis; along the form is across it.
        const float angle = 0.5f * std::atan2(2 * F, E - G) + std::numbers::pi_v<float> / 2;
        float dx = std::cos(angle), dy = std::sin(angle);
        // Where the picture is nearly flat the tensor only measures noise: the strokes turn
        // towards a painter's easy diagonal there instead of curling.
        const float strength = std::sqrt((E - G) * (E - G) + 4 * F * F);
        const float sure = std::clamp(strength / FlatStrength, 0.0f, 1.0f);
        // The easy diagonal itself sways slowly across the canvas, as a painter's arm does
        // over a sky, so open places are not ruled with parallel dashes.
        const float sway = 0.45f * std::sin(0.09f * u + 1.3f * std::sin(0.07f * v));
        const float easyX = Easy[0] * std::cos(sway) - Easy[1] * std::sin(sway);
        const float easyY = Easy[0] * std::sin(sway) + Easy[1] * std::cos(sway);
        if (dx * easyX + dy * easyY < 0) {
            dx = -dx;
            dy = -dy;
        }
        dx = sure * dx + (1 - sure) * easyX;
        dy = sure * dy + (1 - sure) * easyY;
        // The blend can cancel out where the form runs against the easy diagonal: the easy
        // diagonal then, rather than a direction of nothing.
        const float length = std::sqrt(dx * dx + dy * dy);
        if (!(length > 1e-6f))
            return {easyX, easyY};
        return {dx / length, dy / length};
    }

    // How busy the picture is around picture pixel (x, y): 0 calm .. 1 full of detail.
    float Detail(float x, float y) const {
        const float step = float(1 << level_);
        return SampleBilinear(detail_, (x + 0.5f) / step - 0.5f, (y + 0.5f) / step - 0.5f);
    }
    // The same for the pixels of row y, `width` of them.
    void DetailRow(int y, int width, float* out) const {
        UpsampleRow(detail_, 1 << level_, y, width, out);
    }

private:
    int level_;
    TFloatPlane e_, f_, g_;
    TFloatPlane detail_;
};

// The oil brushes' alpha, halved into levels so that a stroke reads the bristles at about its
// own size, and the extent of each brush in its cell.
class TBrushes {
public:
    static constexpr int Cell = 256;
    static constexpr int PerRow = 8;
    static constexpr int Levels = 5;

    explicit TBrushes(const TBitmap& atlas) {
        const int W = atlas.Width(), H = atlas.Height();
        levels_[0] = {W, H, std::vector<std::uint8_t>(std::size_t(W) * H)};
        {
            const TScopedBitmapData data(atlas);
            for (int y = 0; y < H; ++y) {
                const TAlphaColor* row = data.GetScanline(y);
                std::uint8_t* alpha = &levels_[0].Alpha[std::size_t(y) * W];
                for (int x = 0; x < W; ++x)
                    alpha[x] = std::uint8_t(row[x] >> 24);
            }
        }
        for (int k = 1; k < Levels; ++k) {
            const TLevel& l = levels_[std::size_t(k) - 1];
            TLevel& h = levels_[std::size_t(k)];
            h = {l.Width / 2, l.Height / 2,
                 std::vector<std::uint8_t>(std::size_t(l.Width / 2) * (l.Height / 2))};
            for (int y = 0; y < h.Height; ++y)
                for (int x = 0; x < h.Width; ++x) {
                    auto a = [&](int u, int v) {
                        return int(l.Alpha[std::size_t(v) * l.Width + u]);
                    };
                    h.Alpha[std::size_t(y) * h.Width + x] =
                        std::uint8_t((a(2 * x, 2 * y) + a(2 * x + 1, 2 * y) + a(2 * x, 2 * y + 1) +
                                      a(2 * x + 1, 2 * y + 1) + 2) /
                                     4);
                }
        }
        // Each cell's brush: the box of its clearly painted pixels. An empty cell is no brush.
        for (int cell = 0; cell < (W / Cell) * (H / Cell); ++cell) {
            const int cx = (cell % PerRow) * Cell, cy = (cell / PerRow) * Cell;
            int x0 = Cell, y0 = Cell, x1 = -1, y1 = -1;
            for (int y = 0; y < Cell; ++y)
                for (int x = 0; x < Cell; ++x)
                    if (levels_[0].Alpha[std::size_t(cy + y) * W + cx + x] > 24) {
                        x0 = std::min(x0, x);
                        x1 = std::max(x1, x);
                        y0 = std::min(y0, y);
                        y1 = std::max(y1, y);
                    }
            if (x1 - x0 >= 16 && y1 - y0 >= 8)
                boxes_.push_back(
                    {float(cx + x0), float(cy + y0), float(x1 - x0 + 1), float(y1 - y0 + 1)});
        }
    }

    struct TBox {
        float X, Y, Width, Height; // atlas pixels
    };
    int Count() const { return int(boxes_.size()); }
    const TBox& Box(int i) const { return boxes_[std::size_t(i)]; }
    // Level k's alpha, row by row, and its width: atlas pixel (x, y) of level 0 is at
    // (x >> k, y >> k).
    const std::uint8_t* Alpha(int k) const { return levels_[std::size_t(k)].Alpha.data(); }
    int Width(int k) const { return levels_[std::size_t(k)].Width; }

private:
    struct TLevel {
        int Width = 0, Height = 0;
        std::vector<std::uint8_t> Alpha;
    };
    std::array<TLevel, Levels> levels_;
    std::vector<TBox> boxes_;
};

// One stroke: a brush laid along a parabola over the chord from its start to its end.
struct TBrushStroke {
    float Ox, Oy;     // the chord's middle
    float Tx, Ty;     // unit vector along the chord
    float HalfLength; // of the brush along the chord
    float ChordHalf;  // of the chord itself
    float Sag;        // how far the path bows off the chord at its middle (signed, pixels)
    float HalfWidth;  // the brush's half width
    TRgb Colour;
    int Brush;
    int Level;       // the brush level read
    int Thickness;   // of the paint laid, 0..255: detail is painted thinner than the ground
    int Top, Bottom; // rows it may touch
};

// The painting in the result's own pixels (0x00RRGGBB while it is painted; the light gives
// them their alpha) and the height of its paint.
struct TPainting {
    int W, H;
    TBitmapData& Pixels;
    std::vector<std::uint8_t> Height; // of the paint, 0..255

    std::uint32_t& Colour(int x, int y) { return Pixels.GetScanline(y)[x]; }
    std::uint32_t Colour(int x, int y) const { return Pixels.GetScanline(y)[x]; }
};

std::uint32_t Pack(TRgb c) {
    auto byte = [](float v) { return std::uint32_t(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
    return (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
}
TRgb Unpack(std::uint32_t c) {
    return {float((c >> 16) & 255), float((c >> 8) & 255), float(c & 255)};
}

// Paints one stroke into the rows first..end-1 of the painting.
void PaintStroke(const TBrushStroke& s, const TBrushes& brushes, TPainting& p, int first, int end) {
    const TBrushes::TBox& box = brushes.Box(s.Brush);
    const float nx = -s.Ty, ny = s.Tx;
    const float bLow = std::min(0.0f, s.Sag) - s.HalfWidth,
                bHigh = std::max(0.0f, s.Sag) + s.HalfWidth;
    const float chord2 = s.ChordHalf > 0.5f ? 1.0f / (s.ChordHalf * s.ChordHalf) : 0.0f;
    const float uScale = box.Width / (2 * s.HalfLength);
    const float vScale = box.Height / (2 * s.HalfWidth);
    const float vCentre = box.Y + box.Height / 2;
    const std::uint32_t paint = Pack(s.Colour);
    const std::uint8_t* texels = brushes.Alpha(s.Level);
    const int texelRow = brushes.Width(s.Level);
    const float capStart = s.HalfLength - s.HalfWidth;
    for (int y = std::max(first, s.Top); y < std::min(end, s.Bottom + 1); ++y) {
        const float dy = float(y) - s.Oy;
        // The row's pixels inside the stroke's rectangle: |a| <= HalfLength, b in bLow..bHigh.
        float xLow = 0, xHigh = float(p.W - 1);
        auto clip = [&](float k, float offset, float lo, float hi) { // lo <= k * dx + offset <= hi
            if (std::abs(k) < 1e-6f) {
                if (offset < lo || offset > hi)
                    xHigh = -1;
                return;
            }
            float a = (lo - offset) / k, b = (hi - offset) / k;
            if (a > b)
                std::swap(a, b);
            xLow = std::max(xLow, s.Ox + a);
            xHigh = std::min(xHigh, s.Ox + b);
        };
        clip(s.Tx, dy * s.Ty, -s.HalfLength, s.HalfLength);
        clip(nx, dy * ny, bLow, bHigh);
        const int x0 = std::max(0, int(std::ceil(xLow)));
        const int x1 = std::min(p.W - 1, int(std::floor(xHigh)));
        // Along (a) and across (b, before the bow) the chord, stepped pixel by pixel.
        const float dx0 = float(x0) - s.Ox;
        float a = dx0 * s.Tx + dy * s.Ty;
        float straight = dx0 * nx + dy * ny;
        for (int x = x0; x <= x1; ++x, a += s.Tx, straight += nx) {
            const float bow = s.Sag * std::max(0.0f, 1.0f - a * a * chord2);
            const float b = straight - bow;
            // The row's range is the rectangle's to rounding: test both sides exactly, so the
            // brush is only ever read inside its own box.
            if (b < -s.HalfWidth || b > s.HalfWidth || a < -s.HalfLength || a > s.HalfLength)
                continue;
            // Inside the stroke the brush is read inside its own box, so never off the atlas.
            const int u = int(box.X + (a + s.HalfLength) * uScale) >> s.Level;
            const int v = int(vCentre + b * vScale) >> s.Level;
            int alpha = texels[std::size_t(v) * std::size_t(texelRow) + std::size_t(u)];
            // Past the stroke's straight middle its ends are round, as a loaded brush leaves
            // them: a small dab, where the bristles blur into a filled box, is an oval rather
            // than a tile of a mosaic.
            const float over = std::abs(a) - capStart;
            if (over > 0) {
                const float out = std::sqrt(over * over + b * b) - s.HalfWidth;
                if (out > -1)
                    alpha = int(float(alpha) * std::min(1.0f, -out) + 0.5f);
            }
            if (alpha <= 0)
                continue;
            const std::size_t at = std::size_t(y) * p.W + x;
            std::uint32_t& pixel = p.Colour(x, y);
            const std::uint32_t c = pixel;
            // Each channel moves alpha/256 of the way to the paint.
            const int weight = alpha + (alpha >> 7);
            auto mix = [&](int from, int to) { return from + (((to - from) * weight) >> 8); };
            pixel = (std::uint32_t(mix(int(c >> 16), int(paint >> 16))) << 16) |
                    (std::uint32_t(mix(int((c >> 8) & 255), int((paint >> 8) & 255))) << 8) |
                    std::uint32_t(mix(int(c & 255), int(paint & 255)));
            const int h = p.Height[at];
            const int top = (alpha * s.Thickness + 127) / 255;
            p.Height[at] = std::uint8_t(h + ((top - h) * alpha + 127) / 255);
        }
    }
}

// Paints the strokes band by band: bands on all cores, each band's strokes in their order.
void PaintStrokes(const std::vector<TBrushStroke>& strokes, const TBrushes& brushes, TPainting& p) {
    constexpr int BandRows = 32;
    const int bands = (p.H + BandRows - 1) / BandRows;
    std::vector<std::vector<int>> crossing(static_cast<std::size_t>(bands));
    for (int i = 0; i < int(strokes.size()); ++i) {
        const TBrushStroke& s = strokes[std::size_t(i)];
        for (int b = std::max(0, s.Top / BandRows); b <= std::min(bands - 1, s.Bottom / BandRows);
             ++b)
            crossing[std::size_t(b)].push_back(i);
    }
    ForRowsInParallel(
        0, bands, p.W * BandRows,
        [&](int from, int to) {
            for (int b = from; b < to; ++b)
                for (int i : crossing[std::size_t(b)])
                    PaintStroke(strokes[std::size_t(i)], brushes, p, b * BandRows,
                                std::min(p.H, (b + 1) * BandRows));
        },
        1);
}

// The brush level read for a stroke that shrinks the brush by `ratio` (atlas pixels a stroke
// pixel): the finest level no finer than the stroke's pixels, so bristles do not alias.
int BrushLevel(float ratio) {
    int level = 0;
    while (level + 1 < TBrushes::Levels && float(2 << level) <= ratio)
        ++level;
    return level;
}

// The widest brush's radius: 4 to 20 pixels across on a megapixel picture.
float WidestRadius(const TEffectParameters& T, double scale) {
    return float((2.0 + T[0] / 24.0) * scale);
}

// The brush radii of the layers, widest first: three brushes at most, each half as wide as the
// one before, none finer than a pixel and a half of a megapixel picture.
std::vector<float> LayerRadii(const TEffectParameters& T, double scale) {
    std::vector<float> radii;
    for (float r = WidestRadius(T, scale); r >= 1.5f * float(scale) && radii.size() < 3; r /= 2)
        radii.push_back(r);
    if (radii.empty())
        radii.push_back(1.5f * float(scale));
    return radii;
}

// The pyramid's levels for a W x H picture: halved until the top is about 8 texels across.
int PyramidLevels(int W, int H) {
    int levels = 1;
    while (levels < 8 && (std::max(W, H) >> (levels + 1)) >= 8)
        ++levels;
    return levels;
}

// The pyramid level a brush of that radius paints from, of a pyramid of `levels`.
int PaintLevel(float radius, int levels) {
    return std::clamp(int(std::lround(std::log2(radius / 1.5f))), 1, levels);
}

// The level the form's flow is measured on: about a brush's width of detail.
int FlowLevel(double scale, int levels) {
    return std::min(levels, std::max(1, int(std::lround(std::log2(scale))) + 1));
}

class TPainter {
public:
    TPainter(const TBitmap& picture, int W, int H, const TEffectParameters& T, double scale,
             const TBrushes& brushes)
        : W_(W)
        , H_(H)
        , T_(T)
        , scale_(scale)
        , brushes_(brushes)
        , radii_(LayerRadii(T, scale))
        , pyramid_(picture, PyramidLevels(W, H),
                   std::min(FlowLevel(scale, PyramidLevels(W, H)),
                            PaintLevel(radii_.back(), PyramidLevels(W, H))))
        , flow_(pyramid_, FlowLevel(scale, pyramid_.Levels())) {
        random_.Reseed(EffectRandom::DefaultSeed);
        saturation_ = float(T[4]) / 128.0f;
    }

    const std::vector<float>& Radii() const { return radii_; }
    const TFlowField& Flow() const { return flow_; }

    // A colour of the photograph as this painting's paint: its saturation set by T5.
    TRgb Paint(TRgb c) const {
        const float y = Luma(c);
        return {std::clamp(y + saturation_ * (c.r - y), 0.0f, 255.0f),
                std::clamp(y + saturation_ * (c.g - y), 0.0f, 255.0f),
                std::clamp(y + saturation_ * (c.b - y), 0.0f, 255.0f)};
    }

    // The underpainting: the picture at the widest brush's scale, level k spread over the
    // canvas bilinearly (the same samples as TPyramid::At, with the columns' weights worked out
    // once).
    void Underpaint(TPainting& p, float radius) const {
        const int k = LevelFor(radius);
        const int w = pyramid_.Width(k), h = pyramid_.Height(k);
        const float size = float(1 << k);
        struct TTap {
            int u0, u1;
            float f;
        };
        std::vector<TTap> columns(static_cast<std::size_t>(W_));
        for (int x = 0; x < W_; ++x) {
            const float u = std::clamp((float(x) + 0.5f) / size - 0.5f, 0.0f, float(w - 1));
            const int u0 = std::min(int(u), w - 1);
            columns[std::size_t(x)] = {u0, std::min(u0 + 1, w - 1), u - float(u0)};
        }
        ForRowsInParallel(0, H_, W_, [&](int from, int to) {
            for (int y = from; y < to; ++y) {
                const float v = std::clamp((float(y) + 0.5f) / size - 0.5f, 0.0f, float(h - 1));
                const int v0 = std::min(int(v), h - 1), v1 = std::min(v0 + 1, h - 1);
                const float fv = v - float(v0);
                std::uint32_t* row = p.Pixels.GetScanline(y);
                for (int x = 0; x < W_; ++x) {
                    const TTap& t = columns[std::size_t(x)];
                    const TRgb top =
                        pyramid_.Texel(k, t.u0, v0) * (1 - t.f) + pyramid_.Texel(k, t.u1, v0) * t.f;
                    const TRgb bottom =
                        pyramid_.Texel(k, t.u0, v1) * (1 - t.f) + pyramid_.Texel(k, t.u1, v1) * t.f;
                    row[x] = Pack(Paint(top * (1 - fv) + bottom * fv));
                }
            }
        });
    }

    // The strokes of one layer: on a grid as wide as the brush, wherever the painting so far is
    // off the picture at this scale by more than the precision allows (everywhere, for the
    // first layer), in shuffled order.
    std::vector<TBrushStroke> Layer(const TPainting& p, float radius, bool first) {
        const int k = LevelFor(radius);
        const int grid = std::max(2, int(std::lround(radius * (first ? 2.6f : 1.3f))));
        const int cols = (W_ + grid - 1) / grid, rows = (H_ + grid - 1) / grid;
        std::vector<float> error(std::size_t(cols) * rows, 0.0f);
        if (!first) {
            // The mean difference over each cell, in 0..765.
            ForRowsInParallel(0, rows, W_ * grid, [&](int from, int to) {
                for (int r = from; r < to; ++r)
                    for (int c = 0; c < cols; ++c) {
                        float sum = 0;
                        int n = 0;
                        for (int y = r * grid; y < std::min(H_, (r + 1) * grid); y += 2)
                            for (int x = c * grid; x < std::min(W_, (c + 1) * grid); x += 2) {
                                sum += Distance(Unpack(p.Colour(x, y)),
                                                Paint(pyramid_.At(k, float(x), float(y))));
                                ++n;
                            }
                        error[std::size_t(r) * cols + c] = n ? sum / float(n) : 0.0f;
                    }
            });
        }
        const float threshold = 45.0f - float(T_[2]) / 255.0f * 35.0f;
        std::vector<int> cells;
        // A calm place (bokeh, a sky) changes colour slowly: it takes a larger difference there
        // to call for finer strokes, or it is laid in as a mosaic of dabs. Its strokes are
        // longer (MakeStroke), so the first layer lays fewer of them there, about as much paint
        // as a busy place gets.
        for (int i = 0; i < cols * rows; ++i) {
            const float calm = 1.0f - flow_.Detail((float(i % cols) + 0.5f) * float(grid),
                                                   (float(i / cols) + 0.5f) * float(grid));
            if (first ? float(random_.Random(1024)) < 1024.0f / (1.0f + CalmReach * calm)
                      : error[std::size_t(i)] > threshold * (1.0f + 1.5f * calm))
                cells.push_back(i);
        }
        for (int i = int(cells.size()) - 1; i > 0; --i)
            std::swap(cells[std::size_t(i)], cells[std::size_t(random_.Random(i + 1))]);
        std::vector<TBrushStroke> strokes;
        strokes.reserve(cells.size());
        for (int cell : cells) {
            const float x = float((cell % cols) * grid + random_.Random(grid));
            const float y = float((cell / cols) * grid + random_.Random(grid));
            if (x < W_ && y < H_)
                strokes.push_back(MakeStroke(x, y, radius, k));
        }
        return strokes;
    }

private:
    int LevelFor(float radius) const { return PaintLevel(radius, pyramid_.Levels()); }

    // How much longer than in busy places strokes reach in calm ones.
    static constexpr float CalmReach = 1.6f;

    TBrushStroke MakeStroke(float x, float y, float radius, int k) {
        TBrushStroke s{};
        TRgb colour = Paint(pyramid_.At(k, x, y));
        // Calm places (a sky, a cheek) are laid in with long smooth strokes of thin paint, busy
        // ones with short loaded strokes: a painter's hand follows the subject.
        const float detail = flow_.Detail(x, y);
        // Each load of paint mixes a little differently, more so where the subject is busy.
        const float jitter = 1.0f + float(random_.Random(17) - 8) * (0.0015f + 0.0045f * detail);
        // A load mixed lighter never turns a light colour white: it stays below white unless
        // the photograph's colour there is white already.
        auto mixed = [&](float c) { return std::min(c * jitter, std::max(c, 246.0f)); };
        s.Colour = {mixed(colour.r), mixed(colour.g), mixed(colour.b)};
        // Follow the form both ways until the colour under the stroke changes or the stroke is
        // long enough; no two strokes are meant to be the same length, or a calm place is laid
        // in courses like bricks.
        const float reachOut = 0.65f + 0.7f * float(random_.Random(1024)) / 1024.0f;
        const float maxHalf =
            radius * float(0.8 + T_[1] / 64.0) * (1.0f + CalmReach * (1.0f - detail)) * reachOut;
        const float step = std::max(1.0f, radius * 0.5f);
        const float tolerance = std::min(70.0f, 25.0f + radius / float(scale_) * 6.0f);
        std::array<std::array<float, 2>, 2> ends{};
        const auto start = flow_.Along(x, y);
        for (int side = 0; side < 2; ++side) {
            float px = x, py = y;
            float dx = side == 0 ? start[0] : -start[0], dy = side == 0 ? start[1] : -start[1];
            for (float travelled = 0; travelled + step <= maxHalf; travelled += step) {
                const float qx = px + dx * step, qy = py + dy * step;
                if (qx < 0 || qy < 0 || qx > float(W_ - 1) || qy > float(H_ - 1))
                    break;
                if (Distance(Paint(pyramid_.At(k, qx, qy)), colour) > tolerance)
                    break;
                px = qx;
                py = qy;
                auto d = flow_.Along(px, py);
                if (d[0] * dx + d[1] * dy < 0)
                    d = {-d[0], -d[1]};
                dx = d[0];
                dy = d[1];
            }
            ends[std::size_t(side)] = {px, py};
        }
        float cx = ends[0][0] - ends[1][0], cy = ends[0][1] - ends[1][1];
        float chord = std::sqrt(cx * cx + cy * cy);
        if (chord < 1e-3f) {
            cx = start[0];
            cy = start[1];
            chord = 0;
        } else {
            cx /= chord;
            cy /= chord;
        }
        s.Tx = cx;
        s.Ty = cy;
        s.Ox = (ends[0][0] + ends[1][0]) / 2;
        s.Oy = (ends[0][1] + ends[1][1]) / 2;
        s.ChordHalf = chord / 2;
        // The start point lies on the path: its offset from the chord is the bow there.
        const float a = (x - s.Ox) * s.Tx + (y - s.Oy) * s.Ty;
        const float b = (x - s.Ox) * -s.Ty + (y - s.Oy) * s.Tx;
        const float shape = s.ChordHalf > 0.5f ? 1.0f - a * a / (s.ChordHalf * s.ChordHalf) : 0.0f;
        s.Sag = shape > 0.3f ? std::clamp(b / shape, -radius, radius) : 0.0f;
        // The brush reaches a little past both ends of its path, and even a dab is a little
        // longer than wide, so it reads as a touch of the brush along the form.
        s.HalfLength = std::max(s.ChordHalf + radius * 0.6f, radius * 1.7f);
        s.HalfWidth = radius;
        // Thin paint where the place is calm, so the bristles there leave only a whisper.
        const float thickness =
            float(std::clamp(int(110.0f + 145.0f * radius / widest_), 110, 255)) *
            (0.45f + 0.55f * std::clamp(detail, 0.0f, 1.0f));
        s.Thickness = std::isfinite(thickness) ? int(thickness) : 110;
        s.Brush = random_.Random(brushes_.Count());
        const TBrushes::TBox& box = brushes_.Box(s.Brush);
        s.Level = BrushLevel(std::min(box.Width / (2 * s.HalfLength), box.Height / (2 * radius)));
        const float reach =
            std::abs(s.Ty) * s.HalfLength + std::abs(s.Tx) * (radius + std::abs(s.Sag));
        s.Top = int(std::floor(s.Oy - reach));
        s.Bottom = int(std::ceil(s.Oy + reach));
        return s;
    }

    const int W_, H_;
    const TEffectParameters T_;
    const double scale_;
    const TBrushes& brushes_;
    const std::vector<float> radii_;
    TPyramid pyramid_;
    TFlowField flow_;
    float saturation_ = 1;
    float widest_ = WidestRadius(T_, scale_);
    EffectRandom::TLocalGenerator random_;
};

// Light from the upper left on the paint's height field: the paint's colour shaded by its
// slope, with a glint on the ridges that face the light. A pixel's light depends only on the two
// height differences around it (-255..255 each), so it is tabled once for every pair.
class TLighting {
public:
    explicit TLighting(float relief)
        : shade_(Side * Side)
        , glint_(Side * Side) {
        const float lx = -0.55f, ly = -0.55f, lz = 0.63f;
        // Half way between the light and the eye, straight above.
        const float hx = lx, hy = ly, hz = lz + 1.0f;
        const float hn = 1.0f / std::sqrt(hx * hx + hy * hy + hz * hz);
        for (int dy = -255; dy <= 255; ++dy)
            for (int dx = -255; dx <= 255; ++dx) {
                // Steps in the paint are compressed: a stroke's edge over thinner paint is a
                // cliff of up to 255 and would be lit as a hard line round every stroke, while
                // the bristles' grooves, a few tens deep, keep nearly all their relief.
                auto soft = [](int d) { return float(d) / (1.0f + std::abs(float(d)) / Cliff); };
                const float gx = soft(dx) * relief, gy = soft(dy) * relief;
                const float nl = 1.0f / std::sqrt(gx * gx + gy * gy + 1.0f);
                const float nx = -gx * nl, ny = -gy * nl, nz = nl;
                // 1 on flat paint, brighter on slopes facing the light, darker away from it.
                const float diffuse = (nx * lx + ny * ly + nz * lz) / lz;
                float spec = std::max(0.0f, (nx * hx + ny * hy + nz * hz) * hn);
                for (int k = 0; k < 5; ++k)
                    spec *= spec; // to the 32nd power: a narrow glint
                const std::size_t at = std::size_t(dy + 255) * Side + std::size_t(dx + 255);
                // The far side of a ridge is shaded only gently: oil paint is glossy and
                // translucent, and a hard dark edge around every stroke reads as cracks.
                const float turn = std::clamp(diffuse - 1.0f, -1.0f, 1.0f);
                shade_[at] = 1.0f + (turn > 0 ? 0.40f : 0.22f) * turn;
                glint_[at] = 32.0f * spec;
            }
    }

    // Lights the painting in place; transparent pixels of the source stay transparent. The
    // relief is lowered where the picture is calm (flow.DetailRow), so a sky or a cheek shows
    // a whisper of brushwork rather than embossing. The thin dark lines of the photograph
    // (`lines`, a plane at `lineStep` as ThinDarkLines makes it) are drawn over the paint in the
    // photograph's colour (`paint` turns it into the painting's), as a rigger draws them.
    template <class Paint>
    void Light(TPainting& p, const TBitmapData& src, const TFlowField& flow,
               const TFloatPlane& lines, int lineStep, const Paint& paint) const {
        ForRowsInParallel(0, p.H, p.W, [&](int from, int to) {
            std::vector<float> relief(std::size_t(p.W)), line(std::size_t(p.W));
            for (int y = from; y < to; ++y) {
                flow.DetailRow(y, p.W, relief.data());
                UpsampleRow(lines, lineStep, y, p.W, line.data());
                const TAlphaColor* in = src.GetScanline(y);
                TAlphaColor* row = p.Pixels.GetScanline(y);
                const std::uint8_t* up = &p.Height[std::size_t(std::max(y - 1, 0)) * p.W];
                const std::uint8_t* down = &p.Height[std::size_t(std::min(y + 1, p.H - 1)) * p.W];
                const std::uint8_t* here = &p.Height[std::size_t(y) * p.W];
                for (int x = 0; x < p.W; ++x) {
                    const int alpha = AlphaOf(in[x]);
                    if (alpha == 0) {
                        row[x] = Colors::TransparentBlack;
                        continue;
                    }
                    const float drawn = LineCover * line[std::size_t(x)];
                    const float k = (CalmRelief + (1.0f - CalmRelief) * relief[std::size_t(x)]) *
                                    (1.0f - drawn);
                    const int dx = int(std::lround(
                        float(here[std::min(x + 1, p.W - 1)] - here[std::max(x - 1, 0)]) * k));
                    const int dy = int(std::lround(float(down[x] - up[x]) * k));
                    const std::size_t at = std::size_t(dy + 255) * Side + std::size_t(dx + 255);
                    const float shade = shade_[at], glint = glint_[at];
                    TRgb c = Unpack(row[x]);
                    if (drawn > 0) {
                        const int white = 255 - alpha;
                        const TRgb photo =
                            paint(TRgb{float(RedOf(in[x]) + white), float(GreenOf(in[x]) + white),
                                       float(BlueOf(in[x]) + white)});
                        c = c * (1.0f - drawn) + photo * drawn;
                    }
                    auto channel = [&](float v) {
                        return int(Lit(v, shade, glint) * float(alpha) / 255.0f + 0.5f);
                    };
                    row[x] = MakeArgbColor(alpha, channel(c.r), channel(c.g), channel(c.b));
                }
            }
        });
    }

private:
    static constexpr std::size_t Side = 511;
    static constexpr float Cliff = 40.0f;
    // The share of the relief left where the picture is calm.
    static constexpr float CalmRelief = 0.2f;
    // How fully a sure thin line covers the paint.
    static constexpr float LineCover = 0.85f;

    // A channel of paint v (0..255) lit by shade and glint. Shading down is as it is; light is
    // added with a soft shoulder below white, so a ridge's highlight shows as a brighter tone of
    // the paint and never clips to white where the photograph had none (paint that is already
    // near white keeps its own value as the ceiling).
    static float Lit(float v, float shade, float glint) {
        const float lit = v * shade + glint;
        if (lit <= v)
            return std::max(0.0f, lit);
        const float ceiling = std::max(v, 246.0f);
        const float room = ceiling - v, gain = lit - v;
        return v + room * gain / (gain + room + 24.0f);
    }
    std::vector<float> shade_, glint_;
};

} // namespace

bool OilPaintingKernel(const TBitmap& source, TBitmap& dest, const TEffectParameters& T,
                       double scale, const TRepository& repository, const TRunContext& run) {
    const int W = source.Width(), H = source.Height();
    dest.SetSize(W, H);
    if (source.IsEmpty())
        return true;
    const TBrushes brushes(repository.DefaultBrushes());
    const TScopedBitmapData src(source);
    TPainter painter(source, W, H, T, scale, brushes);
    const std::vector<float>& radii = painter.Radii();
    const int total = int(radii.size()) + 2;
    run.ReportProgress(1, total);

    TScopedBitmapData out(dest, TMapAccess::Write);
    TPainting painting{W, H, out, std::vector<std::uint8_t>(std::size_t(W) * H, 0)};
    painter.Underpaint(painting, radii.front());
    for (std::size_t i = 0; i < radii.size(); ++i) {
        if (run.CancelRequested())
            return false;
        const std::vector<TBrushStroke> strokes = painter.Layer(painting, radii[i], i == 0);
        PaintStrokes(strokes, brushes, painting);
        run.ReportProgress(int(i) + 2, total);
    }
    if (run.CancelRequested())
        return false;
    // The thin dark lines, found at working resolution: about as wide as the finest brush.
    const int step = WorkingStep(scale);
    const TFloatPlane lines = ThinDarkLines(ToneOf(source, step), 2.0 * scale / step);
    TLighting(float(T[3]) / 128.0f * 0.012f)
        .Light(painting, src, painter.Flow(), lines, step,
               [&](TRgb c) { return painter.Paint(c); });
    run.ReportProgress(total, total);
    return true;
}

} // namespace pictomill
