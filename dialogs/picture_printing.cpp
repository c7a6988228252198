// SPDX-License-Identifier: Apache-2.0
#include "dialogs/picture_printing.h"

#include <QPainter>
#include <QPrinter>
#include <algorithm>

namespace pictomill {

// Works out where a picture lands on a page and paints it there. PrintPicture takes the area and
// resolution from the printer, and PrintedRect turns them into a centred rectangle to which
// drawImage scales the picture.
QRectF PrintedRect(QSizeF pictureSize, const QRectF& area, double dotsPerInch,
                   TPrintPlacement placement) {
    if (pictureSize.isEmpty() || area.isEmpty())
        return QRectF();
    // At 600 units to the inch, 300 pixels become 300 * (600 / 300) = 600 units, one inch.
    QSizeF size = pictureSize * (dotsPerInch / PrintDotsPerInch);
    if (placement == TPrintPlacement::FitToPage)
        size = pictureSize.scaled(area.size(), Qt::KeepAspectRatio);
    QRectF rect(QPointF(), size);
    // A width of 1200 centred in an area of 1000 starts at -100.
    rect.moveCenter(area.center());
    return rect;
}

void PrintPicture(QPrinter& printer, const TBitmap& picture, TPrintPlacement placement) {
    QPainter painter(&printer);
    if (!painter.isActive() || picture.IsEmpty())
        return;
    // The painter's coordinates are the printable area's, in device pixels.
    const QRectF area(QPointF(), QSizeF(printer.width(), printer.height()));
    const QRectF target = PrintedRect(QSizeF(picture.Width(), picture.Height()), area,
                                      printer.resolution(), placement);
    painter.setClipRect(area);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture.Image());
}

} // namespace pictomill
