// SPDX-License-Identifier: Apache-2.0
#include "effects/ink_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "raster/parallel_rows.h"

namespace pictomill {

TFloatPlane InkDarkness(const TFloatPlane& tone, int lighten, double ws) {
    // The broad curve: paper above the photograph's highlights (tone 0.86), full ink at its
    // deepest shadows, bent by the slider (a higher gamma keeps more of the middle tones light).
    std::array<float, 1025> curve{};
    const float gamma = std::exp2(float(lighten - 128) / 80.0f) * 1.8f;
    for (int i = 0; i <= 1024; ++i) {
        const float L = std::clamp((float(i) / 1024.0f - 0.04f) / 0.82f, 0.0f, 1.0f);
        curve[std::size_t(i)] = std::pow(1.0f - L, gamma);
    }
    TFloatPlane surroundings = tone;
    GaussianBlur(surroundings, 8.0 * ws);
    TFloatPlane darkness = tone;
    GaussianBlur(darkness, 0.6 * ws);
    for (std::size_t i = 0; i < darkness.Pixels.size(); ++i) {
        const float L = darkness.Pixels[i];
        // Offset, so that the noise of dark places is not mistaken for detail.
        const float local = std::min(1.0f, (L + 0.1f) / (surroundings.Pixels[i] + 0.1f));
        const float broad = curve[std::size_t(std::clamp(int(L * 1024.0f), 0, 1024))];
        // A place much darker than its surroundings gains ink by the square of the ratio.
        darkness.Pixels[i] = 1.0f - (1.0f - broad) * local * local;
    }
    return darkness;
}

TInkColour InkColourOf(int sepia) {
    // Iron-gall black through to a warm sepia (0.45, 0.28, 0.13).
    const float s = float(std::clamp(sepia, 0, 255)) / 255.0f;
    return {0.03f + s * 0.42f, 0.03f + s * 0.25f, 0.03f + s * 0.10f};
}

void LayInk(const TBitmap& source, TBitmap& dest, const TInkColour& ink, const TCoverageRow& row) {
    const int W = source.Width(), H = source.Height();
    dest.SetSize(W, H);
    if (source.IsEmpty())
        return;
    const TScopedBitmapData src(source);
    TScopedBitmapData out(dest, TMapAccess::Write);
    ForRowsInParallel(0, H, W, [&](int from, int to) {
        std::vector<float> coverage(static_cast<std::size_t>(W));
        for (int y = from; y < to; ++y) {
            std::fill(coverage.begin(), coverage.end(), 0.0f);
            row(y, coverage.data());
            const TAlphaColor* in = src.GetScanline(y);
            TAlphaColor* line = out.GetScanline(y);
            for (int x = 0; x < W; ++x) {
                const int alpha = AlphaOf(in[x]);
                if (alpha == 0) {
                    line[x] = Colors::TransparentBlack;
                    continue;
                }
                const float a = std::clamp(coverage[std::size_t(x)], 0.0f, 1.0f);
                auto channel = [&](float c) {
                    return int((1.0f - a * (1.0f - c)) * float(alpha) + 0.5f);
                };
                line[x] =
                    MakeArgbColor(alpha, channel(ink.Red), channel(ink.Green), channel(ink.Blue));
            }
        }
    });
}

} // namespace pictomill
