// SPDX-License-Identifier: Apache-2.0
#include "app/window/crop_area.h"

#include <QPainter>
#include <algorithm>

namespace pictomill {

TCropArea::TCropArea(QWidget* parent)
    : QWidget(parent) {
    // Clicks and drags pass through to the widget underneath, so the rectangle never takes the
    // pointer away from it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    pulse_.setInterval(800); // the outline swaps between dark and light grey
    connect(&pulse_, &QTimer::timeout, this, [this] {
        dark_ = !dark_;
        update();
    });
    resize(1, 1);
    // An explicitly hidden child stays hidden when its parent is shown, so the area appears only
    // once something calls for it.
    hide();
}

// The pulse runs only between show and hide, so a hidden area causes no timed repaints.
void TCropArea::showEvent(QShowEvent*) {
    pulse_.start();
}
void TCropArea::hideEvent(QHideEvent*) {
    pulse_.stop();
}

void TCropArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(0xA4C1C1C1));
    p.setPen(QPen(QColor(255, 255, 255, 90), 3)); // a soft inner glow
    // The inset is half the pen's width, which keeps the whole stroke inside the widget.
    p.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
    QPen outline(dark_ ? QColor::fromRgba(0xA4000000) : QColor::fromRgba(0xA4A0A0A0), 1.5,
                 Qt::DotLine);
    p.setPen(outline);
    p.drawRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75));
}

QPointF ToPicturePixels(QPointF at, double scale, QPointF viewport, QSize picture, QSizeF view) {
    auto axis = [scale](double v, double viewportOffset, int side, double visible) {
        const double content = side * scale;
        // With side 100, scale 2 and a view of 300, content is 200 and offset -50, so v = 150
        // gives pixel 50.
        const double offset = content >= visible ? viewportOffset : (content - visible) / 2;
        return std::clamp((v + offset) / scale, 0.0, double(side));
    };
    return QPointF(axis(at.x(), viewport.x(), picture.width(), view.width()),
                   axis(at.y(), viewport.y(), picture.height(), view.height()));
}

} // namespace pictomill
