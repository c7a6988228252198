// SPDX-License-Identifier: Apache-2.0
// The surface drawing: the result picture in shades of grey with fixed luma weights. It is not
// one of the five effects: no parameters, no preview, no progress and no history entry.

#include "effects/surface_drawing.h"

namespace pictomill {

void SurfaceDrawingKernel(TBitmap& bitmap) {
    TScopedBitmapData data(bitmap, TMapAccess::ReadWrite);
    if (!data.IsMapped())
        return;
    for (int y = 0; y < bitmap.Height(); ++y) {
        TAlphaColor* row = data.GetScanline(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            const int g = RedOf(row[x]) * 2989 / 10000 + GreenOf(row[x]) * 5870 / 10000 +
                          BlueOf(row[x]) * 1140 / 10000;
            row[x] = MakeArgbColor(255, g, g, g);
        }
    }
}

} // namespace pictomill
