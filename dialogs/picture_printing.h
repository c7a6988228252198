// SPDX-License-Identifier: Apache-2.0
#pragma once
// Printing the result picture: where on the page it goes and how it is drawn there.
//
// The picture is centred in the printable area of the page, either fitted to it (as large as
// the area allows, proportions kept) or at its own size at 300 dots per inch, the resolution its
// saved files carry. At 300 dpi a picture larger than the area is cut at the area's edges, as a
// print at the actual size must be.

#include <QRectF>
#include <QSizeF>

#include "raster/bitmap.h"

class QPrinter;

namespace pictomill {

enum class TPrintPlacement { FitToPage, At300Dpi };

inline constexpr double PrintDotsPerInch = 300;

// Where a picture of `pictureSize` pixels lands, in the same units as `area`, the printable
// area, which holds `dotsPerInch` units to the inch.
QRectF PrintedRect(QSizeF pictureSize, const QRectF& area, double dotsPerInch,
                   TPrintPlacement placement);

// Prints the picture on one page of the printer (a paper printer or a PDF file).
void PrintPicture(QPrinter& printer, const TBitmap& picture, TPrintPlacement placement);

} // namespace pictomill
