// SPDX-License-Identifier: Apache-2.0
#include "watercolor_paper.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "noise.h"
#include "spread.h"

namespace pictomill::tools {

// The surface is a height field: a broad undulation, the rounded bumps that the felt presses into
// cold-pressed paper, a finer tooth, and fibres drawn out along the rows; its shading is the slope
// facing the light, deepened in the hollows where pigment settles. Every component is noise on a
// torus, so the paper tiles.
QImage MakeWatercolorPaper() {
    constexpr int W = PaperWidth;
    constexpr int H = PaperHeight;
    const auto undulation = TileableField(W, H, 160, 2, 0.5, 11);
    const auto bumps = TileableField(W, H, 11, 3, 0.5, 23);
    const auto tooth = TileableField(W, H, 3.5, 2, 0.6, 37);
    const auto fibres = TileableField(W, H, 3, 2, 0.5, 51, 7.0);

    std::vector<double> height(std::size_t(W) * H);
    for (std::size_t i = 0; i < height.size(); ++i) {
        // The felt leaves domes with narrow valleys between them, not pits.
        const double dome = std::tanh(1.3 * bumps[i] + 0.3);
        height[i] = 0.5 * undulation[i] + 2.4 * dome + 0.5 * tooth[i] + 0.3 * fibres[i];
    }
    auto h = [&](int x, int y) {
        return height[std::size_t((y + H) % H) * W + std::size_t((x + W) % W)];
    };
    std::vector<double> tone(height.size());
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Light from the upper left: slopes facing it are brighter; hollows hold shadow.
            const double slope = (h(x - 1, y - 1) - h(x + 1, y + 1)) * 0.5 +
                                 0.25 * (h(x - 2, y - 2) - h(x + 2, y + 2));
            const double cavity =
                h(x, y) - 0.25 * (h(x - 3, y) + h(x + 3, y) + h(x, y - 3) + h(x, y + 3));
            tone[std::size_t(y) * W + x] = slope + 0.6 * cavity + 0.12 * h(x, y);
        }
    // Deep enough to read at the default texture strength, which lifts or lowers a drop by about a
    // twelfth of the paper's departure from its mean: a mean of 150, a spread of 72, so that the
    // grain moves a flat colour by several grey levels.
    const TSpread spread = SpreadOf(tone);
    QImage image(W, H, QImage::Format_RGB32);
    for (int y = 0; y < H; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < W; ++x) {
            const double t = (tone[std::size_t(y) * W + x] - spread.Mean) / spread.Deviation;
            const int grey = std::clamp(int(std::lround(150 + 72 * t)), 0, 255);
            line[x] = qRgb(grey, grey, grey);
        }
    }
    return image;
}

} // namespace pictomill::tools
