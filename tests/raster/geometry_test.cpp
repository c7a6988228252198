// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include "raster/geometry.h"
#include "raster/rect.h"
#include "support/bitmap_fixtures.h"

namespace pictomill {
namespace {

using testing::MakeFilled;
using testing::MakeGradient;
using testing::NearColor;
using testing::PixelAt;
using testing::SameBitmap;

// Checks that cropping and resizing change a bitmap in place to the size of a rectangle given by
// its edges. Cropping keeps pixels exactly, resizing smooths them, and a rectangle less than one
// pixel wide or high changes nothing.
TEST(CropBitmap, KeepsTheRectangleExactly) {
    const TBitmap original = MakeGradient(200, 100);
    TBitmap bitmap;
    // CropBitmap overwrites its argument, so a copy is cropped and the original stays for
    // comparison.
    bitmap.Assign(original);
    CropBitmap(bitmap, RectF(10, 20, 110, 70));
    ASSERT_EQ(bitmap.Width(), 100);
    ASSERT_EQ(bitmap.Height(), 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(PixelAt(bitmap, x, y), PixelAt(original, x + 10, y + 20)) << x << ", " << y;
}

TEST(CropBitmap, FractionalRectangleFloorsTheSize) {
    TBitmap bitmap = MakeFilled(50, 40, Colors::Grey);
    // The size is 20.4 by 10.25, floored to 20 by 10.
    CropBitmap(bitmap, RectF(0.5, 1.25, 20.9, 11.5));
    EXPECT_EQ(bitmap.Width(), 20);
    EXPECT_EQ(bitmap.Height(), 10);
    EXPECT_EQ(PixelAt(bitmap, 10, 5), Colors::Grey);
}

TEST(ResizeBitmapTo, ReducesTheWholePictureSmoothly) {
    // A horizontal ramp keeps its ramp; a flat colour stays exactly flat.
    TBitmap ramp(400, 200);
    {
        TBitmapData data;
        ramp.Map(TMapAccess::Write, data);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 400; ++x)
                data.SetPixel(x, y, MakeOpaqueColor(x * 255 / 399, 0, 0));
        ramp.Unmap(data);
    }
    ResizeBitmapTo(ramp, RectF(0, 0, 100, 50));
    ASSERT_EQ(ramp.Width(), 100);
    ASSERT_EQ(ramp.Height(), 50);
    // Steps of 11 reach both outer columns, 0 and 99, where a filter runs out of neighbours.
    for (int x = 0; x < 100; x += 11) {
        // Four source columns shrink into one, so column 11 covers 44 to 47 with its centre at 46,
        // and 46 x 255 / 399 gives 29.
        const int expected = (x * 4 + 2) * 255 / 399; // the source column under this pixel's centre
        EXPECT_TRUE(NearColor(MakeOpaqueColor(expected, 0, 0), PixelAt(ramp, x, 25), 2))
            << "column " << x;
    }

    TBitmap flat = MakeFilled(400, 200, 0xFF336699u);
    // The filter's weights must add up to one even at the borders, or the flat colour would drift
    // or fade there.
    ResizeBitmapTo(flat, RectF(0, 0, 100, 50));
    EXPECT_TRUE(SameBitmap(MakeFilled(100, 50, 0xFF336699u), flat));
}

TEST(GeometryOperations, SubPixelRectangleLeavesTheBitmapUnchanged) {
    // Half a pixel wide, 0.9 of a pixel high, and reversed: a right edge of 5 against a left of 10
    // makes the width -5.
    const QRectF thin[] = {RectF(0, 0, 0.5, 50), RectF(3, 3, 40, 3.9), RectF(10, 10, 5, 20)};
    for (const QRectF& rect : thin) {
        TBitmap cropped = MakeGradient(60, 60);
        CropBitmap(cropped, rect);
        EXPECT_TRUE(SameBitmap(MakeGradient(60, 60), cropped));
        TBitmap resized = MakeGradient(60, 60);
        ResizeBitmapTo(resized, rect);
        EXPECT_TRUE(SameBitmap(MakeGradient(60, 60), resized));
    }
}

} // namespace
} // namespace pictomill
