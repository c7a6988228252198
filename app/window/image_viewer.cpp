// SPDX-License-Identifier: Apache-2.0
#include "app/window/image_viewer.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace pictomill {

namespace {

// The tiled background behind pictures: a quiet checkerboard, so transparency reads as such.
const QPixmap& BackgroundTile() {
    // The tile is built on the first paint and then shared by all viewers. A QPixmap needs the
    // running GUI application, so it must not become a namespace-level constant.
    static const QPixmap tile = [] {
        QPixmap p(16, 16);
        p.fill(QColor(0x2A, 0x2A, 0x2A));
        QPainter painter(&p);
        painter.fillRect(0, 0, 8, 8, QColor(0x33, 0x33, 0x33));
        painter.fillRect(8, 8, 8, 8, QColor(0x33, 0x33, 0x33));
        return p;
    }();
    return tile;
}

} // namespace

TImageViewer::TImageViewer(TBitmap& picture, QWidget* parent)
    : QWidget(parent)
    , bitmap_(picture) {
    // Qt no longer clears the widget before painting, so paintEvent has to cover every pixel; the
    // tiled background does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSizeF TImageViewer::ContentSize() const {
    return QSizeF(bitmap_.Width() * scale_, bitmap_.Height() * scale_);
}

QPointF TImageViewer::ClampedViewport(QPointF position) const {
    const QSizeF content = ContentSize();
    // For content smaller than the view the range shrinks to 0, which also keeps the clamp's
    // bounds in order. A 1000-pixel picture at scale 0.5 in a 300-wide view scrolls from 0 to 200.
    const double maxX = std::max(0.0, content.width() - width());
    const double maxY = std::max(0.0, content.height() - height());
    return QPointF(std::clamp(position.x(), 0.0, maxX), std::clamp(position.y(), 0.0, maxY));
}

QPointF TImageViewer::ContentOrigin() const {
    const QSizeF content = ContentSize();
    // A content narrower than the view is centred; a wider one is scrolled.
    const double x =
        content.width() < width() ? std::round((width() - content.width()) / 2) : -viewport_.x();
    const double y = content.height() < height() ? std::round((height() - content.height()) / 2)
                                                 : -viewport_.y();
    return QPointF(x, y);
}

void TImageViewer::SetBitmapScale(double scale) {
    // The scale is kept in single precision, like every other view measure of the window.
    scale = double(float(std::clamp(scale, 0.01, 10.0)));
    if (std::abs(scale - scale_) < 0.0001)
        return;
    scale_ = scale;
    // The new scale must be stored first, since centring measures the content with it.
    CentreView();
}

void TImageViewer::CentreView() {
    const QSizeF content = ContentSize();
    SetViewportPosition(
        QPointF((content.width() - width()) / 2, (content.height() - height()) / 2));
    // The call above returns early if the position stays the same, for instance at (0, 0) while
    // the picture fits, yet a new scale still needs a repaint.
    update();
}

void TImageViewer::SetViewportPosition(QPointF position) {
    position = ClampedViewport(position);
    if (position == viewport_)
        return;
    // The position is stored before the signal goes out, so a slot that sets the same position
    // again ends at the test above.
    viewport_ = position;
    update();
    emit ViewportPositionChanged();
}

void TImageViewer::ScrollBy(double dx, double dy) {
    // Positive amounts move the picture right and down: from position 100, dx = 30 gives 70.
    SetViewportPosition(viewport_ - QPointF(dx, dy));
}

void TImageViewer::BestFit() {
    if (bitmap_.IsEmpty() || width() <= 0 || height() <= 0)
        return;
    // A 4000 x 3000 picture in an 800 x 800 view gives r = max(5, 3.75) = 5 and so scale 0.2.
    const double r =
        std::max(double(bitmap_.Width()) / width(), double(bitmap_.Height()) / height());
    SetBitmapScale(r >= 1 ? 1 / r : 1.0);
}

void TImageViewer::RealignContent() {
    // The old position may lie outside the new picture's range, so it is clamped again.
    SetViewportPosition(viewport_);
    update();
}

void TImageViewer::resizeEvent(QResizeEvent*) {
    SetViewportPosition(viewport_);
}

void TImageViewer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawTiledPixmap(rect(), BackgroundTile());
    if (!bitmap_.IsEmpty()) {
        // Smoothing applies only when shrinking; enlarged pixels keep their hard edges.
        p.setRenderHint(QPainter::SmoothPixmapTransform, scale_ < 1.0);
        p.drawImage(QRectF(ContentOrigin(), ContentSize()), bitmap_.Image());
    }
    // The painter is finished before the signal, so slots never run while it is still active on
    // this widget.
    p.end();
    emit Painted();
}

} // namespace pictomill
