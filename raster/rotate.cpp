// TBitmap::Rotate: the turn that Pencil Sketch and its preview rely on to slant their strokes.

#include <QPainter>
#include <QTransform>

#include "bitmap.h"
#include "geometry.h"
#include "numeric.h"
#include "rect.h"

namespace pictomill {

namespace {

// The centre w x h of a bitmap of the given size, as (left, top, right, bottom).
QRectF CentreRect(QSize size, QSizeF centre) {
    const double left = (size.width() - centre.width()) / 2;
    const double top = (size.height() - centre.height()) / 2;
    return RectF(left, top, centre.width() + left, centre.height() + top);
}

} // namespace

void TBitmap::Rotate(double angle) { Turn(angle, QRectF()); }

void TBitmap::RotateKeepingCentre(double angle, QSizeF centre) {
    if (angle == 0.0 || IsEmpty()) {
        CropBitmap(*this, CentreRect(QSize(Width(), Height()), centre));
        return;
    }
    const QSize turned = Turn(angle, CentreRect(TurnedSize(angle), centre));
    CropBitmap(*this, CentreRect(turned, centre));
}

QSize TBitmap::TurnedSize(double angle) const {
    QTransform turn;
    turn.rotate(angle);
    const QRectF bounds = turn.mapRect(QRectF(0, 0, Width(), Height()));
    return QSize(Trunc(bounds.width()), Trunc(bounds.height()));
}

QSize TBitmap::Turn(double angle, const QRectF& needed) {
    if (angle == 0.0 || IsEmpty())
        return QSize(Width(), Height());
    const double w = Width();
    const double h = Height();

    // Move the centre to the origin, then turn; QTransform applies the last-named step first.
    QTransform turn;
    turn.rotate(angle);
    turn.translate(-w / 2, -h / 2);

    // The bounding box of the four turned corners, its fractions dropped, is the new size.
    const QRectF bounds = turn.mapRect(QRectF(0, 0, w, h));
    TBitmap turned(Trunc(bounds.width()), Trunc(bounds.height()));
    if (!turned.IsEmpty()) {
        QPainter painter(&turned.image_);
        if (!needed.isNull()) {
            // Bilinear reads reach one pixel beyond a rectangle; a margin of two keeps every
            // pixel the caller reads drawn.
            painter.setClipRect(needed.toAlignedRect().adjusted(-2, -2, 2, 2));
        }
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.setTransform(turn *
                             QTransform::fromTranslate(bounds.width() / 2, bounds.height() / 2));
        painter.drawImage(QPointF(0, 0), image_);
    }
    *this = std::move(turned);
    return QSize(Width(), Height());
}

} // namespace pictomill
