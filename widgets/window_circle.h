// SPDX-License-Identifier: Apache-2.0
#pragma once
// TWindowCircle: one of the window's own minimise, maximise and close buttons on the menu bar. A
// ring with a faint outline around a light icon, at opacity 0.55 and brightening to 1 under the
// pointer. Behind it lies a highlight square of its own size (grey, or red for close), shown only
// while the pointer is over the circle.

#include "widgets/fading_button.h"

namespace pictomill {

class TWindowCircle : public TFadingButton {
    Q_OBJECT

public:
    // highlight: the square behind the circle, a sibling that the circle shows and hides.
    TWindowCircle(QWidget* highlight, QWidget* parent = nullptr);

    static constexpr int Side = 40;

    QWidget* Highlight() const { return highlight_; }
    // Moves the circle and its highlight together.
    void MoveTo(int x);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QWidget* highlight_;
};

} // namespace pictomill
