// SPDX-License-Identifier: Apache-2.0
#include "app/panel/drawer_handle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <cmath>

#include "app/window/icons.h"

namespace pictomill {

namespace {
// Draws a round handle and runs its three motions: an endless opacity pulse, a hover group that
// changes opacity, scale and position together, and a horizontal slide. The animations write
// through the widget's properties, so each frame passes through SetOpacity or SetScale and ends in
// a repaint. Pulse and hover both drive the opacity, so the pulse is stopped before the hover
// group plays and resumes only once that group has run back to its start.
constexpr int HoverMs = 200;
constexpr int PulseHalfMs = 1000;
constexpr double HoverScale = 1.2;
const QColor Fill(0x32, 0x32, 0x32);
const QColor Ring(0xF0, 0xF0, 0xF0, 0xE0);
constexpr double RingWidth = 2;
// Only the left part of the circle shows at the area's edge, so the chevron sits there.
constexpr double IconCentreX = 15;
} // namespace

TDrawerHandle::TDrawerHandle(QWidget* parent)
    : QWidget(parent)
    , icon_(Icons::PanelBack())
    , pulse_(new QPropertyAnimation(this, "opacity", this))
    , hover_(new QParallelAnimationGroup(this))
    , hoverMove_(new QPropertyAnimation(this, "pos"))
    , slide_(new QPropertyAnimation(this, "pos", this)) {
    setObjectName("OpenDrawerCircle");
    setFixedSize(Side, Side);
    setCursor(Qt::PointingHandCursor);

    pulse_->setDuration(2 * PulseHalfMs);
    pulse_->setStartValue(0.7);
    // One loop lasts 2000 ms, with 0.4 reached at 1000 ms; equal end values keep the repeat free
    // of a jump, and 0.7 is also where the hover fade begins.
    pulse_->setKeyValueAt(0.5, 0.4);
    pulse_->setEndValue(0.7);
    pulse_->setLoopCount(-1);

    auto* fade = new QPropertyAnimation(this, "opacity");
    fade->setStartValue(0.7);
    fade->setEndValue(1.0);
    auto* grow = new QPropertyAnimation(this, "scale");
    grow->setStartValue(1.0);
    grow->setEndValue(HoverScale);
    for (QPropertyAnimation* animation : {fade, grow, hoverMove_}) {
        animation->setDuration(HoverMs);
        // The group takes ownership, which is why these three are created without a parent.
        hover_->addAnimation(animation);
    }
    connect(hover_, &QAbstractAnimation::finished, this, [this] {
        if (hover_->direction() == QAbstractAnimation::Backward && pulsing_)
            pulse_->start();
    });
}

void TDrawerHandle::SetPulsing(bool pulsing) {
    pulsing_ = pulsing;
    // Stopping leaves the opacity at whatever value the pulse had reached.
    if (!pulsing)
        pulse_->stop();
    else if (pulse_->state() != QAbstractAnimation::Running && isVisible() && !underMouse())
        pulse_->start();
}

void TDrawerHandle::SetOpacity(double opacity) {
    opacity_ = opacity;
    update();
}

void TDrawerHandle::SetScale(double scale) {
    scale_ = scale;
    // The widget itself grows, from 50 to 60 pixels at scale 1.2, so the larger circle isn't
    // clipped.
    const int side = int(std::lround(Side * scale));
    setFixedSize(side, side);
    update();
}

void TDrawerHandle::SetMoveRange(QPoint start, QPoint stop) {
    hoverMove_->setStartValue(start);
    hoverMove_->setEndValue(stop);
}

void TDrawerHandle::SlideX(int from, int to, int ms, const QEasingCurve& easing) {
    slide_->stop();
    slide_->setDuration(ms);
    slide_->setEasingCurve(easing);
    slide_->setStartValue(QPoint(from, y()));
    slide_->setEndValue(QPoint(to, y()));
    slide_->start();
}

void TDrawerHandle::showEvent(QShowEvent*) {
    // SetPulsing starts nothing while the handle is hidden, so the stored wish is applied again
    // here.
    SetPulsing(pulsing_);
}

void TDrawerHandle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(opacity_);
    // The dark fill alone all but vanishes on the dark picture background: a light ring marks
    // the handle's edge.
    p.setPen(QPen(Ring, RingWidth));
    p.setBrush(Fill);
    // Drawn before the scaling below, because rect() has already grown with the scale.
    p.drawEllipse(
        QRectF(rect()).adjusted(RingWidth / 2, RingWidth / 2, -RingWidth / 2, -RingWidth / 2));
    p.scale(scale_, scale_);
    // Puts the icon's point (12, 12) at (15, 25) before scaling, hence at (18, 30) at scale 1.2,
    // still halfway down.
    p.translate(IconCentreX - 12, Side / 2.0 - 12);
    p.fillPath(icon_, Qt::white);
}

bool TDrawerHandle::OnCircle(QPointF at) const {
    const QPointF d = at - QRectF(rect()).center();
    // The radius follows the current width: 25 at rest, 30 fully grown.
    const double r = width() / 2.0;
    return d.x() * d.x() + d.y() * d.y() <= r * r;
}

void TDrawerHandle::mousePressEvent(QMouseEvent* event) {
    // Outside the circle the press belongs to the picture below.
    if (!OnCircle(event->position()))
        event->ignore();
}

void TDrawerHandle::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && OnCircle(event->position()))
        emit Clicked();
}

void TDrawerHandle::enterEvent(QEnterEvent*) {
    Hover(true);
}

void TDrawerHandle::leaveEvent(QEvent*) {
    Hover(false);
}

void TDrawerHandle::Hover(bool entering) {
    pulse_->stop();
    hover_->setDirection(entering ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    // A running group just turns round from where it is; restarting it would jump to an end.
    if (hover_->state() != QAbstractAnimation::Running)
        hover_->start();
}

} // namespace pictomill
