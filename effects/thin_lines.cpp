// SPDX-License-Identifier: Apache-2.0
#include "effects/thin_lines.h"

#include <algorithm>
#include <cmath>

#include "raster/parallel_rows.h"

namespace pictomill {

namespace {

// How much darker (in tone, 0..1) than both its sides a pixel must be to start to count as on a
// line, and to count surely: a faint crease is no line to draw, a leg against a leaf is.
constexpr float Faint = 0.05f, Sure = 0.15f;

} // namespace

TFloatPlane ThinDarkLines(const TFloatPlane& tone, double width) {
    const int W = tone.Width, H = tone.Height;
    TFloatPlane blurred = tone;
    const double sigma = std::max(0.7, width / 4);
    GaussianBlur(blurred, sigma);
    // The sides are looked at this far out from the pixel, across the line: past the line's
    // half width and its blur.
    const float reach = float(width / 2 + 1.5 * sigma);
    TFloatPlane lines(W, H);
    ForRowsInParallel(0, H, W, [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            const int up = std::max(y - 1, 0), down = std::min(y + 1, H - 1);
            for (int x = 0; x < W; ++x) {
                const int left = std::max(x - 1, 0), right = std::min(x + 1, W - 1);
                const float c = blurred.At(x, y);
                const float xx = blurred.At(right, y) - 2 * c + blurred.At(left, y);
                const float yy = blurred.At(x, down) - 2 * c + blurred.At(x, up);
                const float xy = 0.25f * (blurred.At(right, down) - blurred.At(right, up) -
                                          blurred.At(left, down) + blurred.At(left, up));
                // The direction the tone bends up most in: across a line.
                const float bend =
                    0.5f * (xx + yy) + std::sqrt(0.25f * (xx - yy) * (xx - yy) + xy * xy);
                // A dip that bends up this little over the reach is too shallow to be a line
                // to draw: most pixels stop here.
                if (bend * reach * reach < Faint)
                    continue;
                // The eigenvector of the larger eigenvalue, from whichever row of the Hessian
                // less that eigenvalue is the longer.
                float ex = xy, ey = bend - xx;
                if (std::abs(bend - yy) > std::abs(ey)) {
                    ex = bend - yy;
                    ey = xy;
                }
                const float length = std::sqrt(ex * ex + ey * ey);
                if (length < 1e-12f) // bending alike every way: a dot, read across x
                    ex = 1, ey = 0;
                const float k = length < 1e-12f ? reach : reach / length;
                const float nx = ex * k, ny = ey * k;
                const float fx = float(x), fy = float(y);
                // Darker than both sides: a line. The dark side of a step between two tones
                // is darker than one side only.
                const float darker = std::min(SampleBilinear(blurred, fx + nx, fy + ny),
                                              SampleBilinear(blurred, fx - nx, fy - ny)) -
                                     c;
                const float t = std::clamp((darker - Faint) / (Sure - Faint), 0.0f, 1.0f);
                lines.Row(y)[x] = t * t * (3.0f - 2.0f * t);
            }
        }
    });
    return lines;
}

} // namespace pictomill
