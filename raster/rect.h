// SPDX-License-Identifier: Apache-2.0
#pragma once
// Rectangles in this program are written (left, top, right, bottom) in float pixels, with
// width = right - left and height = bottom - top. Qt's rectangles take a size instead, so every
// caller builds them through these two helpers and no one converts by hand.

#include <QRect>
#include <QRectF>

namespace pictomill {

inline QRectF RectF(double left, double top, double right, double bottom) {
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// Integer rectangle with exclusive right and bottom edges: pixels left..right-1, top..bottom-1.
inline QRect RectI(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}

} // namespace pictomill
