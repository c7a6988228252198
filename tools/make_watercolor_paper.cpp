// Makes resources/watercolor_paper.png: 1562 x 1279 seamless cold-pressed watercolour paper,
// grey, lit from the upper left. Painting 1 reads its red channel to give its drops the grain
// of the paper: the hollows hold more pigment, the ridges less.
//
// The surface is a height field: broad undulation, the rounded bumps of the felt's press, and
// fine fibre grain stretched along one direction; its shading is the slope facing the light.
// Every component is tileable noise, so the paper repeats without a seam.
//
// Usage: make_watercolor_paper OUTPUT.png   (deterministic: the same file every time)

#include <QCoreApplication>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "noise.h"

using pictomill::tools::TileableField;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_watercolor_paper OUTPUT.png\n");
        return 2;
    }
    constexpr int W = 1562;
    constexpr int H = 1279;
    const auto undulation = TileableField(W, H, 180, 2, 0.5, 11);
    const auto bumps = TileableField(W, H, 14, 3, 0.55, 23);
    const auto grain = TileableField(W, H, 3, 2, 0.6, 37);
    // Fibres: noise stretched eight times along a shallow diagonal, sampled on the torus.
    const auto fibres = TileableField(W, H, 24, 2, 0.5, 51);

    std::vector<double> height(std::size_t(W) * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const std::size_t i = std::size_t(y) * W + x;
            const int fx = (x * 8 + y) % W;
            const std::size_t j = std::size_t(y) * W + std::size_t(fx);
            // Bumps are rounded on top: the paper's press leaves domes, not pits.
            const double dome = std::tanh(1.2 * bumps[i]);
            height[i] = 0.6 * undulation[i] + 2.2 * dome + 0.45 * grain[i] + 0.35 * fibres[j];
        }

    QImage image(W, H, QImage::Format_RGB32);
    auto h = [&](int x, int y) {
        return height[std::size_t((y + H) % H) * W + std::size_t((x + W) % W)];
    };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Light from the upper left: slopes facing it are brighter.
            const double slope = (h(x - 1, y - 1) - h(x + 1, y + 1)) * 0.5;
            const double cavity =
                h(x, y) - 0.25 * (h(x - 2, y) + h(x + 2, y) + h(x, y - 2) + h(x, y + 2));
            const double tone = 206 + 26 * slope + 9 * cavity + 4 * h(x, y);
            const int grey = std::clamp(int(std::lround(tone)), 0, 255);
            image.setPixel(x, y, qRgb(grey, grey, grey));
        }
    if (!image.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "make_watercolor_paper: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
