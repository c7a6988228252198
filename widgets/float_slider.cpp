// SPDX-License-Identifier: Apache-2.0
#include "widgets/float_slider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "raster/numeric.h"

namespace pictomill {

namespace {
// Mouse and keys both end in a new value that passes through Rounded and is dropped if it equals
// the old one. Keys go through Stepped and SetValue, which raises both signals at once. The mouse
// goes through ValueAt and Track, which raises Tracking alone and notes the move in dragMoved_, so
// that the release can raise Changed once for the whole drag. ThumbX undoes ValueAt's mapping to
// place the thumb when painting.
constexpr int ThumbRadius = 8;
const QColor FocusRing(0xCF, 0xE4, 0xFF);
} // namespace

TFloatSlider::TFloatSlider(double min, double max, double frequency, QWidget* parent)
    : QWidget(parent)
    , min_(double(float(min)))
    , max_(double(float(max)))
    , frequency_(double(float(frequency)))
    , value_(min_)
    , singleStep_(frequency_ > 0 ? frequency_ : (max_ - min_) / 100)
    , pageStep_((max_ - min_) / 10) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(21);
}

double TFloatSlider::Rounded(double value) const {
    value = std::clamp(value, min_, max_);
    // The bounds need not be multiples of the frequency, so they are kept exact. In a range of 1
    // to 11 with a frequency of 4, 11 stays 11 and 9 becomes 8; 10.5 rounds to 12, which the
    // second clamp brings back to 11.
    if (frequency_ > 0 && value != min_ && value != max_)
        value = std::clamp(RoundHalfEven(value / frequency_) * frequency_, min_, max_);
    return value;
}

void TFloatSlider::SetValue(double value) {
    value = Rounded(value);
    if (value == value_)
        return;
    value_ = value;
    update();
    emit Tracking(Value());
    emit Changed(Value());
}

void TFloatSlider::Track(double value) {
    value = Rounded(value);
    if (value == value_)
        return;
    value_ = value;
    dragMoved_ = true;
    update();
    emit Tracking(Value());
}

void TFloatSlider::SetKeySteps(double single, double page) {
    singleStep_ = single;
    pageStep_ = page;
}

double TFloatSlider::Stepped(int steps, int pages) const {
    // The result may lie beyond the range; SetValue clamps it.
    const double mark = min_ + std::round((value_ - min_) / singleStep_) * singleStep_;
    return mark + steps * singleStep_ + pages * pageStep_;
}

double TFloatSlider::ValueAt(double x) const {
    // The thumb's centre travels between points ThumbRadius in from each end: at a width of 220
    // the span is 204, and x = 110 gives the middle of the range. The floor of 1 avoids dividing
    // by zero in a very narrow widget.
    const double span = std::max(1, width() - 2 * ThumbRadius);
    return min_ + (x - ThumbRadius) / span * (max_ - min_);
}

double TFloatSlider::ThumbX() const {
    const double span = std::max(1, width() - 2 * ThumbRadius);
    return ThumbRadius + (value_ - min_) / (max_ - min_) * span;
}

void TFloatSlider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double cy = height() / 2.0;
    const QColor accent = palette().color(QPalette::Highlight);
    p.setPen(QPen(palette().color(QPalette::Mid), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(ThumbRadius, cy), QPointF(width() - ThumbRadius, cy));
    p.setPen(QPen(accent, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(ThumbRadius, cy), QPointF(ThumbX(), cy));
    // With the focus the thumb turns the accent colour inside a light ring, the ring the
    // program's buttons wear when focused, so the slider the keys move is seen at a glance.
    if (hasFocus()) {
        p.setPen(QPen(FocusRing, 2));
        p.setBrush(accent.lighter(130));
    } else {
        p.setPen(QPen(accent.darker(130), 1));
        p.setBrush(QColor(0xF0, 0xF0, 0xF0));
    }
    p.drawEllipse(QPointF(ThumbX(), cy), ThumbRadius - 1, ThumbRadius - 1);
}

void TFloatSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    dragging_ = true;
    dragMoved_ = false;
    // The press itself moves the thumb to the pointer, so a plain click also ends in Changed if it
    // altered the value.
    Track(ValueAt(event->position().x()));
}

void TFloatSlider::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_)
        Track(ValueAt(event->position().x()));
}

void TFloatSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || event->button() != Qt::LeftButton)
        return;
    dragging_ = false;
    if (dragMoved_)
        emit Changed(Value()); // the thumb was released: the preview may follow
}

void TFloatSlider::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        SetValue(Stepped(-1, 0));
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        SetValue(Stepped(1, 0));
        break;
    case Qt::Key_PageDown:
        SetValue(Stepped(0, -1));
        break;
    case Qt::Key_PageUp:
        SetValue(Stepped(0, 1));
        break;
    case Qt::Key_Home:
        SetValue(min_);
        break;
    case Qt::Key_End:
        SetValue(max_);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace pictomill
