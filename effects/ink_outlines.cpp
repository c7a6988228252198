// SPDX-License-Identifier: Apache-2.0
#include "effects/ink_outlines.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "effects/coherent_lines.h"
#include "effects/structure_tensor.h"

namespace pictomill {

TInkOutlines::TInkOutlines(const TBitmap& source, double scale, int intensity, float sensitivity)
    : step_(std::max(1, int(scale)))
    , width_(source.Width()) {
    if (intensity <= 0 || source.IsEmpty())
        return;
    const double ws = scale / step_;
    const TFloatPlane tone = ToneOf(source, step_);
    TLineStyle style;
    style.Width = 1.1 * ws;
    style.FlowReach = 3.5 * ws;
    style.Sensitivity = sensitivity;
    // A 12 % step of tone at the default intensity is drawn in full ink: a pen draws a faint
    // edge thinner, never grey.
    // The response is read between working pixels, where it changes `step_` times slower per
    // picture pixel: the ink turns as much faster, so a line's edge stays a pixel or two wide.
    sharpness_ = (100.0f + float(intensity) * 4.0f) * float(step_);
    strength_ = std::min(1.0f, float(intensity) / 128.0f);
    const TFlowField flow = FlowFieldOf(tone, 2.5 * ws, 0.8 * ws);
    response_ = CoherentLines(tone, flow, style);
    // Where the gradients point every way (fur, grass, foliage) the lines would be worms: the
    // hatching or the dots draw that texture, the outlines keep to edges that run one way.
    for (std::size_t i = 0; i < response_.Pixels.size(); ++i) {
        const float c = std::clamp((flow.Coherence.Pixels[i] - 0.25f) / 0.4f, 0.0f, 1.0f);
        response_.Pixels[i] *= c * c * (3 - 2 * c);
    }
}

void TInkOutlines::AddRow(int y, float* coverage) const {
    if (response_.Pixels.empty())
        return;
    std::vector<float> row(static_cast<std::size_t>(width_));
    UpsampleRow(response_, step_, y, width_, row.data());
    for (int x = 0; x < width_; ++x) {
        const float line = strength_ * LineInk(row[std::size_t(x)], sharpness_);
        coverage[x] = 1.0f - (1.0f - coverage[x]) * (1.0f - line);
    }
}

} // namespace pictomill
