// SPDX-License-Identifier: Apache-2.0
#include "widgets/fitted_label.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

namespace pictomill {

// The fit is worked out again at each paint, so a changed text, font or width needs no cached size
// reset.
TFittedLabel::TFittedLabel(const QString& text, int smallestPixelSize, QWidget* parent)
    : QLabel(text, parent)
    , smallest_(smallestPixelSize) {}

QFont TFittedLabel::FittedFont(const QString& text) const {
    QFont font = this->font();
    const int width = contentsRect().width();
    // QFontInfo gives pixels even for a font set in points, whose own pixelSize() is -1. A font
    // already at or below the floor is left as it is.
    for (int size = QFontInfo(font).pixelSize();
         size > smallest_ && QFontMetrics(font).horizontalAdvance(text) > width;)
        font.setPixelSize(--size);
    return font;
}

void TFittedLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFont font = FittedFont(text());
    const QRect area = contentsRect();
    p.setFont(font);
    p.setPen(palette().color(foregroundRole()));
    p.drawText(area, int(alignment()),
               QFontMetrics(font).elidedText(text(), Qt::ElideRight, area.width()));
}

} // namespace pictomill
