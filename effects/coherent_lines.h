// SPDX-License-Identifier: Apache-2.0
#pragma once
// Coherent ink lines: a difference of Gaussians taken across the form, then smoothed along the
// form's flow, so an outline is one continuous stroke that follows the edge through noise and
// small gaps instead of breaking into crumbs, and only the dark side of an edge is inked.
//
// Determinism: each output pixel reads its own neighbourhood in a fixed order; rows are shared
// among threads whole.

#include "effects/structure_tensor.h"

namespace pictomill {

struct TLineStyle {
    double Width = 1.0;     // the inner Gaussian's sigma across the edge, in working pixels
    double FlowReach = 3.0; // the sigma of the smoothing along the flow, in working pixels
    // How close to 1 the outer Gaussian's weight is: nearer 1 inks fainter edges too.
    float Sensitivity = 0.99f;
    float Sharpness = 40.0f; // how fast a line turns from paper to full ink
};

// Ink coverage, 0 (paper) .. 1 (full ink), at each pixel of `tone` (0..1), along `flow` (made
// from the same tone).
TFloatPlane CoherentLines(const TFloatPlane& tone, const TFlowField& flow, const TLineStyle& style);

} // namespace pictomill
