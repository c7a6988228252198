// SPDX-License-Identifier: Apache-2.0
#pragma once
// numpy arrays and the engine's pictures. An array is H x W (grey), H x W x 1 (grey), H x W x 3
// (RGB or BGR) or H x W x 4 (RGBA or BGRA, straight alpha) of uint8, in any memory order; a
// bitmap holds premultiplied 0xAARRGGBB words. Both conversions treat alpha as Qt's codecs do,
// so an array taken from a PNG file becomes the bitmap the renderer decodes from that file, and
// a bitmap becomes the array that decoding the renderer's PNG of it gives.

#include "pybind.h"
#include "raster/bitmap.h"

namespace pictomill {

// The order of an array's colour channels: numpy's and PIL's RGB, or OpenCV's BGR. Grey arrays
// have one channel and no order.
enum class TChannelOrder { Rgb, Bgr };

// How an array holds a picture: its colour channels (1 for grey, 3, or 4 with alpha), whether
// a grey array keeps a third axis of length 1 (H x W x 1), and the colours' order.
struct TArrayLayout {
    int Channels = 4;
    bool GreyAxis = false;
    TChannelOrder Order = TChannelOrder::Rgb;
};

// The layout of a picture array, as BitmapFromArray takes it. Raises ValueError (naming
// `argument`) for anything but a non-empty H x W, H x W x 1, 3 or 4 uint8 numpy array no larger
// than the engine takes. Needs the GIL.
TArrayLayout CheckPictureArray(const pybind11::handle& array, const char* argument);

// The picture an array holds, its colours in the given order. Raises as CheckPictureArray.
// Needs the GIL.
TBitmap BitmapFromArray(const pybind11::handle& array, const char* argument,
                        TChannelOrder order = TChannelOrder::Rgb);

// The bitmap's pixels as an array of the given layout: alpha is dropped for 3 channels (each
// pixel keeps its straight colour), and grey is the colours' luma (ITU-R BT.601 weights, as
// PIL's conversion to "L" weighs them). Needs the GIL.
pybind11::array_t<std::uint8_t> ArrayFromBitmap(const TBitmap& bitmap,
                                                const TArrayLayout& layout = {});

} // namespace pictomill
