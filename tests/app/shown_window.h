#pragma once
// The main window as the splash window leaves it, for tests that use its content: shown at a
// size, its content visible and laid out, the side panel open.

#include <QTest>

#include "app/main_form.h"
#include "app/panel_slider.h"
#include "app/side_panel.h"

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

} // namespace pictomill
