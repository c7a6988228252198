// Makes resources/pencil_texture.png: 512 x 166 opaque grey pencil shading whose tone rises from
// dark graphite on the left to bare paper on the right.
//
// The shading is built the way a pencil lays it: layers of long, slightly wavering horizontal
// strokes, each tapering in and out, whose graphite catches only on the ridges of the paper's
// tooth. Dark columns get many layers, light columns few, so the light end shows sparse strokes
// on paper rather than a faint copy of the dark end. A last, gentle per-column correction brings
// every column to the tone and spread that Pencil Sketch 1 is tuned for:
//   mean  38 at column 0, 82 at 128, 182 at 256, 243 at 384, 250..251 from 416 on;
//   spread 12 below column 128, about 20 from 150 to 300, 13 at 350, 7 at 400, under 2 from 430;
//   exactly 251 (bare paper) from column 464 on.
//
// Usage: make_pencil_texture OUTPUT.png   (deterministic: the same file every time)

#include <QCoreApplication>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int Width = 512;
constexpr int Height = 166;
constexpr int PaperColumn = 464; // from here on, bare paper
constexpr double Paper = 251.0;
constexpr int Layers = 7;

struct Knot {
    double column, value;
};

// Piecewise-linear through the knots.
double Interpolate(const std::vector<Knot>& knots, double x) {
    if (x <= knots.front().column)
        return knots.front().value;
    for (size_t i = 1; i < knots.size(); ++i) {
        if (x <= knots[i].column) {
            const Knot& a = knots[i - 1];
            const Knot& b = knots[i];
            return a.value + (b.value - a.value) * (x - a.column) / (b.column - a.column);
        }
    }
    return knots.back().value;
}

const std::vector<Knot> MeanTone = {{0, 38},    {32, 42},   {64, 49},   {96, 65},   {128, 82},
                                    {160, 92},  {192, 121}, {224, 147}, {256, 182}, {288, 201},
                                    {320, 222}, {352, 237}, {384, 243}, {416, 250}, {463, 251}};
const std::vector<Knot> Spread = {{0, 12},   {128, 12}, {150, 20},  {300, 20},
                                  {350, 13}, {400, 7},  {430, 1.6}, {463, 0.8}};

using Field = std::vector<double>; // Height rows of Width values

double& At(Field& f, int x, int y) {
    return f[size_t(y) * Width + size_t(x)];
}

// The paper's tooth: fine noise stretched a little along the rows.
Field PaperTooth(std::mt19937& rng) {
    std::normal_distribution<double> noise(0.0, 1.0);
    Field raw(size_t(Width) * Height);
    for (double& v : raw)
        v = noise(rng);
    Field tooth(raw.size());
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            double sum = 0;
            for (int dx = -2; dx <= 2; ++dx) {
                const int sx = std::clamp(x + dx, 0, Width - 1);
                sum += raw[size_t(y) * Width + sx] * (dx == 0 ? 2.0 : 1.0);
                sum += 0.35 * raw[size_t((y + 1) % Height) * Width + sx];
            }
            At(tooth, x, y) = sum;
        }
    }
    // Graphite catches on the ridges: map the noise to how much of a stroke a pixel takes,
    // 0.3 in the hollows to 1 on the ridges.
    double sum = 0, sq = 0;
    for (double v : tooth) {
        sum += v;
        sq += v * v;
    }
    const double mean = sum / double(tooth.size());
    const double sd = std::sqrt(sq / double(tooth.size()) - mean * mean);
    for (double& v : tooth)
        v = 0.3 + 0.7 * std::clamp(0.5 + (v - mean) / (2.5 * sd), 0.0, 1.0);
    return tooth;
}

// One layer of strokes: graphite coverage 0..1 per pixel, rows wrapping so the strip tiles.
Field StrokeLayer(std::mt19937& rng) {
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::normal_distribution<double> normal(0.0, 1.0);
    Field cover(size_t(Width) * Height, 0.0);
    const int strokes = 420;
    for (int s = 0; s < strokes; ++s) {
        const double length = 50 + 140 * uniform(rng);
        const double x0 = -length * 0.5 + (Width + length * 0.5) * uniform(rng);
        const double y0 = Height * uniform(rng);
        const double slope = 0.025 * normal(rng);
        const double halfWidth = 0.7 + 0.9 * uniform(rng);
        const double pressure = 0.35 + 0.6 * uniform(rng);
        const double wobblePhase = 6.28 * uniform(rng);
        const double wobbleLength = 30 + 60 * uniform(rng);
        for (int t = 0; t < int(length); ++t) {
            const int x = int(x0) + t;
            if (x < 0 || x >= Width)
                continue;
            // Pressure rises and falls along the stroke, with a little hesitation in it.
            const double along = std::pow(std::sin(M_PI * (t + 0.5) / length), 0.6) *
                                 (0.85 + 0.15 * std::sin(t / 7.0 + wobblePhase));
            const double yc =
                y0 + slope * t + 0.6 * std::sin(t / wobbleLength * 6.28 + wobblePhase);
            for (int dy = -3; dy <= 3; ++dy) {
                const int yi = int(std::floor(yc)) + dy;
                const double d = std::abs(yi + 0.5 - yc) / halfWidth;
                if (d >= 1)
                    continue;
                const double a = pressure * along * (1 - d * d);
                double& c = At(cover, x, ((yi % Height) + Height) % Height);
                c = 1 - (1 - c) * (1 - a);
            }
        }
    }
    return cover;
}

