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

    double min_, max_, frequency_;
    double value_;
    bool dragging_ = false;
    bool dragMoved_ = false;
};

} // namespace pictomill
