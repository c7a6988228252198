// SPDX-License-Identifier: Apache-2.0
#include "app/window/form_layout.h"

#include <QWidget>
#include <algorithm>
#include <array>

#include "app/panel/drawer_handle.h"
#include "app/window/header_bar.h"
#include "app/window/menu_bar.h"
#include "widgets/header_button.h"
#include "widgets/window_circle.h"

namespace pictomill {

namespace {
constexpr int HeaderRightMargin = 30;
constexpr int HeaderGap = 5;
constexpr int CircleGap = 8;
const QPoint HandleHoverMove(-10, -5);
// The header's right-hand buttons stand from the bar's right end leftwards: save, coffee, help.
// Where the bar is too narrow for them beside the left-hand buttons (a small window, or the
// content enlarged by the application scale), they give way rather than cover those: the coffee
// button first, then help, then save, whose commands the menus also hold.
void PlaceRightHandButtons(THeaderBar& bar) {
    THeaderButton* share = bar.ShareButton();
    THeaderButton* coffee = bar.CoffeeButton();
    THeaderButton* help = bar.HelpButton();
    const std::array<THeaderButton*, 3> givingWay = {coffee, help, share};
    const int leftEnd = bar.RedoButton()->geometry().right() + 1;
    for (std::size_t away = 0; away <= givingWay.size(); ++away) {
        const auto gone = [&](THeaderButton* button) {
            const auto end = givingWay.begin() + std::ptrdiff_t(away);
            return std::find(givingWay.begin(), end, button) != end;
        };
        int x = bar.width() - HeaderRightMargin;
        int placedWidth = 0; // of the button placed last, to the right; 0 before the first
        bool fits = true;
        for (THeaderButton* button : {share, coffee, help}) {
            button->setVisible(!gone(button));
            if (gone(button))
                continue;
            // The first stands its own width from the margin, each next one its right-hand
            // neighbour's width and a gap to the left of that neighbour.
            x -= placedWidth == 0 ? button->width() : placedWidth + HeaderGap;
            button->move(x, button->y());
            placedWidth = button->width();
            fits = fits && x >= leftEnd;
        }
        if (fits)
            return;
    }
}

} // namespace

void TFormLayout::FormResize() {
    const TFormParts& f = parts_;
    // Each x in its own parent's coordinates.
    PlaceRightHandButtons(*f.HeaderToolBar);

    TWindowCircle* circle3 = f.MenuBar1->Circle3();
    TWindowCircle* circle2 = f.MenuBar1->Circle2();
    TWindowCircle* circle1 = f.MenuBar1->Circle1();
    circle3->MoveTo(f.MenuBar1->width() - CircleGap - circle3->width());
    circle2->MoveTo(circle3->x() - CircleGap - circle3->width());
    circle1->MoveTo(circle2->x() - CircleGap - circle2->width());
    // Right to left the menus start at the right edge: the window's buttons take the left one,
    // in mirrored order, so the close circle stays at the outer edge.
    if (f.MenuBar1->layoutDirection() == Qt::RightToLeft)
        for (TWindowCircle* circle : {circle3, circle2, circle1})
            circle->MoveTo(f.MenuBar1->width() - circle->x() - circle->width());

    TDrawerHandle* handle = f.OpenDrawerCircle;
    const QPoint rest(f.SourceImageContainer->width() + f.TabControl1->width() -
                          TDrawerHandle::Overlap,
                      f.TabControl1->height() / 2 - TDrawerHandle::Side / 2);
    handle->move(rest);
    handle->raise();
    handle->SetMoveRange(rest, rest + HandleHoverMove);

    // The minimum holds only once the content shows. The window manager then stops a border
    // drag at it, and a smaller size asked for by code is raised to it.
    if (f.MainLayout->isVisible()) {
        f.Window->setMinimumSize(MinimumSize);
        if (f.Window->width() < MinimumSize.width() || f.Window->height() < MinimumSize.height())
            f.Window->resize(f.Window->size().expandedTo(MinimumSize));
    }
}

} // namespace pictomill
