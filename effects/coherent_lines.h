// SPDX-License-Identifier: Apache-2.0
#pragma once
// Coherent ink lines: a difference of Gaussians taken across the form, then smoothed along the
// form's flow, so an outline is one continuous stroke that follows the edge through noise and
// small gaps instead of breaking into crumbs, and only the dark side of an edge is inked.
//
// Determinism: each output pixel reads its own neighbourhood in a fixed order; rows are shared
// among threads whole.

#include <algorithm>

#include "effects/structure_tensor.h"

namespace pictomill {

struct TLineStyle {
    double Width = 1.0;     // the inner Gaussian's sigma across the edge, in working pixels
    double FlowReach = 3.0; // the sigma of the smoothing along the flow, in working pixels
    // How close to 1 the outer Gaussian's weight is: nearer 1 inks fainter edges too.
    float Sensitivity = 0.99f;
    float Sharpness = 40.0f; // how fast a line turns from paper to full ink (LineInk)
};

// The line response at each pixel of `tone` (0..1), along `flow` (made from the same tone):
// negative on a line, the more so the darker it should be drawn, positive or zero off lines.
// It varies smoothly, so it may be read between pixels (bilinear, at a finer resolution) and
// only then turned into ink (LineInk), which keeps the lines' edges crisp however coarsely
// the response was measured.
TFloatPlane CoherentLines(const TFloatPlane& tone, const TFlowField& flow, const TLineStyle& style);

// Ink coverage, 0 (paper) .. 1 (full ink), for a response: how fast it turns from paper to full
// ink is the style's Sharpness.
inline float LineInk(float response, float sharpness) {
    if (response >= 0)
        return 0.0f;
    // The shape of tanh (within 0.02) by a rational form that costs no exponential; it reaches
    // 1 at 3.
    const float x = std::min(-sharpness * response, 3.0f);
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

} // namespace pictomill
