// SPDX-License-Identifier: Apache-2.0
#pragma once
// TCropArea: the rectangle the user drags out with the crop tool, a translucent grey with a
// dotted outline whose colour pulses while it shows. It lies over the result viewer and takes no
// mouse input.

#include <QTimer>
#include <QWidget>

namespace pictomill {

class TCropArea : public QWidget {
    Q_OBJECT

public:
    explicit TCropArea(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer pulse_;
    bool dark_ = true;
};

// Converts a point of a viewer (widget coordinates) to pixels of its picture: with the content
// narrower than the view it is centred (offset (content - view) / 2, negative), otherwise the
// viewport gives the offset; the result is clamped to [0, width] x [0, height] of the picture.
QPointF ToPicturePixels(QPointF at, double scale, QPointF viewport, QSize picture, QSizeF view);

} // namespace pictomill
