// SPDX-License-Identifier: Apache-2.0
// TBitmap::Rotate: the turn that Pencil Sketch and its preview rely on to slant their strokes,
// and that Painting 2 gives its brushes.

#include <algorithm>

#include "raster/bitmap.h"
#include "raster/geometry.h"
#include "raster/parallel_rows.h"
#include "raster/turn.h"

namespace pictomill {

namespace {

// Fills rows firstRow..endRow-1 of `area` of the turned picture into `turned`, which holds just
// that area (its pixel (0, 0) is the area's top-left). Each pixel depends on the source
// alone, so rows can be shared among threads and the bytes are the same however they are shared.
// The rows are walked in tiles: a turned row crosses many source rows, and a small square of
// turned pixels keeps the source it reads in cache.
void TurnRows(const TTurn& turn, const TBitmapData& source, TBitmapData& turned, const QRect& area,
              int firstRow, int endRow) {
    constexpr int Tile = 32;
    for (int ty = firstRow; ty < endRow; ty += Tile) {
        const int tileEnd = std::min(ty + Tile, endRow);
        for (int tx = area.left(); tx <= area.right(); tx += Tile) {
            const int tileRight = std::min(tx + Tile - 1, area.right());
            for (int y = ty; y < tileEnd; ++y)
                turn.FillRow(source, turned.GetScanline(y - area.top()) + (tx - area.left()), y, tx,
                             tileRight);
        }
    }
}

} // namespace

void TBitmap::Rotate(double angle) {
    Turn(angle, QRectF());
}

void TBitmap::RotateKeepingCentre(double angle, QSizeF centre) {
    if (angle == 0.0 || IsEmpty()) {
        CropBitmap(*this, CentreRect(QSize(Width(), Height()), centre));
        return;
    }
    // Only the part around the centre is turned and kept; the crop rectangle moves with it.
    const QRectF kept = CentreRect(TTurn(Width(), Height(), angle).TurnedSize(), centre);
    const QRect area = Turn(angle, kept);
    CropBitmap(*this, kept.translated(-area.topLeft()));
}

QRect TBitmap::Turn(double angle, const QRectF& needed) {
    if (angle == 0.0 || IsEmpty())
        return QRect(0, 0, Width(), Height());
    const TTurn turn(Width(), Height(), angle);
    // A crop reads its rectangle and, resampling, one pixel beyond; two make sure.
    QRect area(QPoint(0, 0), turn.TurnedSize());
    if (!needed.isNull())
        area &= needed.toAlignedRect().adjusted(-2, -2, 2, 2);
    TBitmap turned(std::max(0, area.width()), std::max(0, area.height()));
    TBitmapData source, target;
    if (!area.isEmpty() && Map(TMapAccess::Read, source) && turned.Map(TMapAccess::Write, target)) {
        ForRowsInParallel(area.top(), area.bottom() + 1, area.width(), [&](int from, int to) {
            TurnRows(turn, source, target, area, from, to);
        });
        turned.Unmap(target);
        Unmap(source);
    }
    *this = std::move(turned);
    return area;
}

} // namespace pictomill
