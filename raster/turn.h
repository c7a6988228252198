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

#include "bitmap_data.h"

namespace pictomill {

class TTurn {
public:
    TTurn(int width, int height, double angle);

    QSize TurnedSize() const { return turnedSize_; }

    // Pixel (X, Y) of the turned picture, from a view on the source.
    TAlphaColor Pixel(const TBitmapData& source, int X, int Y) const;
    // Pixels first..last of turned row Y into out[0..last - first]; the same bytes as Pixel.
    void FillRow(const TBitmapData& source, TAlphaColor* out, int Y, int first, int last) const;

private:
    TAlphaColor Sample(const TBitmapData& source, std::int64_t u, std::int64_t v) const;

    int width_, height_;
    QSize turnedSize_;
    // Source position of turned pixel (X, Y) in 32.32 fixed point, pixel i's centre at i:
    // u = u0 + ux X + uy Y, v likewise. Fixed point makes stepping along a row exact.
    std::int64_t ux_, uy_, u0_, vx_, vy_, v0_;
};

} // namespace pictomill
