// SPDX-License-Identifier: Apache-2.0
#pragma once
// TImageViewer: shows one bitmap at a scale over a tiled background, and scrolls it. The bitmap
// belongs to someone else (the window's document): the viewer is told which one to show and
// must be told to lay it out anew (RealignContent) when it changes. It must outlive the viewer.
//
// The content is the bitmap drawn at width x scale by height x scale. Where it is smaller than
// the visible area it is centred (offset rounded to whole pixels); ViewportPosition is the point
// of the content at the top-left corner of the visible area, kept within the scrollable range.
// Setting the scale clamps it to [0.01, 10] and keeps it in single precision; a value within
// 0.0001 of the current one is ignored, any other re-lays out the content and centres the view.
// After every paint the viewer raises Painted, which the main window uses to keep its two viewers
// together.

#include <QPointF>
#include <QWidget>

#include "raster/bitmap.h"

namespace pictomill {

class TImageViewer : public QWidget {
    Q_OBJECT

public:
    // Shows `picture`, which must outlive the viewer.
    TImageViewer(TBitmap& picture, QWidget* parent);

    // The picture on show; after changing it, call RealignContent.
    TBitmap& Bitmap() { return bitmap_; }
    const TBitmap& Bitmap() const { return bitmap_; }

    double BitmapScale() const { return scale_; }
    void SetBitmapScale(double scale);

    QPointF ViewportPosition() const { return viewport_; }
    void SetViewportPosition(QPointF position);
    void ScrollBy(double dx, double dy);

    // Shrinks a picture larger than the visible area to fit; never enlarges one.
    void BestFit();
    // Re-lays out the content after the bitmap changed.
    void RealignContent();

    // Where the content's top-left lies in widget coordinates (negative when scrolled).
    QPointF ContentOrigin() const;

signals:
    void Painted();
    void ViewportPositionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QSizeF ContentSize() const;
    QPointF ClampedViewport(QPointF position) const;
    void CentreView();

    TBitmap& bitmap_;
    double scale_ = 1.0;
    QPointF viewport_;
};

} // namespace pictomill
