// SPDX-License-Identifier: Apache-2.0
#include "support/scenes.h"

namespace pictomill::testing {

// Paints a picture from position and size alone, so equal arguments give equal pixels. Later
// shapes cover earlier ones: gradient, disc, bar, then the clear corner. If the bitmap cannot be
// mapped, it is returned unpainted.
TBitmap MakeScene(int width, int height, bool transparentCorner) {
    TBitmap bitmap(width, height);
    TBitmapData data;
    if (!bitmap.Map(TMapAccess::Write, data))
        return bitmap;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            TAlphaColor c =
                MakeOpaqueColor(40 + x * 3 % 200, 90 + (y * 5) % 160, (200 + 256 - x) % 256);
            if ((x - width / 2) * (x - width / 2) + (y - height / 3) * (y - height / 3) < width * 2)
                c = MakeOpaqueColor(250, 250, 245); // a bright disc
            // Both bounds are strict, so the bar is three rows: 81 to 83 at height 120.
            if (y > height * 2 / 3 && y < height * 2 / 3 + 4)
                c = MakeOpaqueColor(20, 15, 30); // a dark bar
            if (transparentCorner && x + y < 6)
                c = 0;
            data.SetPixel(x, y, c);
        }
    }
    bitmap.Unmap(data);
    return bitmap;
}

} // namespace pictomill::testing
