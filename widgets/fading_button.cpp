// SPDX-License-Identifier: Apache-2.0
#include "widgets/fading_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>

namespace pictomill {

// The icon is painted at opacity_, which one animation, reused for each fade, drives through the
// "opacity" property, so that its steps go through SetOpacity and repaint the button. The pointer
// entering or leaving only picks the fade's target.
TFadingButton::TFadingButton(QPainterPath icon, double restingOpacity, QWidget* parent)
    : QWidget(parent)
    , icon_(std::move(icon))
    , restingOpacity_(restingOpacity)
    , opacity_(restingOpacity)
    , fade_(new QPropertyAnimation(this, "opacity", this)) {
    setCursor(Qt::PointingHandCursor);
    fade_->setDuration(FadeMs);
}

void TFadingButton::SetIcon(QPainterPath icon) {
    icon_ = std::move(icon);
    update();
}

void TFadingButton::SetIconLook(QColor ink, double iconScale) {
    ink_ = ink;
    iconScale_ = iconScale;
    update();
}

void TFadingButton::SetOpacity(double opacity) {
    opacity_ = opacity;
    update();
}

void TFadingButton::FadeTo(double opacity) {
    fade_->stop();
    // Starting from the present opacity lets a fade turn back half-way without a jump: left at
    // 0.7, it fades from 0.7, not from 1.
    fade_->setStartValue(opacity_);
    fade_->setEndValue(opacity);
    fade_->start();
}

void TFadingButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(opacity_);
    PaintIcon(p);
}

void TFadingButton::PaintIcon(QPainter& p) const {
    // At a scale of 1.5 the icon is 36 wide, so a button 64 wide leaves 14 on either side.
    const double side = 24 * iconScale_;
    p.save();
    p.translate((width() - side) / 2, (height() - side) / 2);
    p.scale(iconScale_, iconScale_);
    p.fillPath(icon_, ink_);
    p.restore();
}

void TFadingButton::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void TFadingButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
}

void TFadingButton::enterEvent(QEnterEvent*) {
    FadeTo(1);
}

void TFadingButton::leaveEvent(QEvent*) {
    FadeTo(restingOpacity_);
}

} // namespace pictomill
