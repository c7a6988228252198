// SPDX-License-Identifier: Apache-2.0
#pragma once
// The fewest channels that hold a picture exactly, for writers that can store fewer than four:
// a palette for an opaque picture of at most 16 colours (a pen-and-ink drawing: one byte a
// pixel, which the PNG writer leaves unfiltered and zlib then packs far tighter than colour), one
// grey channel for an opaque grey one. Either gives back the very pixels when read.

#include <QImage>

#include "raster/bitmap.h"

namespace pictomill {

// The picture as Indexed8 or Grayscale8, or a null image when neither holds it exactly. Raises
// RasterError when memory runs out.
QImage CompactImage(const TBitmap& bitmap);

} // namespace pictomill
