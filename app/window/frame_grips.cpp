// SPDX-License-Identifier: Apache-2.0
#include "app/window/frame_grips.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace pictomill {

// One strip: a side or a corner.
class TFrameGrip : public QWidget {
public:
    TFrameGrip(Qt::Edges edges, QWidget* window)
        : QWidget(window)
        , edges_(edges) {
        // The strip paints nothing, so the cursor is the only sign that the edge can be taken.
        setCursor(CursorFor(edges));
    }

    Qt::Edges Edges() const { return edges_; }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton)
            return;
        // The handle is null until the window has a native window; a press then does nothing.
        if (QWindow* handle = window()->windowHandle())
            handle->startSystemResize(edges_);
    }

private:
    static Qt::CursorShape CursorFor(Qt::Edges edges) {
        // Opposite corners share a diagonal. The test is for equality, so a single side falls
        // through to the last line.
        if (edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge))
            return Qt::SizeFDiagCursor;
        if (edges == (Qt::TopEdge | Qt::RightEdge) || edges == (Qt::BottomEdge | Qt::LeftEdge))
            return Qt::SizeBDiagCursor;
        return (edges & (Qt::LeftEdge | Qt::RightEdge)) ? Qt::SizeHorCursor : Qt::SizeVerCursor;
    }

    Qt::Edges edges_;
};

// The window owns this object and the strips alike, as their Qt parent, so nothing here deletes
// them.
TFrameGrips::TFrameGrips(QWidget& window)
    : QObject(&window)
    , window_(window) {
    const std::array<Qt::Edges, 8> edges = {Qt::LeftEdge,
                                            Qt::RightEdge,
                                            Qt::TopEdge,
                                            Qt::BottomEdge,
                                            Qt::TopEdge | Qt::LeftEdge,
                                            Qt::TopEdge | Qt::RightEdge,
                                            Qt::BottomEdge | Qt::LeftEdge,
                                            Qt::BottomEdge | Qt::RightEdge};
    // All eight strips must exist before the filter goes in. Each one raises ChildAdded on the
    // window as it is built, and Place would then go through pointers that are still null.
    for (std::size_t k = 0; k < edges.size(); ++k)
        grips_[k] = new TFrameGrip(edges[k], &window);
    window.installEventFilter(this);
    // The first placement is made by hand, as no event has come through the filter yet.
    Place();
}

bool TFrameGrips::eventFilter(QObject* watched, QEvent* event) {
    // A new child is stacked above its siblings and would cover the strips, so ChildAdded raises
    // them again. A state change shows or hides them. Place alters only the strips, never the
    // window's own size or state, so it does not set itself off again.
    if (watched == &window_ &&
        (event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange ||
         event->type() == QEvent::ChildAdded))
        Place();
    // The event is only observed: the base class returns false, and the window still handles it.
    return QObject::eventFilter(watched, event);
}

void TFrameGrips::Place() {
    const bool framed = !(window_.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
    const int w = window_.width(), h = window_.height();
    for (TFrameGrip* grip : grips_) {
        const Qt::Edges e = grip->Edges();
        const bool corner =
            (e & (Qt::LeftEdge | Qt::RightEdge)) && (e & (Qt::TopEdge | Qt::BottomEdge));
        const int side = corner ? Corner : Edge;
        // Sides run between the corners; a corner is an L cut from a square, simplified to the
        // square: it lies over the ends of both sides.
        const int x = (e & Qt::LeftEdge) ? 0 : (e & Qt::RightEdge) ? w - side : Corner;
        // In a 640 x 480 window the left side gets x 0, y 14, 5 wide and 452 high; the
        // bottom-right corner gets a 14 x 14 square at (626, 466).
        const int y = (e & Qt::TopEdge) ? 0 : (e & Qt::BottomEdge) ? h - side : Corner;
        const int gw = (e & (Qt::LeftEdge | Qt::RightEdge)) ? side : w - 2 * Corner;
        const int gh = (e & (Qt::TopEdge | Qt::BottomEdge)) ? side : h - 2 * Corner;
        grip->setGeometry(x, y, gw, gh);
        grip->setVisible(framed);
        grip->raise();
    }
}

} // namespace pictomill
