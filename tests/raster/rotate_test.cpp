// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>
#include <vector>

#include "raster/bitmap.h"
#include "raster/geometry.h"
#include "raster/rect.h"
#include "raster/turn.h"
#include "support/bitmap_fixtures.h"

namespace pictomill {
namespace {

using testing::MakeFilled;
using testing::MakeGradient;
using testing::PixelAt;
using testing::SameBitmap;

// Rotate works in place, so the result is compared with a second gradient of the same size rather
// than with the bitmap it started from.
TEST(Rotate, ZeroDegreesChangesNothing) {
    TBitmap bitmap = MakeGradient(31, 17);
    bitmap.Rotate(0);
    EXPECT_TRUE(SameBitmap(MakeGradient(31, 17), bitmap));
}

// The box of a w x h picture is w·|cos| + h·|sin| wide and w·|sin| + h·|cos| high, with the
// fraction dropped. 280 x 280 by 30 degrees gives 382.49, hence 382, and turning that back by -30
// gives 521.82, hence 521: a turn and its opposite don't restore the size. The last case divides
// as integers, so it is 500 x 333 and gives 599.51 x 538.39.
TEST(Rotate, NewSizeIsTheTruncatedBoundingBox) {
    const struct {
        int width, height;
        double angle;
        int expectedWidth, expectedHeight;
    } cases[] = {
        {280, 280, 30, 382, 382},
        {382, 382, -30, 521, 521},
        {100, 50, 90, 50, 100},
        {100, 50, 180, 100, 50},
        {6000 / 12, 4000 / 12, 30, 599, 538},
    };
    for (const auto& c : cases) {
        TBitmap bitmap = MakeFilled(c.width, c.height, Colors::Grey);
        bitmap.Rotate(c.angle);
        EXPECT_EQ(bitmap.Width(), c.expectedWidth)
            << c.width << " x " << c.height << " by " << c.angle;
        EXPECT_EQ(bitmap.Height(), c.expectedHeight)
            << c.width << " x " << c.height << " by " << c.angle;
    }
}

TEST(Rotate, CornersAreTransparentAndEdgesBlended) {
    TBitmap bitmap = MakeFilled(280, 280, Colors::Grey);
    bitmap.Rotate(30);
    // The coordinates below are fixed for a side of 382, so another size ends the test here.
    ASSERT_EQ(bitmap.Width(), 382);
    for (auto [x, y] : {std::pair{0, 0}, {381, 0}, {0, 381}, {381, 381}})
        EXPECT_EQ(PixelAt(bitmap, x, y), Colors::TransparentBlack) << x << ", " << y;
    EXPECT_EQ(PixelAt(bitmap, 191, 191), Colors::Grey);

    // Along the middle row, alpha climbs from 0 to 255 through partly covered pixels.
    int partial = 0;
    for (int x = 0; x < 382; ++x) {
        const int alpha = AlphaOf(PixelAt(bitmap, x, 191));
        partial += alpha > 0 && alpha < 255;
    }
    // The count takes in both ends of the row. At least one partial pixel shows that the edge is
    // blended, and at most six that the blend stays narrow.
    EXPECT_GE(partial, 1);
    EXPECT_LE(partial, 6);
}

TEST(Rotate, PositiveAnglesTurnClockwiseOnScreen) {
    // Red on the left half, blue on the right: a clockwise quarter turn puts red on top.
    TBitmap bitmap(40, 20);
    {
        TBitmapData data;
        bitmap.Map(TMapAccess::Write, data);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x)
                data.SetPixel(x, y, x < 20 ? 0xFFFF0000u : 0xFF0000FFu);
        bitmap.Unmap(data);
    }
    bitmap.Rotate(90);
    ASSERT_EQ(bitmap.Width(), 20);
    ASSERT_EQ(bitmap.Height(), 40);
    // Both samples lie 15 rows from the colour boundary at row 20, where blending can't reach
    // them.
    EXPECT_EQ(PixelAt(bitmap, 10, 5), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(bitmap, 10, 35), 0xFF0000FFu);
}

TEST(Rotate, KeepingTheCentreEqualsTurningThenCropping) {
    // Odd and even margins, so the crop's offset is both whole and half a pixel.
    for (QSizeF centre : {QSizeF(100, 70), QSizeF(99, 70.5), QSizeF(60, 41)}) {
        for (double angle : {-30.0, 30.0, 12.5}) {
            TBitmap expected = MakeGradient(100, 70);
            expected.Rotate(angle);
            // The rectangle is given by its left, top, right and bottom edges, and the halves are
            // floating point. By 30 degrees the 100 x 70 picture becomes 121 x 110, so a 100 x 70
            // centre starts at 10.5, 20 and ends at 110.5, 90.
            CropBitmap(expected,
                       RectF((expected.Width() - centre.width()) / 2,
                             (expected.Height() - centre.height()) / 2,
                             centre.width() + (expected.Width() - centre.width()) / 2,
                             centre.height() + (expected.Height() - centre.height()) / 2));
            TBitmap actual = MakeGradient(100, 70);
            actual.RotateKeepingCentre(angle, centre);
            EXPECT_TRUE(SameBitmap(expected, actual)) << angle << " " << centre.width();
        }
    }
}

TEST(Rotate, BigPicturesTurnedOnSeveralThreadsMatchTheTurnPixelByPixel) {
    const TBitmap source = MakeGradient(1100, 1000);
    TBitmap turned;
    // The source itself stays unturned, because the loop below samples it again through TTurn.
    turned.Assign(source);
    turned.Rotate(17);
    const TTurn turn(1100, 1000, 17);
    // Equal sizes come first, since the loop takes its bounds from the bitmap but its expected
    // pixels from the turn. Here both are 1344 x 1277.
    ASSERT_EQ(QSize(turned.Width(), turned.Height()), turn.TurnedSize());
    TBitmapData from, to;
    source.Map(TMapAccess::Read, from);
    turned.Map(TMapAccess::Read, to);
    for (int y = 0; y < turned.Height(); ++y)
        for (int x = 0; x < turned.Width(); ++x)
            ASSERT_EQ(to.GetPixel(x, y), turn.Pixel(from, x, y)) << x << ", " << y;
    turned.Unmap(to);
    source.Unmap(from);
}

TEST(Turn, RowsEqualPixelsForEveryChannelValue) {
    // Noise in every channel, unlike a gradient, so a row that mixed lanes or rounded a sum
    // differently from the pixel-by-pixel sampling would show.
    constexpr int W = 61, H = 47;
    TBitmap noise(W, H);
    {
        TBitmapData data;
        noise.Map(TMapAccess::Write, data);
        // A fixed seed gives the same noise on each run. The unsigned arithmetic wraps at 32 bits,
        // and colours may exceed their alpha, so rows and pixels must agree on such values too.
        std::uint32_t state = 12345;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                state = state * 1664525u + 1013904223u;
                data.SetPixel(x, y, state);
            }
        noise.Unmap(data);
    }
    TBitmapData from;
    noise.Map(TMapAccess::Read, from);
    for (double angle : {3.0, 17.0, 143.2, 300.0}) {
        const TTurn turn(W, H, angle);
        const QSize size = turn.TurnedSize();
        std::vector<TAlphaColor> row(std::size_t(size.width()));
        for (int y = 0; y < size.height(); ++y) {
            // The last argument is the final column, inclusive, not a count. The buffer is reused
            // from row to row, so a pixel left unwritten would still hold the row above.
            turn.FillRow(from, row.data(), y, 0, size.width() - 1);
            for (int x = 0; x < size.width(); ++x)
                ASSERT_EQ(row[std::size_t(x)], turn.Pixel(from, x, y))
                    << angle << ": " << x << ", " << y;
        }
    }
    noise.Unmap(from);
}

