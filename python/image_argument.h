// SPDX-License-Identifier: Apache-2.0
#pragma once
// What render and save take as a picture, and the shape render gives back. Besides numpy arrays
// they take PIL images and anything numpy can view as an array (__array_interface__,
// __array_struct__, __array__ or the buffer protocol), without PIL being a dependency: a PIL
// image is recognised only when PIL has been imported by whoever made it.

#include "array_picture.h"
#include "pybind.h"

namespace pictomill {

// A picture argument made an array, and how its colours are ordered.
struct TImageArgument {
    pybind11::array Array;
    TArrayLayout Layout;
};

// `image` as a picture array: a numpy array as it is, a PIL image converted to grey, RGB or RGBA
// as its mode asks (its colours are RGB whatever `order` says), anything else through
// numpy.asarray. `order` is the channel_order argument, "rgb" or "bgr". Raises ValueError
// (naming `argument`) for what holds no picture. Needs the GIL.
TImageArgument ImageArgument(const pybind11::handle& image, const char* argument,
                             const pybind11::handle& order);

// The layout of render's result for this input: its channels (grey, colour, or colour with
// alpha) unless `alpha` (None, True or False) asks for alpha or for none, in channel_order.
// A grey picture with alpha=True comes back as RGBA: the whole of what the renderer draws.
TArrayLayout ResultLayout(const TImageArgument& input, const pybind11::handle& alpha,
                          const pybind11::handle& order);

} // namespace pictomill
