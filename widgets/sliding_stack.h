// SPDX-License-Identifier: Apache-2.0
#pragma once
// TSlidingStack: pages one at a time, changed with a slide: the new page comes in from the right
// (forward) or from the left (back) while the old one leaves the other way.

#include <QStackedWidget>

class QParallelAnimationGroup;

namespace pictomill {

class TSlidingStack : public QStackedWidget {
    Q_OBJECT

public:
    explicit TSlidingStack(QWidget* parent = nullptr);

    void SlideTo(QWidget* page, bool forward);
    static constexpr int DurationMs = 250;

private:
    QParallelAnimationGroup* animation_ = nullptr;
};

} // namespace pictomill
