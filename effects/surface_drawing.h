// SPDX-License-Identifier: Apache-2.0
#pragma once
// The grey surface drawing, for the host and tests.

#include "raster/bitmap.h"

namespace pictomill {

// Every pixel becomes opaque grey g = R x 2989 div 10000 + G x 5870 div 10000 + B x 1140 div
// 10000, each term divided on its own (so white becomes 254). Transparent pixels become opaque.
void SurfaceDrawingKernel(TBitmap& bitmap);

} // namespace pictomill
