// SPDX-License-Identifier: Apache-2.0
#pragma once
// TMenuBar: the bar across the top of the frameless main window, 40 high. On the left the
// menus, their titles drawn at opacity 0.85; on the right the window's own minimise, maximise
// and close circles, which the window's resize handler places.
//
// Being the window's title bar too, it answers as users of any desktop window expect: dragging
// its empty part moves the window (the window manager's own move, so it stays in charge of
// snapping and screen edges), and a double-click there asks for maximising or restoring.

#include <QMenuBar>

namespace pictomill {

class TWindowCircle;

class TMenuBar : public QMenuBar {
    Q_OBJECT

public:
    explicit TMenuBar(QWidget* parent = nullptr);

    static constexpr int Height = 40;

    TWindowCircle* Circle1() const { return circles_[0]; } // minimise
    TWindowCircle* Circle2() const { return circles_[1]; } // maximise or restore
    TWindowCircle* Circle3() const { return circles_[2]; } // close

    // The maximise circle shows "restore" while the window is maximised.
    void SetMaximised(bool maximised);

signals:
    // The pointer came onto the bar.
    void Entered();
    // A double-click on the bar's empty part.
    void EmptyPartDoubleClicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TWindowCircle* AddCircle(const char* name, const char* highlightName, QColor highlight);
    bool OnEmptyPart(QPoint at) const;

    TWindowCircle* circles_[3];
    // Where a press on the empty part began; a drag from there moves the window.
    QPoint pressAt_;
    bool pressOnEmptyPart_ = false;
};

} // namespace pictomill
