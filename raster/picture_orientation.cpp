// SPDX-License-Identifier: Apache-2.0
#include "raster/picture_orientation.h"

#include "raster/quarter_turn.h"

namespace pictomill {

namespace {

// Turns a stored picture upright without resampling: a tag number becomes an orientation, which
// yields either the upright size alone or the upright bitmap. The two agree because exactly the
// values 5 to 8 swap the sides, and only those go through a quarter turn. Flips copy pixels row by
// row here, and the two diagonal cases chain a flip with a turn. No state is kept between calls.
bool SwapsSides(TOrientation orientation) {
    return int(orientation) >= int(TOrientation::Transposed);
}

// The bitmap flipped left to right and/or top to bottom; only moves words.
TBitmap Mirrored(const TBitmap& bitmap, bool horizontally, bool vertically) {
    TBitmap mirrored(bitmap.Width(), bitmap.Height());
    if (bitmap.IsEmpty())
        return mirrored;
    const TScopedBitmapData from(bitmap);
    TScopedBitmapData to(mirrored, TMapAccess::Write);
    const int w = bitmap.Width();
    const int h = bitmap.Height();
    for (int y = 0; y < h; ++y) {
        // With h = 3 and a vertical flip, output row 0 reads row 2.
        const TAlphaColor* in = from.GetScanline(vertically ? h - 1 - y : y);
        TAlphaColor* out = to.GetScanline(y);
        if (horizontally) {
            for (int x = 0; x < w; ++x)
                out[x] = in[w - 1 - x];
        } else {
            std::copy(in, in + w, out);
        }
    }
    return mirrored;
}

} // namespace

TOrientation OrientationFromTag(long value) {
    // The range is checked on the long, before the cast, so 0 or 9 gives Upright.
    return value >= 1 && value <= 8 ? TOrientation(value) : TOrientation::Upright;
}

QSize OrientedSize(QSize size, TOrientation orientation) {
    return SwapsSides(orientation) ? size.transposed() : size;
}

TBitmap Oriented(TBitmap bitmap, TOrientation orientation) {
    switch (orientation) {
    case TOrientation::Upright:
        return bitmap;
    case TOrientation::Mirrored:
        return Mirrored(bitmap, true, false);
    case TOrientation::UpsideDown:
        return Mirrored(bitmap, true, true);
    case TOrientation::MirroredUpsideDown:
        return Mirrored(bitmap, false, true);
    case TOrientation::Transposed: // the stored first row becomes the left-hand column
        // Flipping first matters: turned pixel (x, y) reads flipped (w - 1 - y, x), which is
        // stored (y, x).
        return QuarterTurned(Mirrored(bitmap, true, false), TQuarterTurn::Left);
    case TOrientation::TurnedRight:
        return QuarterTurned(bitmap, TQuarterTurn::Right);
    case TOrientation::Transversed: // the stored first row becomes the right-hand column
        return QuarterTurned(Mirrored(bitmap, true, false), TQuarterTurn::Right);
    case TOrientation::TurnedLeft:
        return QuarterTurned(bitmap, TQuarterTurn::Left);
    }
    return bitmap;
}

} // namespace pictomill
