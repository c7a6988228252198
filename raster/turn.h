// SPDX-License-Identifier: Apache-2.0
#pragma once
// TTurn: the geometry of turning a picture by an angle, and its pixels one at a time.
//
// Turning a w x h picture by `angle` degrees (clockwise on screen, y down) moves its centre to
// the origin, turns it, and moves it by half the bounding box of the turned corners; the turned
// bitmap is that box with its fractions dropped. Each turned pixel is the source sampled
// bilinearly at the preimage of the pixel's centre, with transparent black beyond the source's
// edge, so the turned picture's edges come out anti-aliased and its corners transparent.
//
// Rotate turns whole bitmaps with it; Painting 2 asks it only for the brush pixels a stroke
// covers. Both get the same bytes for the same pixel.

#include <QSize>
#include <cstdint>

#include "raster/bitmap_data.h"

namespace pictomill {

class TTurn {
public:
    TTurn(int width, int height, double angle);

    QSize TurnedSize() const { return turnedSize_; }

    // Pixel (X, Y) of the turned picture, from a view on the source.
    TAlphaColor Pixel(const TBitmapData& source, int X, int Y) const;
    // Pixels first..last of turned row Y into out[0..last - first]; the same bytes as Pixel.
    void FillRow(const TBitmapData& source, TAlphaColor* out, int Y, int first, int last) const;
    // The alpha of Pixel(source, X, Y) alone. Each channel is interpolated in a lane of its own,
    // so alpha comes out the same without touching the colours: a third of the work, for
    // callers that need only the coverage (a brush tinted with one colour).
    int Alpha(const TBitmapData& source, int X, int Y) const;

    // Source position of turned pixel (X, Y) in 32.32 fixed point, stepped by callers that walk
    // the turned picture in their own order: U(X, Y) = U0 + UX X + UY Y, and V likewise.
    struct TStep {
        std::int64_t UX, UY, U0, VX, VY, V0;
    };
    TStep Step() const { return {ux_, uy_, u0_, vx_, vy_, v0_}; }
    // Alpha at a source position from Step. Inline: a brush stroke asks for it per pixel.
    int AlphaAt(const TBitmapData& source, std::int64_t u, std::int64_t v) const {
        const std::int64_t x0 = u >> 32; // 32.32 fixed point; arithmetic shift: floor
        const std::int64_t y0 = v >> 32;
        if (x0 < -1 || y0 < -1 || x0 >= width_ || y0 >= height_)
            return 0;
        const std::uint32_t fx = std::uint32_t((u >> 24) & 0xFF);
        const std::uint32_t fy = std::uint32_t((v >> 24) & 0xFF);
        const int x = int(x0);
        const int y = int(y0);
        if (x >= 0 && y >= 0 && x + 1 < width_ && y + 1 < height_) {
            const TAlphaColor* top = source.GetScanline(y) + x;
            const TAlphaColor* bottom = source.GetScanline(y + 1) + x;
            return int(LerpAlpha(LerpAlpha(top[0] >> 24, top[1] >> 24, fx),
                                 LerpAlpha(bottom[0] >> 24, bottom[1] >> 24, fx), fy));
        }
        auto at = [&](int px, int py) -> std::uint32_t {
            return (px < 0 || py < 0 || px >= width_ || py >= height_)
                       ? 0
                       : source.GetPixel(px, py) >> 24;
        };
        return int(LerpAlpha(LerpAlpha(at(x, y), at(x + 1, y), fx),
                             LerpAlpha(at(x, y + 1), at(x + 1, y + 1), fx), fy));
    }

private:
    // The alpha lane of the colour interpolation: (a x (256 - f) + b x f) div 256.
    static std::uint32_t LerpAlpha(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
        return (a * (256 - f) + b * f) >> 8;
    }
    TAlphaColor Sample(const TBitmapData& source, std::int64_t u, std::int64_t v) const;

    int width_, height_;
    QSize turnedSize_;
    // Source position of turned pixel (X, Y) in 32.32 fixed point, pixel i's centre at i:
    // u = u0 + ux X + uy Y, v likewise. Fixed point makes stepping along a row exact.
    std::int64_t ux_, uy_, u0_, vx_, vy_, v0_;
};

} // namespace pictomill
