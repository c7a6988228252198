// SPDX-License-Identifier: Apache-2.0
#include "raster/geometry.h"

#include <algorithm>

#include "raster/canvas.h"
#include "raster/numeric.h"
#include "raster/rect.h"

namespace pictomill {

namespace {

// Floor of a rectangle side; an inverted rectangle counts as empty.
int FlooredSide(double side) {
    return std::max(0, Floor(side));
}

// Draws srcRect of bitmap onto dstRect of a new width x height bitmap, which then replaces
// bitmap. An empty new size fails to begin a scene and changes nothing.
void Redraw(TBitmap& bitmap, int width, int height, const QRectF& srcRect, const QRectF& dstRect) {
    TBitmap redrawn(width, height);
    {
        TCanvas canvas(redrawn);
        if (!canvas.BeginScene())
            return;
        canvas.DrawBitmap(bitmap, srcRect, dstRect, 1.0, false);
        canvas.EndScene();
    }
    bitmap = std::move(redrawn);
}

} // namespace

QRectF CentreRect(QSize size, QSizeF centre) {
    const double left = (size.width() - centre.width()) / 2;
    const double top = (size.height() - centre.height()) / 2;
    return RectF(left, top, centre.width() + left, centre.height() + top);
}

void CropBitmap(TBitmap& bitmap, const QRectF& rect) {
    const int width = FlooredSide(rect.width());
    const int height = FlooredSide(rect.height());
    Redraw(bitmap, width, height, rect, RectF(0, 0, width, height));
}

void ResizeBitmapTo(TBitmap& bitmap, const QRectF& rect) {
    Redraw(bitmap, FlooredSide(rect.width()), FlooredSide(rect.height()),
           RectF(0, 0, bitmap.Width(), bitmap.Height()), rect);
}

} // namespace pictomill
