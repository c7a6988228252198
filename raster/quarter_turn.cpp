// SPDX-License-Identifier: Apache-2.0
#include "raster/quarter_turn.h"

#include <algorithm>

namespace pictomill {

namespace {

// A turn reads a column of the original for every row it writes. Walking both in small squares
// keeps the lines of the original that a square reads in cache; pixel by pixel down a whole
// column of a big photograph it would miss on every read.
constexpr int Tile = 64;

// Turned pixel (x, y) is original pixel (y, h - 1 - x) for a right turn and (w - 1 - y, x) for a
// left one, with w x h the original's size.
void TurnTile(const TBitmapData& original, TBitmapData& turned, TQuarterTurn turn, int left,
              int top, int right, int bottom) {
    const int w = original.Width();
    const int h = original.Height();
    for (int y = top; y < bottom; ++y) {
        TAlphaColor* out = turned.GetScanline(y);
        if (turn == TQuarterTurn::Right) {
            for (int x = left; x < right; ++x)
                out[x] = original.GetPixel(y, h - 1 - x);
        } else {
            for (int x = left; x < right; ++x)
                out[x] = original.GetPixel(w - 1 - y, x);
        }
    }
}

} // namespace

TBitmap QuarterTurned(const TBitmap& bitmap, TQuarterTurn turn) {
    TBitmap turned(bitmap.Height(), bitmap.Width());
    if (bitmap.IsEmpty())
        return turned;
    {
        const TScopedBitmapData original(bitmap);
        TScopedBitmapData target(turned, TMapAccess::Write); // closed before turned moves out
        for (int top = 0; top < turned.Height(); top += Tile)
            for (int left = 0; left < turned.Width(); left += Tile)
                TurnTile(original, target, turn, left, top, std::min(left + Tile, turned.Width()),
                         std::min(top + Tile, turned.Height()));
    }
    return turned;
}

} // namespace pictomill
