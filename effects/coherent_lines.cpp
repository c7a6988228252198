// SPDX-License-Identifier: Apache-2.0
#include "effects/coherent_lines.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "raster/parallel_rows.h"

namespace pictomill {

namespace {

// A sampled kernel of half width `reach` (pixels 0..reach), tabled per pixel step.
std::vector<float> Gaussian(double sigma, int reach) {
    std::vector<float> weights(static_cast<std::size_t>(reach) + 1);
    for (int k = 0; k <= reach; ++k)
        weights[std::size_t(k)] = float(std::exp(-k * k / (2 * sigma * sigma)));
    return weights;
}

// The difference of Gaussians across the form at each pixel: the tone sampled along the
// gradient direction, weighed by the narrow Gaussian less `sensitivity` times the wide one, each
// normalised. Negative on the dark side of an edge.
TFloatPlane AcrossTheForm(const TFloatPlane& tone, const TFlowField& flow, const TLineStyle& s) {
    const int W = tone.Width, H = tone.Height;
    const double wide = 1.6 * s.Width;
    const int reach = std::max(1, int(std::ceil(3 * wide)));
    const std::vector<float> narrowK = Gaussian(s.Width, reach), wideK = Gaussian(wide, reach);
    float narrowSum = narrowK[0], wideSum = wideK[0];
    for (int k = 1; k <= reach; ++k) {
        narrowSum += 2 * narrowK[std::size_t(k)];
        wideSum += 2 * wideK[std::size_t(k)];
    }
    std::vector<float> kernel(static_cast<std::size_t>(reach) + 1);
    for (int k = 0; k <= reach; ++k)
        kernel[std::size_t(k)] =
            narrowK[std::size_t(k)] / narrowSum - s.Sensitivity * wideK[std::size_t(k)] / wideSum;
    TFloatPlane out(W, H);
    ForRowsInParallel(0, H, std::int64_t(W) * reach, [&](int from, int to) {
        for (int y = from; y < to; ++y)
            for (int x = 0; x < W; ++x) {
                // Across the form is a quarter turn from along it.
                const float nx = -flow.Ty(x, y), ny = flow.Tx(x, y);
                float sum = kernel[0] * tone.At(x, y);
                for (int k = 1; k <= reach; ++k) {
                    const float dx = nx * float(k), dy = ny * float(k);
                    sum += kernel[std::size_t(k)] *
                           (SampleBilinear(tone, float(x) + dx, float(y) + dy) +
                            SampleBilinear(tone, float(x) - dx, float(y) - dy));
                }
                out.Row(y)[x] = sum;
            }
    });
    return out;
}

// Bilinear at (x, y), which lies inside the plane, with no clamping of the coordinates.
float Inside(const TFloatPlane& plane, float x, float y) {
    const int x0 = std::min(int(x), plane.Width - 2 < 0 ? 0 : plane.Width - 2);
    const int y0 = std::min(int(y), plane.Height - 2 < 0 ? 0 : plane.Height - 2);
    const int x1 = std::min(x0 + 1, plane.Width - 1), y1 = std::min(y0 + 1, plane.Height - 1);
    const float fx = x - float(x0), fy = y - float(y0);
    const float* a = plane.Row(y0);
    const float* b = plane.Row(y1);
    const float top = a[x0] + fx * (a[x1] - a[x0]);
    const float bottom = b[x0] + fx * (b[x1] - b[x0]);
    return top + fy * (bottom - top);
}

// The flow's tangent at a point, nearest pixel.
void TangentAt(const TFlowField& flow, float x, float y, float& tx, float& ty) {
    const int ix = std::clamp(int(x + 0.5f), 0, flow.Width - 1);
    const int iy = std::clamp(int(y + 0.5f), 0, flow.Height - 1);
    tx = flow.Tx(ix, iy);
    ty = flow.Ty(ix, iy);
}

} // namespace

TFloatPlane CoherentLines(const TFloatPlane& tone, const TFlowField& flow,
                          const TLineStyle& style) {
    const int W = tone.Width, H = tone.Height;
    TFloatPlane response(W, H);
    if (W == 0 || H == 0)
        return response;
    const TFloatPlane across = AcrossTheForm(tone, flow, style);
    const int reach = std::max(1, int(std::ceil(2.5 * style.FlowReach)));
    const std::vector<float> weights = Gaussian(style.FlowReach, reach);
    ForRowsInParallel(0, H, std::int64_t(W) * reach, [&](int from, int to) {
        for (int y = from; y < to; ++y)
            for (int x = 0; x < W; ++x) {
                float sum = weights[0] * across.At(x, y), total = weights[0];
                // Follows the flow one pixel a step both ways from the pixel, keeping the sense
                // of travel where the tangent (a direction without a sense) flips.
                for (const float sense : {1.0f, -1.0f}) {
                    float px = float(x), py = float(y);
                    float dx = sense * flow.Tx(x, y), dy = sense * flow.Ty(x, y);
                    for (int k = 1; k <= reach; ++k) {
                        px += dx;
                        py += dy;
                        if (px < 0 || py < 0 || px > float(W - 1) || py > float(H - 1))
                            break;
                        const float w = weights[std::size_t(k)];
                        sum += w * Inside(across, px, py);
                        total += w;
                        float tx, ty;
                        TangentAt(flow, px, py, tx, ty);
                        if (tx * dx + ty * dy < 0) {
                            tx = -tx;
                            ty = -ty;
                        }
                        dx = tx;
                        dy = ty;
                    }
                }
                response.Row(y)[x] = sum / total;
            }
    });
    return response;
}

} // namespace pictomill
