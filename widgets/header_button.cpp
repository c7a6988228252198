// SPDX-License-Identifier: Apache-2.0
#include "widgets/header_button.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace pictomill {

THeaderButton::THeaderButton(QPainterPath icon, const QString& hint, QWidget* parent)
    : QWidget(parent)
    , icon_(std::move(icon)) {
    setFixedSize(64, 32);
    setCursor(Qt::PointingHandCursor);
    setToolTip(hint);
    setAttribute(Qt::WA_Hover);
}

void THeaderButton::SetHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    update();
}

void THeaderButton::SetInk(QColor normal, QColor highlighted) {
    ink_ = normal;
    highlightedInk_ = highlighted;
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
    p.translate(iconOrigin_.x() >= 0 ? iconOrigin_
                                     : QPointF((width() - 24) / 2.0, (height() - 24) / 2.0));
    if (glow_.isValid()) {
        // A soft halo: the icon's outline drawn wide and faint, several times.
        for (int i = 3; i >= 1; --i) {
            QColor halo = glow_;
            halo.setAlpha(40);
            p.strokePath(icon_, QPen(halo, i * 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        }
    }
    const QColor ink = highlighted_ ? highlightedInk_ : ink_;
    p.fillPath(icon_, ink);
    // The thin outline is white on the black button; on the white one it takes the icon's colour.
    p.strokePath(icon_, QPen(highlighted_ ? ink : QColor(Qt::white), 0.5));
}

void THeaderButton::mousePressEvent(QMouseEvent* event) {
    SetInside(true); // a press is over the button, whether an enter event came first or not
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        emit Pressed();
}

void THeaderButton::mouseReleaseEvent(QMouseEvent* event) {
    emit Released();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
}

void THeaderButton::mouseMoveEvent(QMouseEvent* event) {
    // While pressed the button holds the mouse and gets no leave event until the release.
    if (event->buttons() != Qt::NoButton)
        SetInside(rect().contains(event->position().toPoint()));
}

void THeaderButton::enterEvent(QEnterEvent*) {
    SetInside(true);
    // A window that comes back from under a dialog or menu is told the pointer entered whatever
    // lay under it when last seen there, which may be long gone.
    QTimer::singleShot(0, this, &THeaderButton::CheckPointer);
}

void THeaderButton::leaveEvent(QEvent*) {
    SetInside(false);
}

bool THeaderButton::event(QEvent* event) {
    // The window came back to the front: a dialog or another program had it meanwhile.
    if (event->type() == QEvent::WindowActivate && inside_)
        QTimer::singleShot(0, this, &THeaderButton::CheckPointer);
    return QWidget::event(event);
}

bool THeaderButton::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide && watched->isWidgetType()) {
        const auto* widget = static_cast<const QWidget*>(watched);
        if (widget->isWindow() && widget != window())
            QTimer::singleShot(0, this, &THeaderButton::CheckPointer);
    }
    return false;
}

void THeaderButton::CheckPointer() {
    if (!inside_)
        return;
    const bool covered = QApplication::activePopupWidget() || QApplication::activeModalWidget();
    if (covered || !isVisible() || !rect().contains(mapFromGlobal(QCursor::pos())))
        SetInside(false);
}

void THeaderButton::SetInside(bool inside) {
    if (inside == inside_)
        return;
    inside_ = inside;
    // Only while inside does a window closing elsewhere concern the button.
    if (inside)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
    if (inside)
        emit Entered();
    else
        emit Left();
}

} // namespace pictomill
