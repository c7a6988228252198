// SPDX-License-Identifier: Apache-2.0
#pragma once
// TCanvas: drawing on a bitmap, bracketed by BeginScene/EndScene.
//
// Every operation composites source-over in premultiplied form: with source channel s (after
// resampling), source alpha a and destination channel d, the result is
//     s x opacity + d x (1 - opacity x a / 255),
// alpha likewise. Fill and stroke colours are given straight (not premultiplied), as colours are
// everywhere outside a bitmap's own pixels.
//
// A canvas refers to its bitmap and must not outlive it; while a scene is open nothing else may
// touch the bitmap's pixels (no open view, no second canvas). Drawing outside a scene is a
// programming error. A canvas may be used on any thread that owns the bitmap; FillText also needs
// a QGuiApplication, for fonts.

#include <QFont>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <memory>

#include "raster/bitmap.h"
#include "raster/color.h"

class QPainter;

namespace pictomill {

struct TFill {
    TAlphaColor Color = Colors::Black;
};

struct TStroke {
    TAlphaColor Color = Colors::Black;
    double Thickness = 1.0; // pixels, centred on the outline
};

struct TFont {
    QString Family = QStringLiteral("DejaVu Sans");
    double Size = 12.0; // pixels
    int Weight = QFont::Normal;
};

class TCanvas {
public:
    explicit TCanvas(TBitmap& bitmap);
    ~TCanvas(); // ends a scene left open
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // Fails on a bitmap whose width or height is 0.
    bool BeginScene();
    void EndScene();
    bool InScene() const { return painter_ != nullptr; }

    TFill Fill;
    TStroke Stroke;
    TFont Font;

    // Every pixel := the premultiplied form of color, no blending. Needs no scene.
    void Clear(TAlphaColor color);

    // Draws srcRect of source scaled onto dstRect, linearly mapped. highSpeed false: bilinear
    // resampling with anti-aliased edges; true: nearest pixel. Parts of srcRect outside source
    // contribute nothing: the destination there keeps its pixels. opacity is 0..1.
    void DrawBitmap(const TBitmap& source, const QRectF& srcRect, const QRectF& dstRect,
                    double opacity, bool highSpeed);

    // Fills with Fill.Color at opacity, anti-aliased.
    void FillRect(const QRectF& rect, double opacity);
    // Fills the closed polygon through the points in order (non-zero winding, so a ragged outline
    // that crosses itself is still filled inside) with Fill.Color at opacity, anti-aliased.
    void FillPolygon(const QPolygonF& polygon, double opacity);
    // Strokes the rectangle's outline with Stroke, centred on the outline, mitred corners.
    void DrawRect(const QRectF& rect, double opacity);
    // One line of text in Font and Fill.Color, placed inside rect by alignment.
    void FillText(const QRectF& rect, const QString& text, double opacity,
                  Qt::Alignment alignment = Qt::AlignCenter);

private:
    QPainter& Painter();

    TBitmap& bitmap_;
    std::unique_ptr<QPainter> painter_;
};

} // namespace pictomill
