// SPDX-License-Identifier: Apache-2.0
#pragma once
// TFittedLabel: a label of one line whose text, in whatever language, stays whole in a width it
// cannot grow beyond: when the text is wider than the label, it is drawn in a smaller font, a
// pixel at a time down to a floor, and only a text still too wide at the floor is cut short
// with an ellipsis. The text itself stays whole (text(), what a language switch rewrites and a
// screen reader says); only the drawing changes.

#include <QLabel>

namespace pictomill {

class TFittedLabel : public QLabel {
    Q_OBJECT

public:
    // smallestPixelSize: the floor, in pixels; the label's own font is the largest.
    TFittedLabel(const QString& text, int smallestPixelSize, QWidget* parent = nullptr);

    // The font `text` is drawn in at the label's present width.
    QFont FittedFont(const QString& text) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int smallest_;
};

} // namespace pictomill
