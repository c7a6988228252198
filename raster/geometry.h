// SPDX-License-Identifier: Apache-2.0
#pragma once
// The program's own geometry operations. Both replace the bitmap in place; a rectangle whose
// floored width or height is below 1 leaves the bitmap unchanged.

#include <QRectF>

#include "raster/bitmap.h"

namespace pictomill {

// Keeps the part of the picture inside rect (float pixels), smoothly resampled into a bitmap of
// Floor(width) x Floor(height). A rectangle with a fractional size is therefore drawn very
// slightly scaled; an integer one is copied exactly.
void CropBitmap(TBitmap& bitmap, const QRectF& rect);

// The centre width x height of a picture of the given size, as (left, top, right, bottom): what a
// picture turned and turned back, or grown around its middle, keeps of itself.
QRectF CentreRect(QSize size, QSizeF centre);

// Redraws the whole picture smoothly into a bitmap of Floor(width) x Floor(height), covering
// rect as given (every caller passes a rectangle at the origin, so the picture fills it).
void ResizeBitmapTo(TBitmap& bitmap, const QRectF& rect);

} // namespace pictomill
