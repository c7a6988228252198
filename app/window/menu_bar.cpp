// SPDX-License-Identifier: Apache-2.0
#include "app/window/menu_bar.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "app/window/icons.h"
#include "widgets/window_circle.h"

namespace pictomill {

namespace {

const QColor GreyHighlight(0x32, 0x32, 0x32);

// The square behind a circle: a flat colour, painted here so that no style sheet reaches it.
class THighlight : public QWidget {
public:
    THighlight(QColor colour, QWidget* parent)
        : QWidget(parent)
        , colour_(colour) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour_); }

private:
    QColor colour_;
};

} // namespace

TMenuBar::TMenuBar(QWidget* parent)
    : QMenuBar(parent) {
    setObjectName("MenuBar1");
    // In the window, never in a desktop's global menu: the bar also carries the window buttons.
    setNativeMenuBar(false);
    setFixedHeight(Height);
    circles_[0] = AddCircle("Circle1", "GreyRectangle1", GreyHighlight);
    circles_[1] = AddCircle("Circle2", "GreyRectangle2", GreyHighlight);
    circles_[2] = AddCircle("Circle3", "RedRectangle", Qt::red);
    circles_[0]->SetIcon(Icons::Minimise());
    circles_[1]->SetIcon(Icons::Maximise());
    circles_[2]->SetIcon(Icons::Close());
}

TWindowCircle* TMenuBar::AddCircle(const char* name, const char* highlightName, QColor highlight) {
    auto* square = new THighlight(highlight, this);
    square->setObjectName(QLatin1String(highlightName));
    // Created after its square, the circle lies over it.
    auto* circle = new TWindowCircle(square, this);
    circle->setObjectName(QLatin1String(name));
    return circle;
}

void TMenuBar::SetMaximised(bool maximised) {
    circles_[1]->SetIcon(maximised ? Icons::Restore() : Icons::Maximise());
}

bool TMenuBar::OnEmptyPart(QPoint at) const {
    return !actionAt(at) && !childAt(at);
}

void TMenuBar::enterEvent(QEnterEvent* event) {
    emit Entered();
    QMenuBar::enterEvent(event);
}

void TMenuBar::mousePressEvent(QMouseEvent* event) {
    pressOnEmptyPart_ =
        event->button() == Qt::LeftButton && OnEmptyPart(event->position().toPoint());
    if (!pressOnEmptyPart_) {
        QMenuBar::mousePressEvent(event);
        return;
    }
    pressAt_ = event->position().toPoint();
}

void TMenuBar::mouseMoveEvent(QMouseEvent* event) {
    // The move starts only once the pointer has really moved, so clicks and double-clicks on the
    // empty part stay clicks.
    if (pressOnEmptyPart_ && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - pressAt_).manhattanLength() >=
            QApplication::startDragDistance()) {
        pressOnEmptyPart_ = false;
        if (QWindow* handle = window()->windowHandle())
            handle->startSystemMove();
        return;
    }
    QMenuBar::mouseMoveEvent(event);
}

void TMenuBar::mouseReleaseEvent(QMouseEvent* event) {
    if (pressOnEmptyPart_) {
        pressOnEmptyPart_ = false;
        return;
    }
    QMenuBar::mouseReleaseEvent(event);
}

void TMenuBar::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && OnEmptyPart(event->position().toPoint())) {
        pressOnEmptyPart_ = false;
        emit EmptyPartDoubleClicked();
        return;
    }
    QMenuBar::mouseDoubleClickEvent(event);
}

} // namespace pictomill
