// SPDX-License-Identifier: Apache-2.0
#include "app/panel/thumbnail.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace pictomill {

namespace {
constexpr int Side = 120;
constexpr double Radius = 25;
// The hover ring is white; the focus ring is the panel's accent blue and wider, edged in black,
// so that it reads on light and dark pictures alike and never passes for the hover.
const QColor HoverRing(255, 255, 255, 230);
const QColor RestingRing(255, 255, 255, 60);
const QColor FocusRing(0x5C, 0xAE, 0xFF);
constexpr double FocusWidth = 4;
} // namespace

TThumbnail::TThumbnail(const QImage& picture, const QString& hint, QWidget* parent)
    : QWidget(parent)
    , picture_(picture.isNull() ? picture
                                : picture.scaled(Side, Side, Qt::KeepAspectRatioByExpanding,
                                                 Qt::SmoothTransformation)) {
    setFixedSize(Side, Side);
    setCursor(Qt::PointingHandCursor);
    setToolTip(hint);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
}

void TThumbnail::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), Radius, Radius);
    p.setClipPath(shape);
    p.drawImage(rect(), picture_);
    p.setClipping(false);
    if (hasFocus() && focusRing_) {
        // Inside the edge, as the thumbnail keeps its size: a dark line under the accent keeps
        // it apart from a picture of the same blue.
        const double inset = FocusWidth / 2;
        QPainterPath ring;
        ring.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), Radius - inset,
                            Radius - inset);
        p.setPen(QPen(QColor(0, 0, 0, 160), FocusWidth + 2));
        p.drawPath(ring);
        p.setPen(QPen(FocusRing, FocusWidth));
        p.drawPath(ring);
        if (hovered_) {
            const double within = FocusWidth + 2;
            QPainterPath inner;
            inner.addRoundedRect(QRectF(rect()).adjusted(within, within, -within, -within),
                                 Radius - within, Radius - within);
            p.setPen(QPen(HoverRing, 1.5));
            p.drawPath(inner);
        }
        return;
    }
    p.setPen(QPen(hovered_ ? HoverRing : RestingRing, hovered_ ? 2.5 : 1));
    p.drawPath(shape);
}

// The press is taken, so that the release comes here: inside the scaled content's graphics proxy
// a release goes only to the control that took its press.
void TThumbnail::mousePressEvent(QMouseEvent* event) {
    event->setAccepted(event->button() == Qt::LeftButton);
}

void TThumbnail::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
}

void TThumbnail::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Space:
        if (!event->isAutoRepeat())
            emit Clicked();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TThumbnail::focusInEvent(QFocusEvent* event) {
    // Coming back with the window, the focus keeps the look it had.
    if (event->reason() != Qt::ActiveWindowFocusReason)
        focusRing_ = event->reason() != Qt::MouseFocusReason;
    QWidget::focusInEvent(event);
}

void TThumbnail::enterEvent(QEnterEvent*) {
    hovered_ = true;
    update();
}

void TThumbnail::leaveEvent(QEvent*) {
    hovered_ = false;
    update();
}

} // namespace pictomill
