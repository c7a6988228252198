// TBitmap::Rotate: the turn that Pencil Sketch and its preview rely on to slant their strokes.

#include <QPainter>
#include <QTransform>

#include "bitmap.h"
#include "numeric.h"

namespace pictomill {

void TBitmap::Rotate(double angle) {
    if (angle == 0.0 || IsEmpty())
        return;
    const double w = Width();
    const double h = Height();

    // Move the centre to the origin, then turn; QTransform applies the last-named step first.
    QTransform turn;
    turn.rotate(angle);
    turn.translate(-w / 2, -h / 2);

    // The bounding box of the four turned corners, its fractions dropped, is the new size.
    const QRectF bounds = turn.mapRect(QRectF(0, 0, w, h));
    TBitmap turned(Trunc(bounds.width()), Trunc(bounds.height()));
    if (turned.IsEmpty()) {
        *this = std::move(turned);
        return;
    }

    QPainter painter(&turned.image_);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setTransform(turn * QTransform::fromTranslate(bounds.width() / 2, bounds.height() / 2));
    painter.drawImage(QPointF(0, 0), image_);
    painter.end();

    *this = std::move(turned);
}

} // namespace pictomill
