// SPDX-License-Identifier: Apache-2.0
#include "app/panel/thumbnail.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace pictomill {

namespace {
constexpr int Side = 120;
constexpr double Radius = 25;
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
}

void TThumbnail::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), Radius, Radius);
    p.setClipPath(shape);
    p.drawImage(rect(), picture_);
    p.setClipping(false);
    p.setPen(QPen(hovered_ ? QColor(255, 255, 255, 230) : QColor(255, 255, 255, 60),
                  hovered_ ? 2.5 : 1));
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

void TThumbnail::enterEvent(QEnterEvent*) {
    hovered_ = true;
    update();
}

void TThumbnail::leaveEvent(QEvent*) {
    hovered_ = false;
    update();
}

} // namespace pictomill
