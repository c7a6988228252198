// SPDX-License-Identifier: Apache-2.0
#include "widgets/sliding_stack.h"

#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

namespace pictomill {

// Changes pages by animating the positions of two child widgets side by side. Until the slide
// finishes, currentWidget() still names the old page; a stack that is not visible switches at
// once.
TSlidingStack::TSlidingStack(QWidget* parent)
    : QStackedWidget(parent) {}

void TSlidingStack::SlideTo(QWidget* page, bool forward) {
    QWidget* old = currentWidget();
    if (page == old || !page)
        return;
    if (animation_) {
        animation_->stop();
        animation_->deleteLater();
        animation_ = nullptr;
    }
    if (!isVisible() || width() <= 0) {
        setCurrentWidget(page);
        return;
    }
    // At a width of 400, forward moves the new page from 400 to 0 and the old one from 0 to -400.
    const int offset = forward ? width() : -width();
    page->setGeometry(0, 0, width(), height());
    page->move(offset, 0);
    // The stack shows only its current page by itself, so the incoming one is shown by hand.
    page->show();
    page->raise();

    animation_ = new QParallelAnimationGroup(this);
    for (auto [widget, from, to] : {std::tuple{page, QPoint(offset, 0), QPoint(0, 0)},
                                    std::tuple{old, QPoint(0, 0), QPoint(-offset, 0)}}) {
        auto* move = new QPropertyAnimation(widget, "pos");
        move->setDuration(DurationMs);
        move->setEasingCurve(QEasingCurve::OutCubic);
        move->setStartValue(from);
        move->setEndValue(to);
        animation_->addAnimation(move);
    }
    connect(animation_, &QParallelAnimationGroup::finished, this, [this, page, old] {
        setCurrentWidget(page);
        old->move(0, 0);
        // Deleted later because the group is still emitting finished here.
        animation_->deleteLater();
        animation_ = nullptr;
    });
    animation_->start();
}

} // namespace pictomill
