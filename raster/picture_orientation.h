// SPDX-License-Identifier: Apache-2.0
#pragma once
// How a photograph is meant to be seen. Cameras and phones store the sensor's pixels as they
// came and say in the EXIF orientation tag how to turn them upright; every picture that enters
// the program is turned so on load, and the drawing is saved upright with no such tag.

#include <QSize>

#include "raster/bitmap.h"

namespace pictomill {

// The eight values of the EXIF orientation tag. Each names where the stored picture's first row
// and first column belong when it is shown upright.
enum class TOrientation {
    Upright = 1,            // as stored
    Mirrored = 2,           // flipped left to right
    UpsideDown = 3,         // turned by half a turn
    MirroredUpsideDown = 4, // flipped top to bottom
    Transposed = 5,         // mirrored across the top-left to bottom-right diagonal
    TurnedRight = 6,        // to be turned a quarter turn clockwise
    Transversed = 7,        // mirrored across the other diagonal
    TurnedLeft = 8,         // to be turned a quarter turn anticlockwise
};

// The orientation a tag value stands for; values outside 1..8 (broken or unknown tags) are
// taken as upright, as photo viewers take them.
TOrientation OrientationFromTag(long value);

// The upright size of a stored picture of `size`: its sides swapped for 5 to 8.
QSize OrientedSize(QSize size, TOrientation orientation);

// The stored picture turned and mirrored upright, pixel for pixel (no resampling). Raises
// RasterError when memory runs out.
TBitmap Oriented(TBitmap bitmap, TOrientation orientation);

} // namespace pictomill
