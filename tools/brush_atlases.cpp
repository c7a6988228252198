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

// --- Oil ---------------------------------------------------------------------------------------

enum class TOilShape { Flat, Round, Filbert, Fan };

// One bristle's share of the stroke: where it lies across the brush (in bristle spacings from its
// place), how much paint it carries, where along the stroke that paint runs thin, and where the
// bristle leaves the canvas.
struct TBristle {
    double offset, spread, load, runOut, end;
};

TBrush OilBrush(TRandom& rnd, std::uint32_t seed) {
    const TOilShape shape = TOilShape(rnd.Int(0, 3));
    const double length = shape == TOilShape::Round ? rnd.Uniform(90, 170) : rnd.Uniform(140, 228);
    const double width = shape == TOilShape::Fan ? rnd.Uniform(100, 160) : rnd.Uniform(45, 125);
    const double x0 = (Usable - length) / 2;
    const double bend = rnd.Uniform(-0.3, 0.3) * width; // the stroke's centre line sags
    const double spacing = shape == TOilShape::Fan ? rnd.Uniform(4.0, 5.5) : rnd.Uniform(2.6, 3.8);
    const int count = std::max(8, int(width / spacing));
    const double dryFrom = rnd.Uniform(0.3, 0.7); // where the first bristles run thin
    const double pressure = rnd.Uniform(0.88, 1.0);
    const double swell = rnd.Uniform(0.0, 0.2); // pressure mid-stroke
    // Paint laid between the bristles while the brush is wet.
    const double fill = shape == TOilShape::Fan ? 0.12 : rnd.Uniform(0.3, 0.45);
    std::vector<TBristle> bristles(static_cast<std::size_t>(count));
    for (int j = 0; j < count; ++j) {
        TBristle& b = bristles[std::size_t(j)];
        // Neighbouring bristles clump together and carry much the same load.
        const double clump = 0.5 + 0.5 * Noise(j / 3.5, 0.5, seed + 21);
        b.offset = rnd.Uniform(-0.22, 0.22);
        b.spread = rnd.Uniform(0.2, 0.42);
        b.load = 0.3 + 0.7 * std::clamp(0.65 * clump + 0.35 * rnd.Uniform(0, 1), 0.0, 1.0);
        b.runOut = dryFrom + (1.0 - dryFrom) * rnd.Uniform(0.1, 1.0) * (0.5 + 0.5 * b.load);
        b.end = rnd.Uniform(0.86, 1.04);
    }
    return [=](double x, double y) {
        const double t = (x - x0) / length; // 0 where the brush lands, 1 where it lifts
        if (t < -0.08 || t > 1.1)
            return 0.0;
        const double tc = std::clamp(t, 0.0, 1.0);
        const double centre = Centre + bend * (4 * tc * (1 - tc) - 0.5);
        double profile = 1;
        switch (shape) {
        case TOilShape::Flat:
            profile = std::min(1.0, 5 * tc + 0.6);
            break;
        case TOilShape::Round:
            profile = std::pow(std::sin(M_PI * tc), 0.55);
            break;
        case TOilShape::Filbert:
            // A rounded head, then the full width to the end.
            profile = tc < 0.3 ? std::pow(std::sin(M_PI / 2 * tc / 0.3), 0.5) : 1.0;
            break;
        case TOilShape::Fan:
            profile = 0.45 + 0.55 * std::sqrt(tc);
            break;
        }
        const double half = width / 2 * profile;
        if (half < 0.5)
            return 0.0;
        // Ragged, anti-aliased sides: a pixel or two of soft falloff, never a hard step.
        const double fromSide = (1 - std::abs(y - centre) / half) * half;
        const double side = SmoothStep(0.0, 2.2, fromSide + 1.3 * Fractal(x / 7, y / 7, seed));
        if (side <= 0)
            return 0.0;
        // The landing: a ragged start, heavy with paint.
        const double start = SmoothStep(-0.03, 0.03, t + 0.05 * Fractal(y / 9, 3.5, seed + 3));
        const double loadedHead = 0.45 * (1 - SmoothStep(0.02, 0.16, t));
        // Bristles: tracks along the stroke, each with its own load, laid while it has paint and
        // broken by the paper's tooth once it runs dry.
        // Bristles keep their places across the full width; a narrower profile only masks them.
        const double u = (y - centre) / width * count + 0.5 * count;
        const int j0 = int(std::floor(u));
        const double tooth = 0.5 + 0.5 * (0.7 * Fractal(x / 6, y / 1.7, seed + 17, 3) +
                                          0.3 * Noise(x / 1.4, y / 1.4, seed + 19));
        double streaks = 0, wet = 0, weights = 0;
        for (int j = j0 - 1; j <= j0 + 1; ++j) {
            if (j < 0 || j >= count)
                continue;
            const TBristle& b = bristles[std::size_t(j)];
            const double d = u - (j + 0.5 + b.offset + 0.3 * Noise(x / 28, j * 1.7, seed + 13));
            const double w = std::exp(-d * d / (2 * b.spread * b.spread));
            // Each bristle carries more paint here and less there along its track.
            const double load = b.load * (0.72 + 0.28 * Noise(x / 16, j * 2.3, seed + 29));
            const double dry = SmoothStep(b.runOut - 0.06, b.runOut + 0.2, t);
            const double laid = 1 - SmoothStep(b.end - 0.05, b.end, t);
            const double breaks =
                SmoothStep(0.25 + 0.5 * dry - 0.08, 0.25 + 0.5 * dry + 0.08, tooth);
            streaks += w * load * laid * ((1 - dry) + dry * breaks);
            wet += std::exp(-d * d / 2) * (1 - dry) * laid;
            weights += std::exp(-d * d / 2);
        }
        const double wetness = weights > 0 ? wet / weights : 0.0;
        const double push = pressure * (1 + swell * std::sin(M_PI * tc)) *
                            (0.9 + 0.1 * Noise(x / 40, 0.5, seed + 5));
        const double a = (fill * wetness + loadedHead * wetness + 0.8 * streaks) * push;
        return std::clamp(a * side * start, 0.0, 1.0);
    };
}

