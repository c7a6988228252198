// SPDX-License-Identifier: Apache-2.0
#pragma once
// numpy arrays and the engine's pictures. An array is H x W x 3 (RGB) or H x W x 4 (RGBA,
// straight alpha) of uint8, in any memory order; a bitmap holds premultiplied 0xAARRGGBB
// words. Both conversions treat alpha as Qt's codecs do, so an array taken from a PNG file
// becomes the bitmap the renderer decodes from that file, and a bitmap becomes the array that
// decoding the renderer's PNG of it gives.

#include "pybind.h"
#include "raster/bitmap.h"

namespace pictomill {

// Raises ValueError (naming `argument`) for anything but a non-empty H x W x 3 or 4 uint8
// numpy array, and for a picture larger than the engine takes. Needs the GIL.
TBitmap BitmapFromArray(const pybind11::handle& array, const char* argument);

// An H x W x 4 RGBA uint8 array of the bitmap's pixels. Needs the GIL.
pybind11::array_t<std::uint8_t> ArrayFromBitmap(const TBitmap& bitmap);

} // namespace pictomill
