// SPDX-License-Identifier: Apache-2.0
#pragma once
// The ripple the splash window's title pictures settle from: rings of waves spreading from the
// picture's centre, displacing what they pass over along the radius and catching the light on
// their slopes. Pure pixel work, done on the processor for every frame of the animation.

#include <QImage>

namespace pictomill {

struct TRipple {
    double Amplitude = 0.07;   // how far a wave moves the picture, in picture widths
    double Frequency = 55;     // radians of wave per picture width of radius; 0 is calm water
    double Phase = 0;          // radians
    double AspectRatio = 0.75; // the rings' width over their height
};

// The picture as seen through the ripple: each pixel takes the colour found where the wave sends
// it (bilinear, transparent beyond the picture), lightened or darkened by the wave's slope. A
// calm ripple (frequency 0) gives the picture back unchanged.
QImage Rippled(const QImage& picture, const TRipple& ripple);

} // namespace pictomill
