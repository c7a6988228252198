// Makes the four built-in brush atlases in resources/: 256 x 256 cells, 8 a row, each brush a
// white picture whose alpha carries its shape and density. Painting 2 turns a brush by a random
// angle, tints it with the picture's colour and lays it where it brings the canvas closer to the
// picture, so every stroke here is drawn horizontally, left to right, and kept off the cell's
// last row and column.
//
//   oil_brushes.png          40  flat, round, filbert and fan strokes: bristle streaks,
//                                loaded heads and dry, broken tails
//   watercolor_brushes.png   21  washes and blots: pooled pigment at darker rims, soft blooms
//                                bleeding outwards, granulation
//   crosshatch_brushes.png   29  pen hatching: parallel lines in one direction, or two crossed
//   oil_pastel_brushes.png   13  waxy strokes that skip the paper's hollows, blunt broken ends
//
// Usage: make_brushes OUTPUT-FOLDER   (deterministic: the same files every time)

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>

namespace {

constexpr int Cell = 256;
constexpr int Usable = 255; // the last row and column of a cell stay transparent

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

// A brush is alpha over the cell, 0..1 at each pixel centre.
using TBrush = std::function<double(double x, double y)>;

void PutBrush(QImage& atlas, int index, const TBrush& brush) {
    const int ox = Cell * (index % 8);
    const int oy = Cell * (index / 8);
    for (int y = 0; y < Usable; ++y)
        for (int x = 0; x < Usable; ++x) {
            const int a = std::clamp(int(std::lround(255 * brush(x + 0.5, y + 0.5))), 0, 255);
            atlas.setPixel(ox + x, oy + y, qRgba(255, 255, 255, a));
        }
}

// Rows for count brushes as every atlas lays them out: count div 8 + 1, so a full last row is
// followed by an empty one (40 oil brushes take 6 rows).
QImage NewAtlas(int count) {
    QImage atlas(2048, Cell * (count / 8 + 1), QImage::Format_ARGB32);
    atlas.fill(Qt::transparent);
    return atlas;
}

struct TRandom {
    std::mt19937 engine;
    double Uniform(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(engine);
    }
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine); }
};

// --- Oil ---------------------------------------------------------------------------------------

enum class TOilShape { Flat, Round, Filbert, Fan };

TBrush OilBrush(TRandom& rnd, std::uint32_t seed) {
    const TOilShape shape = TOilShape(rnd.Int(0, 3));
    const double length = shape == TOilShape::Round ? rnd.Uniform(70, 150) : rnd.Uniform(130, 236);
    const double width = shape == TOilShape::Fan ? rnd.Uniform(110, 170) : rnd.Uniform(45, 130);
    const double x0 = (Usable - length) / 2, cy = Usable / 2.0;
    const double bend = rnd.Uniform(-0.35, 0.35) * width; // the stroke's centre line sags
    const double bristleScale = rnd.Uniform(1.2, 2.6);    // pixels across one bristle
    const double dryFrom = rnd.Uniform(0.45, 0.8);        // where along the stroke paint runs out
    const double pressure = rnd.Uniform(0.75, 0.95);
    return [=](double x, double y) {
        const double t = (x - x0) / length; // 0 at the head, 1 at the tail
        if (t < -0.1 || t > 1.1)
            return 0.0;
        const double centre = cy + bend * (4 * t * (1 - t) - 0.5);
        double half = width / 2;
        switch (shape) {
        case TOilShape::Round:
            half *= std::sqrt(std::max(0.0, 1 - std::pow(2 * t - 1, 2)));
            break;
        case TOilShape::Filbert:
            half *= std::pow(std::max(0.0, std::sin(M_PI * std::clamp(t, 0.0, 1.0))), 0.45);
            break;
        case TOilShape::Fan:
            half *= 0.55 + 0.45 * t;
            break;
        case TOilShape::Flat:
            half *= std::min(1.0, 6 * std::clamp(t, 0.0, 1.0) + 0.3);
            break;
        }
        // Ragged sides and a ragged head and tail.
        const double across = (y - centre) / std::max(1.0, half);
        const double edge = 1 - std::abs(across) + 0.12 * Fractal(x / 9, y / 9, seed);
        const double ends =
            std::min(t, 1 - t) * length / 6 + 0.15 * Fractal(x / 5, y / 5, seed + 3);
        double a = SmoothStep(0.0, 0.12, edge) * SmoothStep(0.0, 0.5, ends);
        // Bristles: streaks along the stroke, each with its own load of paint.
        const double v = (y - centre) / bristleScale;
        const double streak =
            0.5 + 0.5 * Noise(x / 40, v, seed + 7) + 0.25 * Noise(x / 12, v * 2.1, seed + 9);
        a *= 0.55 + 0.45 * std::clamp(streak, 0.0, 1.0);
        // The tail dries: bristles drop out where the paint has run thin.
        const double dry = SmoothStep(dryFrom, 1.05, t);
        const double gap = 0.5 + 0.5 * Noise(x / 18, v * 0.9, seed + 11);
        a *= 1 - SmoothStep(0.6 - 0.5 * dry, 0.75 - 0.5 * dry, 1 - gap) * dry * 1.2;
        // Paint gathers along the edges of a loaded stroke.
        a *= 1 + 0.15 * SmoothStep(0.6, 0.95, std::abs(across)) * (1 - dry);
        return std::clamp(a * pressure, 0.0, 1.0);
    };
}

