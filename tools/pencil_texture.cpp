// SPDX-License-Identifier: Apache-2.0
#include "pencil_texture.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "spread.h"

namespace pictomill::tools {
namespace {

// The shading is built the way a pencil lays it: layers of long strokes, each tapering in and out
// with the pressure of the hand, whose graphite catches only on the ridges of the paper's tooth.
// Light columns take the first layers only, laid close to the rows; darker columns take more,
// and the later layers cross the first at an angle, as shading is built up by hatching over
// hatching. A last, gentle per-column correction brings every column to the tabled tone and to
// the spread Pencil Sketch 1 is tuned for: about 12 below column 128, 20 from 150 to 300, 13 at
// 350, 7 at 400, under 2 from 430, none from 464.

constexpr int Width = PencilTextureWidth;
constexpr int Height = PencilTextureHeight;
constexpr double Paper = PencilPaperTone;
constexpr int Layers = 7;
// The direction of each layer's strokes against the rows, in radians.
constexpr double LayerAngle[Layers] = {0.0, 0.04, -0.05, 0.38, -0.42, 0.7, -0.75};

struct Knot {
    double column, value;
};

// Piecewise-linear through the knots.
double Interpolate(const std::vector<Knot>& knots, double x) {
    if (x <= knots.front().column)
        return knots.front().value;
    for (std::size_t i = 1; i < knots.size(); ++i) {
        if (x <= knots[i].column) {
            const Knot& a = knots[i - 1];
            const Knot& b = knots[i];
            return a.value + (b.value - a.value) * (x - a.column) / (b.column - a.column);
        }
    }
    return knots.back().value;
}

std::vector<Knot> MeanToneKnots() {
    std::vector<Knot> knots;
    for (const TColumnTone& t : PencilColumnTones())
        knots.push_back({double(t.column), double(t.tone)});
    knots.push_back({PencilPaperColumn - 1, Paper});
    return knots;
}

const std::vector<Knot> Spread = {{0, 13},   {128, 12}, {150, 20},  {300, 20},
                                  {350, 13}, {400, 7},  {430, 1.6}, {463, 0.8}};

using Field = std::vector<double>; // Height rows of Width values

double& At(Field& f, int x, int y) {
    return f[std::size_t(y) * Width + std::size_t(x)];
}

// The paper's tooth: fine noise stretched a little along the rows, mapped to how much of a
// stroke a pixel takes, 0.3 in the hollows to 1 on the ridges.
Field PaperTooth(std::mt19937& rng) {
    std::normal_distribution<double> noise(0.0, 1.0);
    Field raw(std::size_t(Width) * Height);
    for (double& v : raw)
        v = noise(rng);
    Field tooth(raw.size());
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            double sum = 0;
            // Three rows deep, as the strokes are: a hollow the graphite skips spans the mark.
            for (int dx = -2; dx <= 2; ++dx) {
                const int sx = std::clamp(x + dx, 0, Width - 1);
                for (int dy = -1; dy <= 1; ++dy)
                    sum += raw[std::size_t((y + dy + Height) % Height) * Width + sx] *
                           (dx == 0 ? 2.0 : 1.0) * (dy == 0 ? 1.0 : 0.8);
            }
            At(tooth, x, y) = sum;
        }
    }
    const TSpread spread = SpreadOf(tooth);
    for (double& v : tooth)
        v = 0.3 + 0.7 * std::clamp(0.5 + (v - spread.Mean) / (2.5 * spread.Deviation), 0.0, 1.0);
    return tooth;
}

