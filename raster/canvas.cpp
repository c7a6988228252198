// SPDX-License-Identifier: Apache-2.0
#include "raster/canvas.h"

#include <QPainter>
#include <cassert>

namespace pictomill {

// Draws shapes, bitmaps and text onto a bitmap through a QPainter that lives only between
// BeginScene and EndScene. The painter's existence is the scene state, so InScene tests just the
// pointer. Each drawing call returns early outside a scene, then takes the painter through
// Painter(), which resets what an earlier call may have changed. Clear bypasses the painter and
// needs no scene.
TCanvas::TCanvas(TBitmap& bitmap)
    : bitmap_(bitmap) {}

TCanvas::~TCanvas() {
    if (InScene())
        EndScene();
}

bool TCanvas::BeginScene() {
    assert(!InScene() && "scenes do not nest");
    if (bitmap_.IsEmpty())
        return false;
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(&bitmap_.PaintDevice())) {
        // InScene looks only at the pointer, so a painter that failed to begin must be dropped or
        // later calls would draw with it.
        painter_.reset();
        return false;
    }
    return true;
}

void TCanvas::EndScene() {
    if (!painter_)
        return;
    painter_->end();
    painter_.reset();
}

QPainter& TCanvas::Painter() {
    assert(InScene() && "drawing outside BeginScene/EndScene");
    // One painter serves the whole scene, so a pen, brush or hint set by one call would leak into
    // the next. Opacity and font are not reset here: the caller sets them.
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->setPen(Qt::NoPen);
    painter_->setBrush(Qt::NoBrush);
    painter_->setRenderHint(QPainter::Antialiasing, true);
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, true);
    return *painter_;
}

void TCanvas::Clear(TAlphaColor color) {
    // Written straight into the buffer: a clear never blends, and QImage::fill takes the stored
    // (premultiplied) word as it is.
    bitmap_.PaintDevice().fill(PremultiplyColor(color));
}

void TCanvas::DrawBitmap(const TBitmap& source, const QRectF& srcRect, const QRectF& dstRect,
                         double opacity, bool highSpeed) {
    if (!InScene() || source.IsEmpty())
        return;
    QPainter& p = Painter();
    p.setRenderHint(QPainter::Antialiasing, !highSpeed);
    p.setRenderHint(QPainter::SmoothPixmapTransform, !highSpeed);
    p.setOpacity(opacity);
    // QPainter clips srcRect to the image and shrinks dstRect in proportion, which is exactly
    // "parts outside the source contribute nothing".
    p.drawImage(dstRect, source.Image(), srcRect);
}

void TCanvas::FillRect(const QRectF& rect, double opacity) {
    if (!InScene())
        return;
    QPainter& p = Painter();
    p.setOpacity(opacity);
    // fromRgba keeps the alpha byte, which QColor's constructor from a QRgb ignores.
    p.fillRect(rect, QColor::fromRgba(Fill.Color));
}

void TCanvas::FillPolygon(const QPolygonF& polygon, double opacity) {
    if (!InScene() || polygon.size() < 3)
        return;
    QPainter& p = Painter();
    p.setOpacity(opacity);
    p.setBrush(QColor::fromRgba(Fill.Color));
    p.drawPolygon(polygon, Qt::WindingFill);
}

void TCanvas::DrawRect(const QRectF& rect, double opacity) {
    if (!InScene())
        return;
    QPainter& p = Painter();
    p.setOpacity(opacity);
    p.setPen(QPen(QColor::fromRgba(Stroke.Color), Stroke.Thickness, Qt::SolidLine, Qt::SquareCap,
                  Qt::MiterJoin));
    p.drawRect(rect);
}

void TCanvas::FillText(const QRectF& rect, const QString& text, double opacity,
                       Qt::Alignment alignment) {
    if (!InScene())
        return;
    QPainter& p = Painter();
    QFont font(Font.Family);
    // Qt needs a pixel size above 0: a Size of 0.4 rounds to 0 and is raised to 1.
    font.setPixelSize(qMax(1, qRound(Font.Size)));
    font.setWeight(QFont::Weight(Font.Weight));
    p.setFont(font);
    p.setOpacity(opacity);
    // Qt draws text with the pen, not the brush, so the fill colour goes there.
    p.setPen(QColor::fromRgba(Fill.Color));
    p.drawText(rect, int(alignment) | Qt::TextSingleLine, text);
}

} // namespace pictomill
