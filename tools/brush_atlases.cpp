// SPDX-License-Identifier: Apache-2.0
#include "brush_atlases.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace pictomill::tools {
namespace {

constexpr int Usable = BrushCell - 1; // the cell's last row and column stay transparent
constexpr double Centre = Usable / 2.0;

// Value noise on the plane, hashed, so any coordinate has a value in -1..1.
double Hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h =
        std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / double(0x7FFFFF) - 1.0;
}

double Noise(double x, double y, std::uint32_t seed) {
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double a = Hash(x0, y0, seed) + (Hash(x0 + 1, y0, seed) - Hash(x0, y0, seed)) * sx;
    const double b =
        Hash(x0, y0 + 1, seed) + (Hash(x0 + 1, y0 + 1, seed) - Hash(x0, y0 + 1, seed)) * sx;
    return a + (b - a) * sy;
}

double Fractal(double x, double y, std::uint32_t seed, int octaves = 4) {
    double sum = 0, weight = 0.5, scale = 1;
    for (int o = 0; o < octaves; ++o) {
        sum += weight * Noise(x * scale, y * scale, seed + std::uint32_t(o) * 101u);
        weight *= 0.5;
        scale *= 2;
    }
    return sum;
}

double SmoothStep(double e0, double e1, double v) {
    const double t = std::clamp((v - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

struct TRandom {
    std::mt19937 engine;
    double Uniform(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(engine);
    }
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine); }
    bool Chance(double p) { return Uniform(0, 1) < p; }
};

// A brush is alpha over the cell, 0..1 at each pixel centre.
using TBrush = std::function<double(double x, double y)>;

// Draws a brush into cell `index`, shrunk about the cell's centre as often as it takes for a
// margin of BrushMargin clear pixels to surround it: a brush cut by its cell would paint a
// straight edge, turned by whatever angle the stroke was given.
void PutBrush(QImage& atlas, int index, const TBrush& brush) {
    std::vector<int> alpha(std::size_t(Usable) * Usable);
    for (double scale = 1.0;; scale *= 0.95) {
        bool clear = true;
        for (int y = 0; y < Usable; ++y)
            for (int x = 0; x < Usable; ++x) {
                const double bx = Centre + (x + 0.5 - Centre) / scale;
                const double by = Centre + (y + 0.5 - Centre) / scale;
                const int a = std::clamp(int(std::lround(255 * brush(bx, by))), 0, 255);
                alpha[std::size_t(y) * Usable + x] = a;
                const bool inMargin = x < BrushMargin || y < BrushMargin ||
                                      x >= BrushCell - BrushMargin || y >= BrushCell - BrushMargin;
                if (a > 0 && inMargin)
                    clear = false;
            }
        if (clear)
            break;
    }
    const int ox = BrushCell * (index % 8), oy = BrushCell * (index / 8);
    for (int y = 0; y < Usable; ++y)
        for (int x = 0; x < Usable; ++x)
            atlas.setPixel(ox + x, oy + y,
                           qRgba(255, 255, 255, alpha[std::size_t(y) * Usable + x]));
}

// A stroke's centre line: it sags in a shallow arc and wanders a little with the hand. t runs 0..1
// along the stroke.
double CentreLine(double t, double sag, double x, std::uint32_t seed) {
    return Centre + sag * (4 * t * (1 - t) - 0.5) + 3.0 * Noise(x / 60, 0.5, seed);
}

// --- Oil ---------------------------------------------------------------------------------------

enum class TOilShape { Flat, Round, Filbert, Fan };

// A groove between two clumps of bristles: where it lies across the stroke (pixels from the
// centre line), its width and depth, and where along the stroke the clump beside it runs dry.
struct TGroove {
    double place, width, depth, runOut;
};

// Oil paint is opaque: a loaded stroke covers the canvas fully, and what shows of the brush is the
// ridges and grooves its bristle clumps plough into the paint, and the tail where they run dry and
// the paper's tooth breaks the paint. The grooves are 3 to 6 pixels wide, so that they survive a
// stroke drawn at a third of the cell's size with nearest-pixel scaling.
TBrush OilBrush(TRandom& rnd, std::uint32_t seed) {
    const TOilShape shape = TOilShape(rnd.Int(0, 3));
    const double length = rnd.Uniform(205, 238);
    const double width = shape == TOilShape::Fan     ? rnd.Uniform(140, 185)
                         : shape == TOilShape::Round ? rnd.Uniform(85, 130)
                                                     : rnd.Uniform(100, 165);
    const double x0 = (Usable - length) / 2;
    const double sag = rnd.Uniform(-0.18, 0.18) * width;
    const double dryFrom = rnd.Uniform(0.45, 0.7); // where the first clumps run thin
    std::vector<TGroove> grooves;
    for (double v = -width / 2 + rnd.Uniform(4, 12); v < width / 2 - 3; v += rnd.Uniform(8, 17))
        grooves.push_back({v, rnd.Uniform(3.0, 6.0), rnd.Uniform(0.2, 0.5),
                           dryFrom + (1.0 - dryFrom) * rnd.Uniform(0.2, 1.0)});
    return [=](double x, double y) {
        const double t = (x - x0) / length; // 0 where the brush lands, 1 where it lifts
        if (t < -0.05 || t > 1.05)
            return 0.0;
        const double tc = std::clamp(t, 0.0, 1.0);
        const double centre = CentreLine(tc, sag, x, seed);
        double profile = 1;
        switch (shape) {
        case TOilShape::Flat: // a square landing, slightly eased at the corners
            profile = std::min(1.0, 0.8 + 4 * tc);
            break;
        case TOilShape::Round:
            profile = std::pow(std::sin(M_PI * (0.06 + 0.88 * tc)), 0.4);
            break;
        case TOilShape::Filbert: // a rounded head, then the full width to the end
            profile =
                tc < 0.25 ? std::pow(std::sin(M_PI / 2 * (0.15 + 0.85 * tc / 0.25)), 0.5) : 1.0;
            break;
        case TOilShape::Fan: // spreads as it is dragged
            profile = 0.6 + 0.4 * std::sqrt(tc);
            break;
        }
        const double half = width / 2 * profile;
        const double v = y - centre; // across the stroke
        // Ragged, anti-aliased sides and landing: a pixel of soft falloff, never a hard step.
        const double fromSide = half - std::abs(v) + 2.2 * Fractal(x / 9, y / 9, seed);
        const double fromStart = (t + 0.02) * length + 3.0 * Fractal(y / 8, 3.5, seed + 3);
        const double edge = SmoothStep(-0.8, 0.8, std::min(fromSide, fromStart));
        if (edge <= 0)
            return 0.0;
        // The paper's tooth, drawn out along the stroke where dry bristles skip over it.
        const double tooth = 0.5 + 0.5 * (0.7 * Fractal(x / 9, y / 2.2, seed + 17, 3) +
                                          0.3 * Fractal(x / 2.5, y / 2.5, seed + 19, 2));
        double paint = 1;
        double dryness = SmoothStep(dryFrom, 0.97, t); // of the clump this pixel lies in
        for (const TGroove& g : grooves) {
            const double wander = 1.5 * Noise(x / 35, g.place, seed + 13);
            const double d = std::abs(v - g.place - wander) / (g.width / 2);
            // Ploughed in once the brush has left its landing, deeper as the paint thins, and
            // deeper or shallower along the stroke as the bristles part and close again.
            const double along =
                std::clamp(0.6 + 0.8 * Noise(x / 45, g.place, seed + 31), 0.0, 1.0);
            const double depth = g.depth * along * SmoothStep(0.02, 0.12, t) * (1 + 0.6 * dryness);
            paint *= 1 - depth * SmoothStep(1.0, 0.45, d);
            if (std::abs(v - g.place) < 10)
                dryness = std::max(dryness, SmoothStep(g.runOut - 0.05, g.runOut + 0.15, t));
        }
        // The dry tail: paint left only on the tooth's ridges, less and less of it to the end.
        const double broken = SmoothStep(0.85 * dryness - 0.05, 0.85 * dryness + 0.05, tooth);
        // The lift: bristles leave the canvas one clump after another.
        const double lift = 1.0 - t + 0.06 * Noise(v / 6, 7.5, seed + 23);
        const double lifted = SmoothStep(-0.004, 0.004, lift);
        return std::clamp(edge * paint * broken * lifted, 0.0, 1.0);
    };
}

// --- Watercolour --------------------------------------------------------------------------------

// A wash laid with a loaded round brush: longer than wide, its outline wandering in lobes, the
// pigment heavier where the brush landed and streaked along the stroke where the hairs dragged it,
// settled in specks into the paper's hollows. Along part of its edge the wash was laid into wet
// paper and fades out over a dozen pixels; elsewhere it dried with a crisp, slightly darker edge.
// No blooms and no rims all round: those read as rings.
TBrush WatercolorBrush(TRandom& rnd, std::uint32_t seed) {
    const double length = rnd.Uniform(200, 234);
    const double width = rnd.Uniform(80, 125);
    const double x0 = (Usable - length) / 2;
    const double sag = rnd.Uniform(-0.3, 0.3) * width;
    const double body = rnd.Uniform(0.52, 0.66);
    const double fading = rnd.Uniform(0.15, 0.4); // how much lighter the wash is where it ends
    const double lobes = rnd.Uniform(6, 12);      // how far the outline wanders, in pixels
    return [=](double x, double y) {
        const double t = (x - x0) / length;
        const double tc = std::clamp(t, 0.0, 1.0);
        const double centre = CentreLine(tc, sag, x, seed);
        // Full where the brush landed, narrowing where it lifted.
        const double half = width / 2 * (1.0 - 0.35 * tc * tc) *
                            (0.75 + 0.25 * std::pow(std::sin(M_PI * (0.1 + 0.9 * tc)), 0.5));
        // Distance inside the outline: an elongated, rounded shape whose edge wanders in lobes.
        const double along = std::max(0.0, std::abs(t - 0.5) * length - (length / 2 - half));
        const double inside = half - std::hypot(along, y - centre) +
                              lobes * Fractal(x / 38, y / 38, seed) +
                              2.0 * Fractal(x / 7, y / 7, seed + 1);
        if (inside < -24)
            return 0.0;
        const double wet = SmoothStep(-0.1, 0.35, Fractal(x / 70, y / 70, seed + 4, 2));
        const double filled = SmoothStep(-1.0 - 18 * wet, 1.0 + 4 * wet, inside);
        // A crisp dried edge holds a little more pigment than the body, but only where it is crisp.
        const double dried = 1 + 0.15 * (1 - wet) * std::exp(-std::max(0.0, inside) / 3.0);
        // The body: heavier where the brush landed, streaked along the stroke, uneven in patches.
        const double streaks = 0.24 * Fractal(x / 60, y / 5, seed + 5, 3);
        const double patches = 0.14 * Fractal(x / 30, y / 30, seed + 6, 3);
        const double density = body * (1 - fading * tc) * (1 + streaks + patches);
        // Granulation: pigment settles in the paper's hollows in small clusters of specks.
        const double g = Fractal(x / 2.2, y / 2.2, seed + 2, 2);
        const double granulation = 0.86 + 0.3 * g + 0.15 * SmoothStep(0.1, 0.35, g);
        return std::clamp(density * filled * dried * granulation, 0.0, 0.95);
    };
}

// --- Crosshatching ------------------------------------------------------------------------------

// One pen line of a hatching set: where it lies across the set (pixels from the patch's centre),
// its width, its ink, where along the set it starts and stops, and its wobble.
struct TPenLine {
    double place, width, ink, start, stop;
    std::uint32_t seed;
};

// Patches of pen hatching: lines 2 to 4 pixels wide, each pressed at its start and thinning as
// the pen lifts, wobbling a little with the hand, spaced unevenly, in one direction or crossed by
// a second and sometimes a third set.
TBrush CrosshatchBrush(TRandom& rnd, std::uint32_t seed) {
    const int sets = rnd.Chance(0.3) ? 1 : (rnd.Chance(0.65) ? 2 : 3);
    const double halfW = rnd.Uniform(100, 118), halfH = rnd.Uniform(65, 112);
    struct TSet {
        double angle;
        std::vector<TPenLine> lines;
    };
    std::vector<TSet> hatching;
    double angle = rnd.Uniform(-0.5, 0.5);
    for (int k = 0; k < sets; ++k) {
        TSet set{angle, {}};
        const double reach = std::hypot(halfW, halfH);
        for (double v = -reach + rnd.Uniform(0, 8); v < reach; v += rnd.Uniform(6.5, 15.0)) {
            const double a = rnd.Uniform(0.9, 1.25) * reach;
            set.lines.push_back({v, rnd.Uniform(2.0, 3.6), rnd.Uniform(0.86, 1.0),
                                 -a + rnd.Uniform(-12, 12), a + rnd.Uniform(-12, 12),
                                 seed * 7u + std::uint32_t(set.lines.size()) + 97u * k});
        }
        hatching.push_back(std::move(set));
        angle += (rnd.Chance(0.5) ? 1 : -1) * rnd.Uniform(45, 95) * M_PI / 180;
    }
    auto line = [=](const TPenLine& l, double u, double v) {
        if (u < l.start || u > l.stop)
            return 0.0;
        const double f = (u - l.start) / (l.stop - l.start); // 0 where the pen lands
        const double wobble = 1.3 * Noise(u / 28, 0.5, l.seed) + 0.45 * Noise(u / 8, 2.5, l.seed);
        // Pressed at the start, easing off and thinning to nothing where the pen lifts.
        const double pressure =
            (1.15 - 0.4 * f) * SmoothStep(1.0, 0.9, f) * (0.92 + 0.08 * Noise(u / 15, 4.5, l.seed));
        const double half = l.width / 2 * pressure;
        if (half < 0.3)
            return 0.0;
        const double d = std::abs(v - l.place - wobble);
        return l.ink * SmoothStep(half + 0.6, half - 0.6, d) * std::min(1.0, 0.3 + half);
    };
    return [=](double x, double y) {
        // The patch: an ellipse whose edge wanders; lines stop at staggered places near it.
        const double patch = std::hypot((x - Centre) / halfW, (y - Centre) / halfH) +
                             0.08 * Fractal(x / 25, y / 25, seed);
        if (patch > 1.05)
            return 0.0;
        double clear = 1;
        for (const TSet& set : hatching) {
            const double u =
                (x - Centre) * std::cos(set.angle) + (y - Centre) * std::sin(set.angle);
            const double v =
                -(x - Centre) * std::sin(set.angle) + (y - Centre) * std::cos(set.angle);
            for (const TPenLine& l : set.lines)
                if (std::abs(v - l.place) < 8)
                    clear *= 1 - line(l, u, v);
        }
        const double fade = SmoothStep(1.05, 0.9, patch);
        return std::clamp((1 - clear) * (fade > 0.5 ? 1.0 : fade * 2), 0.0, 1.0);
    };
}

// --- Oil pastel ---------------------------------------------------------------------------------

// A stick of oil pastel dragged along the paper: opaque wax laid on the paper's ridges, with the
// hollows of its tooth breaking through in small patches drawn out along the stroke (several
// pixels across, so they stay patches when the stroke is drawn small); fuller where the stick is
// pressed mid-stroke, more broken towards the sides and the blunt, worn ends.
TBrush OilPastelBrush(TRandom& rnd, std::uint32_t seed) {
    const double length = rnd.Uniform(228, 242);
    const double width = rnd.Uniform(110, 165);
    const double coverage = rnd.Uniform(0.7, 0.82); // how much of the tooth the wax fills
    // The straight part of the stick's track; its worn ends reach half a width beyond it.
    const double x0 = (Usable - length + width) / 2, x1 = (Usable + length - width) / 2;
    const double sag = rnd.Uniform(-0.25, 0.25) * width;
    return [=](double x, double y) {
        const double t = std::clamp((x - x0) / (x1 - x0), 0.0, 1.0);
        const double centre = CentreLine(t, sag, x, seed);
        const double half = width / 2 * (0.94 + 0.06 * Noise(x / 30, 0, seed + 3));
        // The stick's worn end: blunt, squarer than a half circle.
        const double along = (x < x0 ? x0 - x : (x > x1 ? x - x1 : 0.0)) / half;
        const double across = std::abs(y - centre) / half;
        const double distance = std::cbrt(along * along * along + across * across * across);
        const double body =
            SmoothStep(-0.8, 0.8, (1 - distance) * half + 2.5 * Fractal(x / 6, y / 6, seed));
        if (body <= 0)
            return 0.0;
        const double tooth = 0.5 + 0.35 * Fractal(x / 6, y / 4.0, seed + 2, 2) +
                             0.45 * Fractal(x / 24, y / 4.5, seed + 6, 2);
        const double press = coverage * (0.88 + 0.12 * std::sin(M_PI * t)) *
                             (1 - 0.4 * SmoothStep(0.55, 1.0, distance)) *
                             (0.9 + 0.1 * Noise(x / 50, y / 9, seed + 8));
        const double wax = SmoothStep(1 - press - 0.05, 1 - press + 0.05, tooth);
        // A thin film of wax is left even where the stick skipped the hollows.
        return std::clamp(body * (0.1 + 0.9 * wax), 0.0, 1.0);
    };
}

// Rows for count brushes as every atlas lays them out: count div 8 + 1, so a full last row is
// followed by an empty one (40 oil brushes take 6 rows).
QImage MakeAtlas(int count, std::uint32_t seed, TBrush (*make)(TRandom&, std::uint32_t)) {
    QImage atlas(8 * BrushCell, BrushCell * (count / 8 + 1), QImage::Format_ARGB32);
    atlas.fill(Qt::transparent);
    TRandom rnd{std::mt19937(seed)};
    for (int k = 0; k < count; ++k)
        PutBrush(atlas, k, make(rnd, seed * 1000 + std::uint32_t(k)));
    return atlas;
}

} // namespace

QImage MakeOilBrushes() {
    return MakeAtlas(40, 1, OilBrush);
}

QImage MakeWatercolorBrushes() {
    return MakeAtlas(21, 2, WatercolorBrush);
}

QImage MakeCrosshatchBrushes() {
    return MakeAtlas(29, 3, CrosshatchBrush);
}

QImage MakeOilPastelBrushes() {
    return MakeAtlas(13, 4, OilPastelBrush);
}

} // namespace pictomill::tools