// One layer of about `count` strokes at about `angle` to the rows: graphite coverage 0..1 per
// pixel, rows wrapping so the strip tiles vertically. Strokes differ in length, weight, width and
// in how the pressure comes and goes along them, so no one mark repeats.
Field StrokeLayer(std::mt19937& rng, double angle, int count = 430) {
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::normal_distribution<double> normal(0.0, 1.0);
    Field cover(std::size_t(Width) * Height, 0.0);
    const int strokes = int(count / std::max(0.45, std::cos(angle)));
    for (int s = 0; s < strokes; ++s) {
        const double length = 70 + 250 * uniform(rng) * uniform(rng) + 60 * uniform(rng);
        const double a = angle + 0.06 * normal(rng);
        const double dx = std::cos(a), dy = std::sin(a);
        const double x0 = -length * dx * 0.6 + (Width + length * dx * 0.6) * uniform(rng);
        const double y0 = Height * uniform(rng);
        // Marks 2 to 4 rows thick: Pencil Sketch 1 reads one texture row per drawn row, so a
        // thinner mark would reach the drawing as a hairline streak.
        const double halfWidth = 1.3 + 0.7 * uniform(rng) * uniform(rng) + 0.4 * uniform(rng);
        const double weight = 0.3 + 0.65 * uniform(rng);
        const double bow = 0.0006 * normal(rng); // the arc of the wrist
        const double taperIn = 0.15 + 0.5 * uniform(rng), taperOut = 0.3 + 0.6 * uniform(rng);
        double phase[3];
        for (double& p : phase)
            p = 6.283 * uniform(rng);
        for (int t = 0; t < int(length); ++t) {
            const double f = (t + 0.5) / length;
            // Pressure: eased in and lifted out, with the hand's slow swell and quick hesitations.
            const double in = std::min(1.0, f / (taperIn * 0.5));
            const double out = std::min(1.0, (1 - f) / (taperOut * 0.5));
            const double swell = 0.8 + 0.2 * std::sin(6.283 * f * 1.3 + phase[0]) +
                                 0.08 * std::sin(t / 4.3 + phase[1]);
            const double pressure = weight * std::pow(in, 0.7) * std::pow(out, 0.9) * swell;
            const double xc = x0 + dx * t - dy * bow * t * (length - t);
            const double yc =
                y0 + dy * t + dx * bow * t * (length - t) + 0.5 * std::sin(t / 37.0 + phase[2]);
            const int x = int(std::floor(xc));
            if (x < 0 || x >= Width)
                continue;
            const double w = halfWidth * (0.6 + 0.4 * std::min(in, out) + 0.3 * pressure);
            for (int oy = -4; oy <= 4; ++oy) {
                const int yi = int(std::floor(yc)) + oy;
                const double d = std::abs(yi + 0.5 - yc) / w;
                if (d >= 1)
                    continue;
                const double c = std::clamp(pressure * (1 - d * d), 0.0, 1.0);
                double& cell = At(cover, x, ((yi % Height) + Height) % Height);
                cell = 1 - (1 - cell) * (1 - c);
            }
        }
    }
    return cover;
}

double ColumnMean(const Field& f, int x) {
    double sum = 0;
    for (int y = 0; y < Height; ++y)
        sum += f[std::size_t(y) * Width + x];
    return sum / Height;
}

double ColumnSpread(const Field& f, int x, double mean) {
    double sum = 0;
    for (int y = 0; y < Height; ++y) {
        const double d = f[std::size_t(y) * Width + x] - mean;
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
            if (i >= 0 && i < PencilPaperColumn) {
                sum += v[std::size_t(i)];
                ++n;
            }
        }
        out[std::size_t(x)] = n ? sum / n : v[std::size_t(x)];
    }
    return out;
}

} // namespace

const std::vector<TColumnTone>& PencilColumnTones() {
    static const std::vector<TColumnTone> tones = {
        {0, 38},    {32, 42},   {64, 49},   {96, 65},   {128, 82},  {160, 92},  {192, 121},
        {224, 147}, {256, 182}, {288, 201}, {320, 222}, {352, 237}, {384, 243}, {416, 250}};
    return tones;
}