// --- Watercolour --------------------------------------------------------------------------------

TBrush WatercolorBrush(TRandom& rnd, std::uint32_t seed) {
    const double radius = rnd.Uniform(55, 100);
    const double stretch = rnd.Uniform(1.0, 1.6); // washes laid along the stroke
    const double wobble = rnd.Uniform(0.12, 0.3);
    const double body = rnd.Uniform(0.26, 0.42);
    const double rim = rnd.Uniform(0.4, 0.6); // pigment pooled at the drying edge
    const double rimWidth = rnd.Uniform(2.5, 6.0);
    const bool softEdge = rnd.Chance(0.4); // part of the wash laid into wet paper
    const double softAngle = rnd.Uniform(-M_PI, M_PI);
    const bool bloom = rnd.Chance(0.3); // water run back into the drying wash
    const double bloomX = rnd.Uniform(-0.35, 0.35) * radius * stretch;
    const double bloomY = rnd.Uniform(-0.35, 0.35) * radius;
    const double bloomRadius = rnd.Uniform(0.3, 0.5) * radius;
    return [=](double x, double y) {
        const double dx = (x - Centre) / stretch, dy = y - Centre;
        const double angle = std::atan2(dy, dx);
        const double r = std::hypot(dx, dy);
        const double outline =
            radius *
            (1 + wobble * Fractal(std::cos(angle) * 1.8 + 5, std::sin(angle) * 1.8 + 5, seed) +
             0.05 * Fractal(x / 10, y / 10, seed + 1));
        const double inside = outline - r; // pixels inside the edge, negative beyond it
        if (inside < -16)
            return 0.0;
        // Wet into wet the pigment fades out over a dozen pixels; elsewhere the edge dried crisp.
        const double soft = softEdge ? SmoothStep(0.2, 0.9, std::cos(angle - softAngle)) : 0.0;
        const double filled = SmoothStep(-1.2 - 13 * soft, 1.0, inside);
        // The pooled rim: dense at the edge, thinning inwards, heavier in places.
        const double rimLoad =
            rim * (1 - soft) * (0.65 + 0.35 * Noise(angle * 2.5 + 9, 1.5, seed + 7));
        const double pooled =
            rimLoad * std::exp(-std::max(0.0, inside) / rimWidth) * SmoothStep(-0.7, 0.7, inside);
        // The body: uneven where the water carried more or less pigment.
        double wash = body * (0.8 + 0.4 * Fractal(x / 45, y / 45, seed + 5));
        double bloomLine = 0;
        if (bloom) {
            const double bx = x - Centre - bloomX, by = y - Centre - bloomY;
            const double bAngle = std::atan2(by, bx);
            const double bEdge =
                bloomRadius *
                    (1 + 0.35 * Fractal(std::cos(bAngle) * 4, std::sin(bAngle) * 4, seed + 11) +
                     0.1 * Fractal(x / 4, y / 4, seed + 12)) -
                std::hypot(bx, by);
            // Inside a bloom the pigment was pushed out to a ragged, darker cauliflower edge,
            // leaving a paler centre that grows paler towards the middle.
            wash *= 1 - SmoothStep(-1.0, 3.0, bEdge) *
                            (0.2 + 0.25 * SmoothStep(0.0, bloomRadius, bEdge));
            bloomLine = 0.22 * std::exp(-std::max(0.0, -bEdge) / 1.5 - std::max(0.0, bEdge) / 5) *
                        SmoothStep(0.0, 4.0, inside);
        }
        // Granulation: pigment settles in the paper's hollows in fine specks.
        const double g = Fractal(x / 1.7, y / 1.7, seed + 2, 2);
        const double granulation = 0.72 + 0.28 * (0.5 + g) + 0.12 * SmoothStep(0.15, 0.45, g);
        return std::clamp((wash * filled + pooled + bloomLine) * granulation, 0.0, 0.97);
    };
}

