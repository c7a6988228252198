// SPDX-License-Identifier: Apache-2.0
#pragma once
// TFormLayout: what the main window does each time it is resized (FormResize). Most of the
// window is laid out by Qt's layouts; this places what they do not: the header's right-hand
// buttons, the three window circles at the right end of the menu bar, and the drawer handle at
// the panel's edge with the end points of its hover move. Once the window's content shows, it
// also keeps the window at least 640 x 480; before that (while the splash window is up) there is
// no minimum.

#include <QSize>

class QWidget;

namespace pictomill {

class TDrawerHandle;
class THeaderBar;
class TMenuBar;

struct TFormParts {
    QWidget* Window;
    QWidget* MainLayout;
    TMenuBar* MenuBar1;
    THeaderBar* HeaderToolBar;
    QWidget* SourceImageContainer;
    QWidget* TabControl1;
    TDrawerHandle* OpenDrawerCircle;
};

class TFormLayout {
public:
    explicit TFormLayout(TFormParts parts)
        : parts_(parts) {}

    static constexpr QSize MinimumSize{640, 480};

    void FormResize();

private:
    TFormParts parts_;
};

} // namespace pictomill