// --- Watercolour --------------------------------------------------------------------------------

TBrush WatercolorBrush(TRandom& rnd, std::uint32_t seed) {
    const double radius = rnd.Uniform(45, 110);
    const double stretch = rnd.Uniform(1.0, 1.9); // washes laid along the stroke
    const double wobble = rnd.Uniform(0.18, 0.38);
    const double rim = rnd.Uniform(0.25, 0.45); // how much darker the pooled edge is
    const double body = rnd.Uniform(0.35, 0.6);
    const double bloom = rnd.Uniform(0.0, 1.0); // soft bleeding beyond the edge
    const double c = Usable / 2.0;
    return [=](double x, double y) {
        const double dx = (x - c) / stretch, dy = y - c;
        const double angle = std::atan2(dy, dx);
        const double r = std::hypot(dx, dy);
        const double outline =
            radius *
            (1 + wobble * Fractal(std::cos(angle) * 2.2 + 5, std::sin(angle) * 2.2 + 5, seed) +
             0.08 * Fractal(x / 14, y / 14, seed + 1));
        const double inside = outline - r; // pixels inside the edge, negative beyond it
        const double fill = SmoothStep(-1.5, 1.5, inside);
        // Pigment pools at the drying edge: a band a few pixels wide, darker than the wash.
        const double band = std::exp(-std::pow(inside / 5.0, 2)) * rim;
        // Granulation: pigment settles in the paper's hollows.
        const double grain = 0.85 + 0.15 * Fractal(x / 2.5, y / 2.5, seed + 2, 2);
        // Blooms: water pushed back into drying paint, feathering outwards.
        const double feather = bloom * SmoothStep(-18, 0, inside) * (1 - fill) *
                               std::max(0.0, Fractal(x / 7, y / 7, seed + 4)) * 0.9;
        const double wash = body * (0.85 + 0.3 * Fractal(x / 35, y / 35, seed + 5));
        return std::clamp((fill * (wash + band) + feather) * grain, 0.0, 1.0);
    };
}

// --- Crosshatching ------------------------------------------------------------------------------

