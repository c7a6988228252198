// SPDX-License-Identifier: Apache-2.0
#pragma once
// The main window as the splash window leaves it, for tests that use its content: shown at a
// size, its content visible and laid out, the side panel open.

#include <QMenu>
#include <QTest>

#include "app/window/main_form.h"
#include "app/window/menu_bar.h"
#include "app/panel/side_panel.h"
#include "widgets/panel_slider.h"

namespace pictomill {

inline bool ShowHandedOver(TMainForm& form, QSize size) {
    form.resize(size);
    form.show();
    form.MainLayout()->show();
    // Open at once, in place of the opening that waits for the splash window.
    form.PanelSlider()->Run(PanelWidth, PanelWidth);
    form.PanelSlider()->SetWidth(PanelWidth);
    form.FormResize();
    return QTest::qWaitForWindowExposed(&form);
}

// The menu bar's menu whose title is this, or null.
inline QMenu* MenuTitled(TMenuBar* bar, const QString& title) {
    for (QAction* action : bar->actions())
        if (action->menu() && action->text() == title)
            return action->menu();
    return nullptr;
}

} // namespace pictomill