QImage MakePencilTexture() {
    const std::vector<Knot> meanTone = MeanToneKnots();
    std::mt19937 rng(20261215);
    const Field tooth = PaperTooth(rng);
    std::vector<Field> layers;
    std::vector<double> layerCover;
    for (int k = 0; k < Layers; ++k) {
        layers.push_back(StrokeLayer(rng, LayerAngle[k]));
        double cover = 0;
        for (std::size_t i = 0; i < layers.back().size(); ++i)
            cover += layers.back()[i] * tooth[i];
        layerCover.push_back(cover / (double(Width) * Height));
    }
    // Heavy shading: graphite fills the paper's hollows and a few strokes pressed hard shine
    // darker still. Pencil Sketch 1 subtracts the texture's grain from the picture, so these
    // strokes, rather than specks of paper, are what keeps its darkest tones from going flat
    // black: they come out as the sheen of dense graphite.
    const Field burnished = StrokeLayer(rng, 0.03, 120);

    // How many layers each column needs for its tone, fractional at the last one it takes.
    const double darkest = 225.0;
    Field shade(std::size_t(Width) * Height);
    for (int x = 0; x < Width; ++x) {
        const double coverage = std::clamp((Paper - Interpolate(meanTone, x)) / darkest, 0.0, 0.97);
        double needed = 0, bare = 1;
        for (int k = 0; k < Layers && bare > 1 - coverage; ++k) {
            const double after = bare * (1 - layerCover[std::size_t(k)]);
            needed += after <= 1 - coverage ? (bare - (1 - coverage)) / (bare - after) : 1.0;
            bare = after;
        }
        const double heavy = 1 - std::clamp((x - 30.0) / 90.0, 0.0, 1.0);
        for (int y = 0; y < Height; ++y) {
            double left = 1;
            const std::size_t i = std::size_t(y) * Width + x;
            const double catches = tooth[i] + (1 - tooth[i]) * 0.85 * heavy;
            for (int k = 0; k < Layers; ++k) {
                const double weight = std::clamp(needed - k, 0.0, 1.0);
                left *= 1 - weight * layers[std::size_t(k)][i] * catches;
            }
            shade[i] = Paper - darkest * (1 - left) - 60 * heavy * burnished[i];
        }
    }

    // Gentle correction to the tabled tone and spread, from smoothed column statistics.
    std::vector<double> means(Width), spreads(Width);
    for (int x = 0; x < Width; ++x) {
        means[std::size_t(x)] = ColumnMean(shade, x);
        spreads[std::size_t(x)] = std::max(0.5, ColumnSpread(shade, x, means[std::size_t(x)]));
    }
    const std::vector<double> smoothMeans = Smooth(means, 6);
    const std::vector<double> smoothSpreads = Smooth(spreads, 6);
    Field out(shade.size());
    for (int x = 0; x < Width; ++x) {
        const double gain = Interpolate(Spread, x) / smoothSpreads[std::size_t(x)];
        for (int y = 0; y < Height; ++y) {
            const std::size_t i = std::size_t(y) * Width + x;
            out[i] = Interpolate(meanTone, x) + (shade[i] - smoothMeans[std::size_t(x)]) * gain;
        }
    }

    QImage image(Width, Height, QImage::Format_RGB32);
    for (int x = 0; x < Width; ++x) {
        // Round and clamp, then shift the column by what rounding and clamping moved its mean.
        std::vector<int> column(Height);
        double sum = 0;
        for (int y = 0; y < Height; ++y) {
            column[std::size_t(y)] = std::clamp(int(std::lround(At(out, x, y))), 0, 255);
            sum += column[std::size_t(y)];
        }
        const int shift = int(std::lround(Interpolate(meanTone, x) - sum / Height));
        for (int y = 0; y < Height; ++y) {
            int grey = std::clamp(column[std::size_t(y)] + shift, 0, 255);
            if (x >= PencilPaperColumn)
                grey = PencilPaperTone;
            else if (x >= 430)
                grey = std::min(grey, PencilPaperTone);
            image.setPixel(x, y, qRgb(grey, grey, grey));
        }
    }
    return image;
}

} // namespace pictomill::tools