double ColumnMean(const Field& f, int x) {
    double sum = 0;
    for (int y = 0; y < Height; ++y)
        sum += f[size_t(y) * Width + x];
    return sum / Height;
}

double ColumnSpread(const Field& f, int x, double mean) {
    double sum = 0;
    for (int y = 0; y < Height; ++y) {
        const double d = f[size_t(y) * Width + x] - mean;
        sum += d * d;
    }
    return std::sqrt(sum / Height);
}

// Averages a per-column figure over neighbouring columns, so that corrections vary slowly and
// never show as vertical bands.
std::vector<double> Smooth(const std::vector<double>& v, int radius) {
    std::vector<double> out(v.size());
    for (int x = 0; x < int(v.size()); ++x) {
        double sum = 0;
        int n = 0;
        for (int d = -radius; d <= radius; ++d) {
            const int i = x + d;
            if (i >= 0 && i < PaperColumn) {
                sum += v[size_t(i)];
                ++n;
            }
        }
        out[size_t(x)] = n ? sum / n : v[size_t(x)];
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pencil_texture OUTPUT.png\n");
        return 2;
    }
    std::mt19937 rng(20261215);
    const Field tooth = PaperTooth(rng);
    std::vector<Field> layers;
    double meanCover = 0;
    for (int k = 0; k < Layers; ++k) {
        layers.push_back(StrokeLayer(rng));
        for (size_t i = 0; i < layers.back().size(); ++i)
            meanCover += layers.back()[i] * tooth[i];
    }
    meanCover /= double(Layers) * Width * Height;

    // How many layers each column needs for its tone, fractional at the front layer.
    const double darkest = 215.0;
    Field shade(size_t(Width) * Height);
    for (int x = 0; x < Width; ++x) {
        const double coverage = std::clamp((Paper - Interpolate(MeanTone, x)) / darkest, 0.0, 0.97);
        const double needed =
            std::clamp(std::log(1 - coverage) / std::log(1 - meanCover), 0.0, double(Layers));
        for (int y = 0; y < Height; ++y) {
            double bare = 1;
            const size_t i = size_t(y) * Width + x;
            for (int k = 0; k < Layers; ++k) {
                const double weight = std::clamp(needed - k, 0.0, 1.0);
                bare *= 1 - weight * layers[size_t(k)][i] * tooth[i];
            }
            shade[i] = Paper - darkest * (1 - bare);
        }
    }

    // Gentle correction to the tabled tone and spread, from smoothed column statistics.
    std::vector<double> means(Width), spreads(Width);
    for (int x = 0; x < Width; ++x) {
        means[size_t(x)] = ColumnMean(shade, x);
        spreads[size_t(x)] = std::max(0.5, ColumnSpread(shade, x, means[size_t(x)]));
    }
    const std::vector<double> smoothMeans = Smooth(means, 6);
    const std::vector<double> smoothSpreads = Smooth(spreads, 6);
    Field out(shade.size());
    for (int x = 0; x < Width; ++x) {
        const double gain = Interpolate(Spread, x) / smoothSpreads[size_t(x)];
        for (int y = 0; y < Height; ++y) {
            const size_t i = size_t(y) * Width + x;
            out[i] = Interpolate(MeanTone, x) + (shade[i] - smoothMeans[size_t(x)]) * gain;
        }
    }

    QImage image(Width, Height, QImage::Format_RGB32);
    for (int x = 0; x < Width; ++x) {
        // Round and clamp, then shift the column by what rounding and clamping moved its mean.
        std::vector<int> column(Height);
        double sum = 0;
        for (int y = 0; y < Height; ++y) {
            column[size_t(y)] = std::clamp(int(std::lround(At(out, x, y))), 0, 255);
            sum += column[size_t(y)];
        }
        const int shift = int(std::lround(Interpolate(MeanTone, x) - sum / Height));
        for (int y = 0; y < Height; ++y) {
            int grey = std::clamp(column[size_t(y)] + shift, 0, 255);
            if (x >= PaperColumn)
                grey = int(Paper);
            else if (x >= 430)
                grey = std::min(grey, 251);
            image.setPixel(x, y, qRgb(grey, grey, grey));
        }
    }

    for (int x : {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 430, 464}) {
        Field f(size_t(Width) * Height);
        double sum = 0, sq = 0;
        for (int y = 0; y < Height; ++y) {
            const double g = qRed(image.pixel(x, y));
            sum += g;
            sq += g * g;
        }
        const double mean = sum / Height;
        std::printf("column %3d  mean %6.1f  spread %5.1f\n", x, mean,
                    std::sqrt(std::max(0.0, sq / Height - mean * mean)));
    }
    if (!image.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "make_pencil_texture: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
