// SPDX-License-Identifier: Apache-2.0
#include "widgets/edge_scroll_area.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

namespace pictomill {

TEdgeScrollArea::TEdgeScrollArea(QWidget* parent)
    : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes to the controls, never to the area, which could show no focus of its own; the
    // area scrolls to the control Tab reaches.
    setFocusPolicy(Qt::NoFocus);
    // Moves over the content's controls reach the application's filters even where no control
    // tracks the mouse, so one filter sees the pointer wherever it is over the area.
    qApp->installEventFilter(this);
}

TEdgeScrollArea::~TEdgeScrollArea() {
    qApp->removeEventFilter(this);
}

void TEdgeScrollArea::ScrollToTop() {
    verticalScrollBar()->setValue(0);
}

bool TEdgeScrollArea::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove && watched->isWidgetType() &&
        isAncestorOf(static_cast<QWidget*>(watched))) {
        const QPoint at =
            mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        ShowScrollBar(at.x() > width() - ScrollBarZone);
    }
    return QScrollArea::eventFilter(watched, event);
}

void TEdgeScrollArea::leaveEvent(QEvent* event) {
    ShowScrollBar(false);
    QScrollArea::leaveEvent(event);
}

void TEdgeScrollArea::ShowScrollBar(bool shown) {
    const Qt::ScrollBarPolicy policy = shown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    if (verticalScrollBarPolicy() != policy)
        setVerticalScrollBarPolicy(policy);
}

} // namespace pictomill
