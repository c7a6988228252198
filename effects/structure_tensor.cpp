// SPDX-License-Identifier: Apache-2.0
#include "effects/structure_tensor.h"

#include <algorithm>
#include <cmath>

#include "raster/parallel_rows.h"

namespace pictomill {

TFlowField FlowFieldOf(const TFloatPlane& tone, double sigma, double preBlur) {
    const int W = tone.Width, H = tone.Height;
    TFlowField field;
    field.Width = W;
    field.Height = H;
    field.TangentX.assign(std::size_t(W) * H, 1.0f);
    field.TangentY.assign(std::size_t(W) * H, 0.0f);
    field.Coherence = TFloatPlane(W, H);
    field.Strength = TFloatPlane(W, H);
    if (W == 0 || H == 0)
        return field;
    TFloatPlane smooth = tone;
    GaussianBlur(smooth, preBlur);
    // The tensor's three distinct entries, from central differences (half the difference of
    // the two neighbours: tone per pixel).
    TFloatPlane xx(W, H), xy(W, H), yy(W, H);
    ForRowsInParallel(0, H, W, [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            const float* up = smooth.Row(std::max(y - 1, 0));
            const float* row = smooth.Row(y);
            const float* down = smooth.Row(std::min(y + 1, H - 1));
            for (int x = 0; x < W; ++x) {
                const float gx = 0.5f * (row[std::min(x + 1, W - 1)] - row[std::max(x - 1, 0)]);
                const float gy = 0.5f * (down[x] - up[x]);
                xx.Row(y)[x] = gx * gx;
                xy.Row(y)[x] = gx * gy;
                yy.Row(y)[x] = gy * gy;
            }
        }
    });
    GaussianBlur(xx, sigma);
    GaussianBlur(xy, sigma);
    GaussianBlur(yy, sigma);
    ForRowsInParallel(0, H, W, [&](int from, int to) {
        for (int y = from; y < to; ++y)
            for (int x = 0; x < W; ++x) {
                const float e = xx.Row(y)[x], f = xy.Row(y)[x], g = yy.Row(y)[x];
                const float root = std::sqrt((e - g) * (e - g) + 4 * f * f);
                const float major = 0.5f * (e + g + root), minor = 0.5f * (e + g - root);
                const std::size_t i = std::size_t(y) * W + x;
                // The minor eigenvector runs along the form: (f, minor - e), or, where that
                // vanishes (an edge along an axis), the axis across the larger of e and g.
                float tx = f, ty = minor - e;
                float length = std::sqrt(tx * tx + ty * ty);
                if (length < 1e-12f) {
                    tx = e >= g ? 0.0f : 1.0f;
                    ty = e >= g ? 1.0f : 0.0f;
                    length = 1.0f;
                }
                field.TangentX[i] = tx / length;
                field.TangentY[i] = ty / length;
                field.Coherence.Row(y)[x] = root / (e + g + 1e-9f);
                field.Strength.Row(y)[x] = std::sqrt(std::max(major, 0.0f));
            }
    });
    return field;
}

} // namespace pictomill
