// SPDX-License-Identifier: Apache-2.0
#pragma once
// Tileable value noise for the texture and brush generators: smooth random fields on a torus, so
// a picture made from them repeats without a seam. Deterministic for a given seed.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace pictomill::tools {

class TTileableNoise {
public:
    // cellsX x cellsY lattice cells across one period of the field.
    TTileableNoise(int cellsX, int cellsY, std::uint32_t seed)
        : cellsX_(cellsX)
        , cellsY_(cellsY)
        , lattice_(std::size_t(cellsX) * cellsY) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> uniform(-1.0, 1.0);
        for (double& v : lattice_)
            v = uniform(rng);
    }

    // u, v in lattice units (one period is cellsX x cellsY); result about -1..1.
    double At(double u, double v) const {
        const double fu = std::floor(u), fv = std::floor(v);
        const int x0 = Wrap(int(fu), cellsX_), y0 = Wrap(int(fv), cellsY_);
        const int x1 = Wrap(x0 + 1, cellsX_), y1 = Wrap(y0 + 1, cellsY_);
        const double su = Smooth(u - fu), sv = Smooth(v - fv);
        const double a = L(x0, y0) + (L(x1, y0) - L(x0, y0)) * su;
        const double b = L(x0, y1) + (L(x1, y1) - L(x0, y1)) * su;
        return a + (b - a) * sv;
    }

private:
    static int Wrap(int i, int n) { return ((i % n) + n) % n; }
    static double Smooth(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
    double L(int x, int y) const { return lattice_[std::size_t(y) * cellsX_ + x]; }

    int cellsX_, cellsY_;
    std::vector<double> lattice_;
};

// A field over a width x height picture that tiles: octaves of value noise whose lattices fit the
// picture a whole number of times, each octave half the cell size and `persistence` the weight of
// the one before. `stretch` widens the cells across, for grain drawn out along the rows. Returns
// values normalised to mean 0 and standard deviation 1.
inline std::vector<double> TileableField(int width, int height, double cellSize, int octaves,
                                         double persistence, std::uint32_t seed,
                                         double stretch = 1.0) {
    std::vector<double> field(std::size_t(width) * height, 0.0);
    double weight = 1.0;
    for (int o = 0; o < octaves; ++o) {
        const int cellsX = std::max(1, int(std::lround(width / (cellSize * stretch))));
        const int cellsY = std::max(1, int(std::lround(height / cellSize)));
        const TTileableNoise noise(cellsX, cellsY, seed + std::uint32_t(o) * 7919u);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                field[std::size_t(y) * width + x] +=
                    weight * noise.At(double(x) * cellsX / width, double(y) * cellsY / height);
        cellSize /= 2;
        weight *= persistence;
    }
    double sum = 0, sq = 0;
    for (double v : field) {
        sum += v;
        sq += v * v;
    }
    const double mean = sum / double(field.size());
    const double sd = std::sqrt(std::max(1e-12, sq / double(field.size()) - mean * mean));
    for (double& v : field)
        v = (v - mean) / sd;
    return field;
}

} // namespace pictomill::tools
