// SPDX-License-Identifier: Apache-2.0
#include "widgets/window_circle.h"

#include <QPainter>

namespace pictomill {

namespace {
const QColor Outline(0xFF, 0xFF, 0xFF, 0x50);
} // namespace

TWindowCircle::TWindowCircle(QWidget* highlight, QWidget* parent)
    : TFadingButton(QPainterPath(), 0.55, parent)
    , highlight_(highlight) {
    setFixedSize(Side, Side);
    SetIconLook(QColor(0xF8, 0xF8, 0xF8), 0.8);
    highlight_->setFixedSize(Side, Side);
    // Mouse events pass through the square, so showing it cannot take the pointer from the circle.
    highlight_->setAttribute(Qt::WA_TransparentForMouseEvents);
    highlight_->hide();
}

// The highlight takes the circle's current y, so a vertical move of the circle alone leaves it
// behind until the next call.
void TWindowCircle::MoveTo(int x) {
    move(x, y());
    highlight_->move(x, y());
}

void TWindowCircle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(Opacity());
    p.setPen(QPen(Outline, 0)); // a hairline
    p.setBrush(Qt::NoBrush);
    // Half a unit in from each side, 0.5 to 39.5 for a side of 40, keeps the outline from being
    // cut off at the widget's edge.
    p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    PaintIcon(p);
}

void TWindowCircle::enterEvent(QEnterEvent* event) {
    highlight_->show();
    TFadingButton::enterEvent(event);
}

void TWindowCircle::leaveEvent(QEvent* event) {
    highlight_->hide();
    TFadingButton::leaveEvent(event);
}

} // namespace pictomill
