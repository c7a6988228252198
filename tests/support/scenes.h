// SPDX-License-Identifier: Apache-2.0
#pragma once
// Pictures for effect tests: small, built in code, with edges, flat areas and colour.

#include "raster/bitmap.h"

namespace pictomill::testing {

// Colour gradients, a bright disc and a dark bar; with transparentCorner, the top-left corner
// is transparent black, as the corners of a turned picture are.
TBitmap MakeScene(int width, int height, bool transparentCorner = false);

} // namespace pictomill::testing