TEST(Turn, AlphaAloneEqualsTheAlphaOfTheWholePixel) {
    // Coverage that varies in every direction, so that every interpolation lane is exercised,
    // and colours within it as premultiplied pixels keep them.
    TBitmap brush(37, 23);
    {
        TBitmapData data;
        brush.Map(TMapAccess::Write, data);
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 37; ++x) {
                const int a = (x * 53 + y * 97 + x * y * 7) % 256;
                // Each colour is a fraction of a below one, so none exceeds the alpha. At x = 10,
                // y = 5 the sum 1365 leaves a = 85, with colours 22, 18 and 42.
                data.SetPixel(x, y, MakeArgbColor(a, a * x / 37, a * y / 23, a / 2));
            }
        brush.Unmap(data);
    }
    TBitmapData from;
    brush.Map(TMapAccess::Read, from);
    for (double angle : {0.0, 13.0, 90.0, 147.5, 271.0}) {
        const TTurn turn(37, 23, angle);
        // The range runs two pixels past each side, so both functions must also agree outside the
        // turned picture.
        for (int y = -2; y < turn.TurnedSize().height() + 2; ++y)
            for (int x = -2; x < turn.TurnedSize().width() + 2; ++x)
                ASSERT_EQ(turn.Alpha(from, x, y), int(AlphaOf(turn.Pixel(from, x, y))))
                    << angle << ": " << x << ", " << y;
    }
    brush.Unmap(from);
}

} // namespace
} // namespace pictomill
