// SPDX-License-Identifier: Apache-2.0
#include "support/bitmap_fixtures.h"

#include <cstdio>
#include <cstdlib>

namespace pictomill::testing {

// Fills small bitmaps with known patterns and compares bitmaps and colours for tests. Pixels are
// reached through a TBitmapData between Map and Unmap; when the mapping fails, the builders return
// the bitmap unpainted. The comparisons return a gtest result whose message shows colours through
// ColorText, so a failed check tells the values without a debugger.
TBitmap MakeFilled(int width, int height, TAlphaColor color) {
    TBitmap bitmap(width, height);
    TBitmapData data;
    if (bitmap.Map(TMapAccess::Write, data)) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                data.SetPixel(x, y, color);
        bitmap.Unmap(data);
    }
    return bitmap;
}

// Pixel (200, 100) gets red 200, green 100 and blue 300 & 255 = 44. The pattern starts over every
// 256 pixels in both directions.
TBitmap MakeGradient(int width, int height) {
    TBitmap bitmap(width, height);
    TBitmapData data;
    if (bitmap.Map(TMapAccess::Write, data)) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                data.SetPixel(x, y, MakeOpaqueColor(x & 255, y & 255, (x + y) & 255));
        bitmap.Unmap(data);
    }
    return bitmap;
}

// With cell 4, pixel (5, 2) lies in cell (1, 0), an odd sum, and gets b. The cell size must not be
// 0; cells at the right and bottom are cut where the size is no multiple of it.
TBitmap MakeCheckerboard(int width, int height, int cell, TAlphaColor a, TAlphaColor b) {
    TBitmap bitmap(width, height);
    TBitmapData data;
    if (bitmap.Map(TMapAccess::Write, data)) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                data.SetPixel(x, y, ((x / cell + y / cell) % 2 == 0) ? a : b);
        bitmap.Unmap(data);
    }
    return bitmap;
}

TAlphaColor PixelAt(const TBitmap& bitmap, int x, int y) {
    TBitmapData data;
    // 0 is also a possible pixel, so a caller cannot tell a failed mapping from it.
    if (!bitmap.Map(TMapAccess::Read, data))
        return 0;
    const TAlphaColor color = data.GetPixel(x, y);
    bitmap.Unmap(data);
    return color;
}

std::string ColorText(TAlphaColor color) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", color);
    return text;
}

::testing::AssertionResult SameBitmap(const TBitmap& expected, const TBitmap& actual) {
    // Must come first: the loops below run over the expected size and would read outside a smaller
    // actual bitmap.
    if (expected.Width() != actual.Width() || expected.Height() != actual.Height())
        return ::testing::AssertionFailure()
               << "size " << actual.Width() << " x " << actual.Height() << ", expected "
               << expected.Width() << " x " << expected.Height();
    TBitmapData e;
    TBitmapData a;
    expected.Map(TMapAccess::Read, e);
    actual.Map(TMapAccess::Read, a);
    for (int y = 0; y < expected.Height(); ++y)
        for (int x = 0; x < expected.Width(); ++x)
            if (e.GetPixel(x, y) != a.GetPixel(x, y))
                return ::testing::AssertionFailure()
                       << "first difference at (" << x << ", " << y
                       << "): " << ColorText(a.GetPixel(x, y)) << ", expected "
                       << ColorText(e.GetPixel(x, y));
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult NearColor(TAlphaColor expected, TAlphaColor actual, int tolerance) {
    const int diffs[] = {AlphaOf(expected) - AlphaOf(actual), RedOf(expected) - RedOf(actual),
                         GreenOf(expected) - GreenOf(actual), BlueOf(expected) - BlueOf(actual)};
    // The limit is inclusive: with a tolerance of 2, a channel that is off by 2 passes and one off
    // by 3 fails. Alpha counts like the colours.
    for (int d : diffs)
        if (std::abs(d) > tolerance)
            return ::testing::AssertionFailure() << ColorText(actual) << ", expected "
                                                 << ColorText(expected) << " within " << tolerance;
    return ::testing::AssertionSuccess();
}

} // namespace pictomill::testing
