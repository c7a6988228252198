// SPDX-License-Identifier: Apache-2.0
#pragma once
// THeaderButton: a black button of the header bar with rounded corners and a vector icon. Under
// the pointer it turns white with a black icon. The undo and redo buttons give their icon a soft
// glow, white when there is something to step to and grey otherwise.
//
// Entered and Left follow the pointer also while a press holds the mouse: dragging off the button
// leaves it then, not only at the release. A menu or a dialog that opens over the button takes
// the pointer's leave events from it (a window a modal dialog blocks hears none); when such a
// window closes, or the button's window is activated again, and after each enter (which such a
// window may send for the place the pointer was last seen), the button asks where the pointer
// really is.

#include <QColor>
#include <QPainterPath>
#include <QWidget>

namespace pictomill {

class THeaderButton : public QWidget {
    Q_OBJECT

public:
    THeaderButton(QPainterPath icon, const QString& hint, QWidget* parent = nullptr);
    // Where the 24 x 24 icon stands; centred unless set.
    void SetIconOrigin(QPointF origin) { iconOrigin_ = origin; }

    // The icon's colour in the button's two looks; near-white on black and black on white unless
    // set.
    void SetInk(QColor normal, QColor highlighted);

    void SetHighlighted(bool highlighted);
    bool Highlighted() const { return highlighted_; }
    // An invalid colour means no glow.
    void SetGlow(QColor colour);
    QColor Glow() const { return glow_; }

signals:
    void Pressed();
    void Released();
    void Clicked();
    void Entered();
    void Left();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    // While the pointer is inside: watches for another window closing over the button.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Leaves the button when the pointer is no longer over it, or something covers it.
    void CheckPointer();
    QPainterPath icon_; // in a 24 x 24 box
    QPointF iconOrigin_{-1, -1};
    // Entered and Left each once per crossing, whether the mouse is held or not.
    void SetInside(bool inside);

    QColor ink_{0xF8, 0xF8, 0xF8};
    QColor highlightedInk_{Qt::black};
    bool highlighted_ = false;
    bool inside_ = false;
    QColor glow_;
};

} // namespace pictomill