TBrush CrosshatchBrush(TRandom& rnd, std::uint32_t seed) {
    const bool crossed = rnd.Uniform(0, 1) < 0.5;
    const double spacing = rnd.Uniform(5, 10);
    const double thickness = rnd.Uniform(0.8, 1.8);
    const double second = rnd.Uniform(40, 90) * M_PI / 180; // angle of the crossing set
    const double halfW = rnd.Uniform(60, 120), halfH = rnd.Uniform(30, 100);
    const double c = Usable / 2.0;
    // One set of parallel pen lines at angle a: distance to the nearest line, with each line
    // wavering a little and starting and stopping raggedly near the patch's edge.
    auto lines = [=](double x, double y, double a, std::uint32_t s) {
        const double u = (x - c) * std::cos(a) + (y - c) * std::sin(a);  // along the lines
        const double v = -(x - c) * std::sin(a) + (y - c) * std::cos(a); // across
        const double index = std::round(v / spacing);
        const double offset = v - index * spacing + 0.9 * Noise(u / 25, index, s);
        const double ink = SmoothStep(thickness + 0.7, thickness - 0.3, std::abs(offset));
        // Each line has its own extent and pressure.
        const double reach = 0.75 + 0.3 * Hash(int(index), 1, s);
        const double along = std::abs(u) / (halfW * reach);
        const double pressure = 0.75 + 0.25 * Hash(int(index), 2, s);
        return ink * pressure * SmoothStep(1.0, 0.85, along);
    };
    return [=](double x, double y) {
        const double nx = (x - c) / halfW, ny = (y - c) / halfH;
        const double patch =
            SmoothStep(1.05, 0.8, std::hypot(nx, ny) + 0.15 * Fractal(x / 20, y / 20, seed));
        double a = lines(x, y, 0.0, seed + 1);
        if (crossed)
            a = 1 - (1 - a) * (1 - lines(x, y, second, seed + 2));
        return std::clamp(a * patch, 0.0, 1.0);
    };
}

// --- Oil pastel ---------------------------------------------------------------------------------

TBrush OilPastelBrush(TRandom& rnd, std::uint32_t seed) {
    const double length = rnd.Uniform(100, 200);
    const double width = rnd.Uniform(40, 100);
    const double coverage = rnd.Uniform(0.5, 0.8); // how much of the paper's tooth it fills
    const double x0 = (Usable - length) / 2, x1 = x0 + length, cy = Usable / 2.0;
    const double sag = rnd.Uniform(-0.25, 0.25) * width;
    return [=](double x, double y) {
        // A capsule along a gently curved line: the stick's worn, rounded end at each side.
        const double t = std::clamp((x - x0) / length, 0.0, 1.0);
        const double centre = cy + sag * (4 * t * (1 - t) - 0.5);
        const double half = width / 2 * (0.9 + 0.1 * Noise(x / 30, 0, seed + 3));
        const double along = x < x0 ? x0 - x : (x > x1 ? x - x1 : 0.0);
        const double distance = std::hypot(along, y - centre) / half; // 1 on the outline
        const double edge = 1 - distance + 0.12 * Fractal(x / 7, y / 7, seed);
        const double body = SmoothStep(0.0, 0.1, edge);
        // Wax sits on the ridges of the paper and skips the hollows: a grain drawn out along the
        // stroke, thresholded against the pressure, which is highest mid-stroke and falls off
        // towards the edges, where the stick barely touches.
        const double tooth = 0.5 + 0.5 * Fractal(x / 9, y / 1.4, seed + 2, 3) +
                             0.12 * Noise(x / 1.5, y / 1.5, seed + 5);
        const double pressure = coverage * (0.85 + 0.15 * std::sin(M_PI * t)) *
                                (1 - 0.45 * SmoothStep(0.5, 1.0, distance));
        const double wax = SmoothStep(1 - pressure - 0.06, 1 - pressure + 0.06, tooth);
        return std::clamp(body * (0.15 + 0.85 * wax), 0.0, 1.0);
    };
}

bool MakeAtlas(const QString& path, int count, std::uint32_t seed,
               TBrush (*make)(TRandom&, std::uint32_t)) {
    QImage atlas = NewAtlas(count);
    TRandom rnd{std::mt19937(seed)};
    for (int k = 0; k < count; ++k)
        PutBrush(atlas, k, make(rnd, seed * 1000 + std::uint32_t(k)));
    return atlas.save(path, "PNG");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_brushes OUTPUT-FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const bool ok = MakeAtlas(out.filePath("oil_brushes.png"), 40, 1, OilBrush) &&
                    MakeAtlas(out.filePath("watercolor_brushes.png"), 21, 2, WatercolorBrush) &&
                    MakeAtlas(out.filePath("crosshatch_brushes.png"), 29, 3, CrosshatchBrush) &&
                    MakeAtlas(out.filePath("oil_pastel_brushes.png"), 13, 4, OilPastelBrush);
    if (!ok) {
        std::fprintf(stderr, "make_brushes: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
