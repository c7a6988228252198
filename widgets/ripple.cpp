// SPDX-License-Identifier: Apache-2.0
#include "widgets/ripple.h"

#include <algorithm>
#include <cmath>

namespace pictomill {

namespace {

// Bilinear sample of a premultiplied ARGB32 picture at (x, y) in pixel centres; outside the
// picture counts as transparent.
QRgb Sample(const QImage& picture, double x, double y) {
    // Floor, not a plain cast, keeps the weights right left of the picture: x = -0.25 gives x0 =
    // -1 and fx = 0.75, so column 0 counts for three quarters.
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    double channels[4] = {0, 0, 0, 0};
    for (int j = 0; j < 2; ++j) {
        const int yy = y0 + j;
        if (yy < 0 || yy >= picture.height())
            continue;
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(yy));
        for (int i = 0; i < 2; ++i) {
            const int xx = x0 + i;
            if (xx < 0 || xx >= picture.width())
                continue;
            const double w = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
            const QRgb c = row[xx];
            channels[0] += w * qAlpha(c);
            channels[1] += w * qRed(c);
            channels[2] += w * qGreen(c);
            channels[3] += w * qBlue(c);
        }
    }
    return qRgba(int(channels[1] + 0.5), int(channels[2] + 0.5), int(channels[3] + 0.5),
                 int(channels[0] + 0.5));
}

} // namespace

QImage Rippled(const QImage& picture, const TRipple& ripple) {
    // Calm water returns the picture in its own format; otherwise the result is premultiplied
    // ARGB32.
    if (ripple.Frequency == 0 || picture.isNull())
        return picture;
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = source.width(), h = source.height();
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    // Lightening per unit of wave slope: enough to read as light on water, never glaring.
    constexpr double Shine = 0.04;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Normalised coordinates about the centre; rings are ellipses of the aspect ratio.
            const double dx = (x + 0.5) / w - 0.5;
            const double dy = ((y + 0.5) / h - 0.5) / ripple.AspectRatio;
            const double r = std::sqrt(dx * dx + dy * dy);
            // The middle pixel of a picture with odd sides has r = 0, and the division by r below
            // would fail.
            if (r < 1e-9) {
                row[x] = reinterpret_cast<const QRgb*>(source.constScanLine(y))[x];
                continue;
            }
            const double angle = ripple.Frequency * r + ripple.Phase;
            // Waves die out towards r = 1. Without the clamp the square would grow again beyond
            // it.
            const double falloff = std::pow(std::max(0.0, 1 - r), 2);
            // The ratio of the displaced radius to the old one; scaling dx and dy by it moves the
            // point along its radius only.
            const double moved = (r + ripple.Amplitude * std::sin(angle) * falloff) / r;
            const double sx = (0.5 + dx * moved) * w - 0.5;
            // Multiplying by the aspect ratio undoes the division in dy; the last 0.5 turns a
            // position back into the pixel index Sample expects.
            const double sy = (0.5 + dy * moved * ripple.AspectRatio) * h - 0.5;
            const QRgb c = Sample(source, sx, sy);
            // The cosine is the slope of the sine above. With the default amplitude and frequency
            // the swing is at most 0.04 * 0.07 * 55 = 0.154, so light stays between 0.846 and
            // 1.154.
            const double light =
                1 + Shine * ripple.Amplitude * ripple.Frequency * std::cos(angle) * falloff;
            const int a = qAlpha(c);
            // A premultiplied channel may not exceed its alpha: with a = 128, v = 120 and light =
            // 1.15 the 138 is cut to 128.
            auto lit = [a, light](int v) { return std::clamp(int(v * light + 0.5), 0, a); };
            row[x] = qRgba(lit(qRed(c)), lit(qGreen(c)), lit(qBlue(c)), a);
        }
    }
    return out;
}

} // namespace pictomill
