// SPDX-License-Identifier: Apache-2.0
#include "widgets/busy_indicator.h"

#include <QPainter>

namespace pictomill {

// A timer drives the spin: each tick advances angle_ and asks for a repaint, and paintEvent draws
// the whole ring afresh from that angle.
TBusyIndicator::TBusyIndicator(QWidget* parent)
    : QWidget(parent) {
    setFixedSize(64, 64);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    timer_.setInterval(30);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // 12 degrees every 30 ms makes a full turn in 30 ticks, about 0.9 s.
        angle_ = (angle_ + 12) % 360;
        update();
    });
    hide();
}

void TBusyIndicator::SetBusy(bool busy) {
    setVisible(busy);
    if (busy) {
        raise();
        timer_.start();
    } else {
        timer_.stop();
    }
}

void TBusyIndicator::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(angle_);
    // Twelve dashes fading round the circle: the brightest leads.
    for (int i = 0; i < 12; ++i) {
        // Alpha falls from 255 to 255 - 11 * 18 = 57, so the last dash stays visible.
        p.setPen(QPen(QColor(255, 255, 255, 255 - i * 18), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, -18), QPointF(0, -28));
        p.rotate(-30);
    }
}

} // namespace pictomill
