// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include "effects/surface_drawing.h"
#include "support/bitmap_fixtures.h"

namespace pictomill {
namespace {

// Runs the kernel in place over a row of seven colours and compares each pixel exactly with its
// listed opaque grey.
TEST(SurfaceDrawing, UsesFixedLumaWeightsAndMakesEveryPixelOpaque) {
    const TAlphaColor in[] = {Colors::White, Colors::Black, 0xFFFF0000u, 0xFF00FF00u,
                              0xFF0000FFu,   0x00000000u,   0x80402010u};
    // White gives 254, not 255, which is the sum of the pure red, green and blue results: 76 + 149
    // + 29. The last input gives 38 from its stored channels, unscaled by its alpha of 128.
    const TAlphaColor out[] = {0xFFFEFEFEu, 0xFF000000u, 0xFF4C4C4Cu, 0xFF959595u,
                               0xFF1D1D1Du, 0xFF000000u, 0xFF262626u};
    TBitmap bitmap(7, 1);
    TBitmapData data;
    bitmap.Map(TMapAccess::Write, data);
    for (int x = 0; x < 7; ++x)
        data.SetPixel(x, 0, in[x]);
    bitmap.Unmap(data);
    SurfaceDrawingKernel(bitmap);
    for (int x = 0; x < 7; ++x)
        EXPECT_EQ(testing::PixelAt(bitmap, x, 0), out[x]) << testing::ColorText(in[x]);
}

} // namespace
} // namespace pictomill
