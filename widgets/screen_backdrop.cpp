// SPDX-License-Identifier: Apache-2.0
#include "widgets/screen_backdrop.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace pictomill {

namespace {

// Reads the screen behind a window and keeps the pixels for painting. Take goes through the
// replaceable GrabBehind, whose null result leaves the backdrop empty, so Paint then draws nothing
// and a later Take tries again.
QPixmap GrabX11ScreenBehind(const QWidget& window) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return QPixmap();
    QScreen* screen = window.screen();
    if (!screen)
        return QPixmap();
    // Window 0 is the whole screen; the rectangle is in the screen's own coordinates.
    const QRect area = window.geometry().translated(-screen->geometry().topLeft());
    return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
}

} // namespace

std::function<QPixmap(const QWidget& window)> TScreenBackdrop::GrabBehind = GrabX11ScreenBehind;

void TScreenBackdrop::Take(const QWidget& window) {
    // A backdrop already held is kept: a second grab could catch the window itself.
    if (backdrop_.isNull() && GrabBehind)
        backdrop_ = GrabBehind(window);
}

void TScreenBackdrop::Paint(QPainter& painter) const {
    if (!backdrop_.isNull())
        painter.drawPixmap(0, 0, backdrop_);
}

} // namespace pictomill
