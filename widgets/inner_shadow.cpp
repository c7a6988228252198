// SPDX-License-Identifier: Apache-2.0
#include "widgets/inner_shadow.h"

#include <QPainter>
#include <QPainterPath>

namespace pictomill {

namespace {
// Paints a picture inside a rounded square, in layers whose order matters: the clip, a dark
// ground, the picture if there is one, and the rim last so that it lies over the picture. The
// bitmap is held by reference and must outlive the widget.
constexpr double Radius = 25;
}

TInnerShadow::TInnerShadow(const TBitmap& picture, int side, QWidget* parent)
    : QWidget(parent)
    , picture_(picture) {
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TInnerShadow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath square;
    square.addRoundedRect(QRectF(rect()), Radius, Radius);
    p.setClipPath(square);
    p.fillRect(rect(), QColor(0x20, 0x20, 0x20));
    if (!picture_.IsEmpty())
        p.drawImage(QPointF(0, 0), picture_.Image());
    // The frame: a dark rim fading inwards, as if the square were pressed into the panel.
    for (int i = 0; i < 6; ++i) {
        p.setPen(QPen(QColor(0, 0, 0, 90 - i * 15), 1.5));
        p.setBrush(Qt::NoBrush);
        // The inset of 0.75 is half the pen's width, so the outermost stroke just touches the
        // widget's edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(i + 0.75, i + 0.75, -i - 0.75, -i - 0.75),
                          Radius - i, Radius - i);
    }
}

} // namespace pictomill
