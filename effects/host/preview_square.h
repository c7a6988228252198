// SPDX-License-Identifier: Apache-2.0
#pragma once
// The preview square's refresh, shared by every front end: the 280 x 280 region of the source
// whose top-left corner is the floored anchor, copied one to one onto the transparent template.
// Where the region leaves the source, the square stays transparent.

#include <QPointF>

#include "raster/bitmap.h"

namespace pictomill {

inline constexpr int PreviewSide = 280;

void RefreshPreviewSquare(const TBitmap& transparentTemplate, const TBitmap& source, QPointF anchor,
                          TBitmap& preview);

} // namespace pictomill
