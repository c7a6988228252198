// SPDX-License-Identifier: Apache-2.0
#pragma once
// Quarter turns: a picture turned by 90 degrees either way, pixel for pixel.
//
// Unlike Rotate, which resamples for any angle, a quarter turn only moves words: every pixel of
// the turned picture is exactly one pixel of the original, so four turns the same way, or a turn
// and its opposite, give back the original bytes.

#include "raster/bitmap.h"

namespace pictomill {

enum class TQuarterTurn {
    Right, // clockwise on screen: the top row becomes the right-hand column
    Left,  // anticlockwise: the top row becomes the left-hand column
};

// The w x h bitmap turned, h x w. Raises RasterError when memory runs out.
TBitmap QuarterTurned(const TBitmap& bitmap, TQuarterTurn turn);

} // namespace pictomill
