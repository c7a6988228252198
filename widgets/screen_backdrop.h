// SPDX-License-Identifier: Apache-2.0
#pragma once
// TScreenBackdrop: what the screen showed behind a translucent window, taken as the window
// appears and painted under it. On X11 a translucent window is only translucent under a
// compositing manager; without one its clear pixels (the margins and rounded corners around a
// panel, a shadow's fading edge) come out black. Painted under the window's own drawing, the
// backdrop makes those pixels look as a compositor would show them, as long as what lies behind
// stays still, which it does behind a modal dialog or the start-up splash.
//
// Elsewhere (a compositor that does its work, Wayland, the offscreen platform) nothing is
// taken and nothing painted. User-interface thread only.

#include <QPixmap>
#include <functional>

class QPainter;
class QWidget;

namespace pictomill {

class TScreenBackdrop {
public:
    // Takes the screen under window's geometry, once per showing; call from showEvent.
    void Take(const QWidget& window);
    // Forgets it, so that the next showing takes it afresh; call from hideEvent.
    void Drop() { backdrop_ = QPixmap(); }
    // Paints it at the window's origin, if one was taken.
    void Paint(QPainter& painter) const;
    bool Taken() const { return !backdrop_.isNull(); }

    // How the screen behind a window is read: from the X11 screen on the xcb platform, nothing
    // (a null pixmap) on any other. Tests put their own.
    static std::function<QPixmap(const QWidget& window)> GrabBehind;

private:
    QPixmap backdrop_;
};

} // namespace pictomill
