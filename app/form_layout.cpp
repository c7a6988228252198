#include "form_layout.h"

#include <QWidget>

#include "drawer_handle.h"
#include "header_bar.h"
#include "menu_bar.h"
#include "widgets/header_button.h"
#include "widgets/window_circle.h"

namespace pictomill {

namespace {
constexpr int HeaderRightMargin = 30;
constexpr int HeaderGap = 5;
constexpr int CircleGap = 8;
const QPoint HandleHoverMove(-10, -5);
} // namespace

void TFormLayout::FormResize() {
    const TFormParts& f = parts_;
    // Each x in its own parent's coordinates.
    THeaderButton* share = f.HeaderToolBar->ShareButton();
    THeaderButton* coffee = f.HeaderToolBar->CoffeeButton();
    THeaderButton* help = f.HeaderToolBar->HelpButton();
    share->move(f.HeaderToolBar->width() - HeaderRightMargin - share->width(), share->y());
    coffee->move(share->x() - share->width() - HeaderGap, coffee->y());
    help->move(coffee->x() - coffee->width() - HeaderGap, help->y());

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
