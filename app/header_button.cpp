/*
 * Draws a header button from an icon path and turns its mouse events into signals. The setters
 * store a state and ask for a repaint, and paintEvent picks its colours from that state. The
 * functions in Icons build arrow paths in a 24 by 24 box, the box paintEvent centres in the
 * button.
 */
#include "header_button.h"

#include <QMouseEvent>
#include <QPainter>

namespace pictomill {

THeaderButton::THeaderButton(QPainterPath icon, const QString& hint, QWidget* parent)
    : QWidget(parent), icon_(std::move(icon)) {
    setFixedSize(64, 32);
    setCursor(Qt::PointingHandCursor);
    setToolTip(hint);
    setAttribute(Qt::WA_Hover);
}

void THeaderButton::SetHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    update();
}

void THeaderButton::SetGlow(QColor colour) {
    glow_ = colour;
    update();
}

void THeaderButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(highlighted_ ? Qt::white : Qt::black);
    p.drawRoundedRect(QRectF(rect()), 15, 15);
    // Centres the icon's 24 by 24 box: at 64 by 32 the origin moves to (20, 4).
    p.translate((width() - 24) / 2.0, (height() - 24) / 2.0);
    if (glow_.isValid()) {
        // A soft halo: the icon's outline drawn wide and faint, several times.
        for (int i = 3; i >= 1; --i) {
            // The pens are 6, 4 and 2 units wide and overlap, so the halo is strongest at the
            // outline and fades outwards.
            QColor halo = glow_;
            halo.setAlpha(40);
            p.strokePath(icon_, QPen(halo, i * 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        }
    }
    const QColor ink = highlighted_ ? Qt::black : QColor(0xF8, 0xF8, 0xF8);
    p.fillPath(icon_, ink);
    p.strokePath(icon_, QPen(highlighted_ ? Qt::black : Qt::white, 0.5));
}

void THeaderButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        emit Pressed();
}

void THeaderButton::mouseReleaseEvent(QMouseEvent* event) {
    // Released is sent for whichever mouse button was let go, and before Clicked. Clicked needs a
    // left release inside the button, so dragging off before letting go cancels it.
    emit Released();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
}

void THeaderButton::enterEvent(QEnterEvent*) { emit Entered(); }

void THeaderButton::leaveEvent(QEvent*) { emit Left(); }

namespace Icons {

namespace {
// A curved arrow: an arc with a head, pointing left (mirrored for redo).
QPainterPath CurvedArrow(bool pointingLeft) {
    QPainterPath arc;
    arc.moveTo(6, 10);
    arc.cubicTo(10, 4, 20, 5, 20, 13);
    arc.cubicTo(20, 18, 16, 20, 12, 20);
    QPainterPathStroker stroker;
    stroker.setWidth(2.6);
    stroker.setCapStyle(Qt::RoundCap);
    QPainterPath path = stroker.createStroke(arc);
    QPainterPath head;
    head.moveTo(2, 9);
    head.lineTo(10, 4);
    head.lineTo(9, 14);
    head.closeSubpath();
    path = path.united(head);
    if (!pointingLeft) {
        // Maps x to 24 - x, so the arrow's tip goes from 2 to 22.
        QTransform mirror(-1, 0, 0, 1, 24, 0);
        path = mirror.map(path);
    }
    return path;
}
} // namespace

QPainterPath Undo() { return CurvedArrow(true); }
QPainterPath Redo() { return CurvedArrow(false); }

} // namespace Icons

} // namespace pictomill