// --- Crosshatching ------------------------------------------------------------------------------

TBrush CrosshatchBrush(TRandom& rnd, std::uint32_t seed) {
    const int sets = rnd.Chance(0.35) ? 1 : (rnd.Chance(0.75) ? 2 : 3);
    const double spacing = rnd.Uniform(7.5, 12.0);
    const double thickness = rnd.Uniform(1.1, 1.9); // half the pen line's width: thick enough to
                                                    // survive a stroke drawn small
    const double halfW = rnd.Uniform(70, 112), halfH = rnd.Uniform(35, 95);
    double angles[3] = {0, 0, 0};
    angles[1] = (rnd.Chance(0.5) ? 1 : -1) * rnd.Uniform(35, 90) * M_PI / 180;
    angles[2] = angles[1] + (angles[1] > 0 ? -1 : 1) * rnd.Uniform(50, 80) * M_PI / 180;
    // One set of parallel pen lines at angle a, inside the patch scaled by reach. Each line bows
    // a little with the hand, starts with the pen pressed and thins where the pen lifts; lines
    // stop at staggered places, so the patch's edge is made of line ends.
    auto lines = [=](double x, double y, double a, double reach, std::uint32_t s) {
        const double u = (x - Centre) * std::cos(a) + (y - Centre) * std::sin(a);  // along
        const double v = -(x - Centre) * std::sin(a) + (y - Centre) * std::cos(a); // across
        const int index = int(std::lround(v / spacing));
        const double bow = 1.4 * Hash(index, 3, s) * ((u / halfW) * (u / halfW) - 0.3);
        const double offset = v - index * spacing - 0.18 * spacing * Hash(index, 4, s) - bow -
                              0.35 * Noise(u / 30, index, s);
        const double patch = std::hypot((x - Centre) / halfW, (y - Centre) / halfH) / reach;
        const double limit = 1 + 0.13 * Hash(index, 1, s);
        // Where the pen leaves the paper (the far end along the line) the line thins away.
        const double lift =
            u > 0 ? SmoothStep(limit, limit - 0.22, patch) : SmoothStep(limit, limit - 0.05, patch);
        const double width = thickness * (0.85 + 0.15 * Hash(index, 5, s)) * lift;
        if (width < 0.15)
            return 0.0;
        const double ink = SmoothStep(width + 0.6, width - 0.6, std::abs(offset));
        return ink * (0.82 + 0.15 * Hash(index, 2, s)) * std::min(1.0, 0.4 + width);
    };
    return [=](double x, double y) {
        double clear = 1;
        for (int k = 0; k < sets; ++k)
            clear *= 1 - lines(x, y, angles[k], 1 - 0.12 * k, seed + std::uint32_t(k) * 31u);
        return std::clamp(1 - clear, 0.0, 1.0);
    };
}

// --- Oil pastel ---------------------------------------------------------------------------------

TBrush OilPastelBrush(TRandom& rnd, std::uint32_t seed) {
    const double length = rnd.Uniform(120, 205);
    const double width = rnd.Uniform(50, 105);
    const double coverage = rnd.Uniform(0.62, 0.8); // how much of the paper's tooth it fills
    const double x0 = (Usable - length) / 2, x1 = x0 + length;
    const double sag = rnd.Uniform(-0.25, 0.25) * width;
    return [=](double x, double y) {
        const double t = std::clamp((x - x0) / length, 0.0, 1.0);
        const double centre = Centre + sag * (4 * t * (1 - t) - 0.5);
        const double half = width / 2 * (0.92 + 0.08 * Noise(x / 30, 0, seed + 3));
        // The stick's worn end: blunt, squarer than a half circle.
        const double along = (x < x0 ? x0 - x : (x > x1 ? x - x1 : 0.0)) / half;
        const double acrossN = std::abs(y - centre) / half;
        const double distance = std::cbrt(along * along * along + acrossN * acrossN * acrossN);
        const double body =
            SmoothStep(0.0, 2.0, (1 - distance) * half + 1.6 * Fractal(x / 5, y / 5, seed));
        if (body <= 0)
            return 0.0;
        // Wax sits on the ridges of the paper and skips the hollows: the paper's grain plus marks
        // dragged along the stroke, thresholded against the pressure, highest mid-stroke and
        // falling off towards the sides, where the stick barely touches.
        const double tooth = 0.5 + 0.4 * Fractal(x / 2.0, y / 2.0, seed + 2, 2) +
                             0.75 * Fractal(x / 14, y / 1.6, seed + 6, 2);
        const double press = coverage * (0.85 + 0.15 * std::sin(M_PI * t)) *
                             (1 - 0.55 * SmoothStep(0.45, 1.0, distance)) *
                             (0.88 + 0.12 * Noise(x / 50, y / 7, seed + 8));
        const double wax = SmoothStep(1 - press - 0.07, 1 - press + 0.07, tooth);
        // A thin film of wax is left even where the stick skipped.
        return std::clamp(body * (0.1 * press + 0.88 * wax), 0.0, 1.0);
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
