// SPDX-License-Identifier: Apache-2.0
#pragma once
// TFloatSlider: a horizontal slider holding a double value in [Min, Max].
//
// Set by code, a value is clamped, and unless it sits on a bound it is rounded to a multiple of
// Frequency (rnd(v / step) x step, halves to even, the step taken in single precision); when it
// differs from the old value the slider raises Tracking and then Changed, and setting the value
// it already has raises nothing. Dragged by the user, it raises Tracking while the thumb moves
// and Changed when it is released. Value() reads back in single precision, as the sliders of the
// program always did. A Frequency of 0 means no rounding.
//
// From the keyboard (it takes the focus by Tab and by click, and draws a ring while it has it):
// the arrow keys move one single step, PageUp and PageDown one page step, Home and End to the
// ends, each as code sets the value. A key moves from the single-step mark nearest the value,
// counted from Min, so that a slider left between marks by a drag still lands on them: with
// steps of 1 % a value shown as "9%" becomes "10%", never "10.4%". Unless set, a single step is
// the Frequency (1 % of the range without one) and a page step 10 % of the range.

#include <QWidget>

namespace pictomill {

class TFloatSlider : public QWidget {
    Q_OBJECT

public:
    TFloatSlider(double min, double max, double frequency, QWidget* parent = nullptr);

    double Value() const { return double(float(value_)); }
    void SetValue(double value);
    double Min() const { return min_; }
    double Max() const { return max_; }

    // The keyboard's steps, in the value's units; each should be at least the Frequency, or the
    // rounding could hold the value where it was.
    void SetKeySteps(double single, double page);
    double SingleStep() const { return singleStep_; }
    double PageStep() const { return pageStep_; }

    QSize sizeHint() const override { return QSize(220, 21); }

signals:
    void Tracking(double value);
    void Changed(double value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    double Rounded(double value) const;
    double ValueAt(double x) const;
    double ThumbX() const;
    // Moves the value as a drag does: Tracking only.
    void Track(double value);
    // The value `steps` single steps (or `pages` page steps) from the nearest single-step mark.
    double Stepped(int steps, int pages) const;

    double min_, max_, frequency_;
    double value_;
    double singleStep_, pageStep_;
    bool dragging_ = false;
    bool dragMoved_ = false;
};

} // namespace pictomill
