// SPDX-License-Identifier: Apache-2.0
#pragma once
// The smoothed structure tensor of a picture's tone: at each pixel the direction the picture's
// form runs in (along its edges and isophotes), how clearly it runs one way, and how strong the
// change across it is. Averaging the tensor, not the gradient, keeps the opposite gradients on
// the two sides of a thin line from cancelling, so the field stays smooth and follows features.
//
// Determinism: every output pixel is computed from its own inputs in a fixed order; rows are
// shared among threads whole, so the bytes do not depend on the number of threads.

#include <vector>

#include "effects/style_planes.h"

namespace pictomill {

struct TFlowField {
    int Width = 0;
    int Height = 0;
    // The tangent, a unit vector along the form (x to the right, y downwards).
    std::vector<float> TangentX, TangentY;
    // How much one direction dominates: 0 where the gradients point every way (or nowhere), 1
    // along a clean straight edge.
    TFloatPlane Coherence;
    // The root of the tensor's larger eigenvalue: the tone's change per pixel across the form,
    // averaged over the window (tone units 0..1 per working pixel).
    TFloatPlane Strength;

    float Tx(int x, int y) const { return TangentX[std::size_t(y) * std::size_t(Width) + x]; }
    float Ty(int x, int y) const { return TangentY[std::size_t(y) * std::size_t(Width) + x]; }
};

// The field of `tone` with its tensor averaged by a Gaussian of `sigma` pixels; the gradients are
// taken after a blur of `preBlur` pixels, so the grain of the photograph does not steer it.
TFlowField FlowFieldOf(const TFloatPlane& tone, double sigma, double preBlur);

} // namespace pictomill
