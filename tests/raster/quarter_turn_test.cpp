// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include "raster/quarter_turn.h"
#include "support/bitmap_fixtures.h"

namespace pictomill {
namespace {

using testing::MakeGradient;
using testing::PixelAt;
using testing::SameBitmap;

// Sides that are not multiples of the tile the turn walks in, one wider than tall.
constexpr int Width = 131;
constexpr int Height = 70;

TEST(QuarterTurn, MovesEachCornerWhereTheTurnTakesIt) {
    const TBitmap original = MakeGradient(Width, Height);
    const TAlphaColor topLeft = PixelAt(original, 0, 0);
    const TAlphaColor topRight = PixelAt(original, Width - 1, 0);
    const TAlphaColor bottomLeft = PixelAt(original, 0, Height - 1);

    const TBitmap right = QuarterTurned(original, TQuarterTurn::Right);
    ASSERT_EQ(right.Width(), Height);
    ASSERT_EQ(right.Height(), Width);
    EXPECT_EQ(PixelAt(right, Height - 1, 0), topLeft);          // top left goes to the top right
    EXPECT_EQ(PixelAt(right, Height - 1, Width - 1), topRight); // top right to the bottom right
    EXPECT_EQ(PixelAt(right, 0, 0), bottomLeft);                // bottom left to the top left
    EXPECT_EQ(PixelAt(right, Height - 1 - 5, 9), PixelAt(original, 9, 5));

    const TBitmap left = QuarterTurned(original, TQuarterTurn::Left);
    ASSERT_EQ(left.Width(), Height);
    EXPECT_EQ(PixelAt(left, 0, Width - 1), topLeft); // top left goes to the bottom left
    EXPECT_EQ(PixelAt(left, 0, 0), topRight);        // top right to the top left
    EXPECT_EQ(PixelAt(left, 5, Width - 1 - 9), PixelAt(original, 9, 5));
}

TEST(QuarterTurn, TurnsThatAddUpToNothingGiveBackTheOriginalBytes) {
    using Turns = std::vector<TQuarterTurn>;
    const TQuarterTurn R = TQuarterTurn::Right;
    const TQuarterTurn L = TQuarterTurn::Left;
    for (const Turns& turns :
         {Turns{R, R, R, R}, Turns{L, L, L, L}, Turns{R, L}, Turns{L, R}, Turns{R, R, L, L}}) {
        TBitmap bitmap = MakeGradient(Width, Height);
        for (TQuarterTurn turn : turns)
            bitmap = QuarterTurned(bitmap, turn);
        EXPECT_TRUE(SameBitmap(MakeGradient(Width, Height), bitmap)) << turns.size() << " turns";
    }
}

TEST(QuarterTurn, TwoRightTurnsAreAHalfTurn) {
    TBitmap bitmap = MakeGradient(Width, Height);
    bitmap = QuarterTurned(QuarterTurned(bitmap, TQuarterTurn::Right), TQuarterTurn::Right);
    const TBitmap original = MakeGradient(Width, Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            ASSERT_EQ(PixelAt(bitmap, x, y), PixelAt(original, Width - 1 - x, Height - 1 - y))
                << "at " << x << ", " << y;
}

TEST(QuarterTurn, TranslucentPixelsAreMovedUntouched) {
    TBitmap bitmap(3, 2);
    {
        TScopedBitmapData data(bitmap, TMapAccess::Write);
        data.SetPixel(2, 0, 0x40102030); // premultiplied, a quarter opaque
    }
    bitmap = QuarterTurned(bitmap, TQuarterTurn::Left);
    EXPECT_EQ(PixelAt(bitmap, 0, 0), 0x40102030u);
    EXPECT_EQ(PixelAt(bitmap, 1, 2), 0u);
}

TEST(QuarterTurn, AnEmptyBitmapSwapsItsSides) {
    const TBitmap bitmap = QuarterTurned(TBitmap(40, 0), TQuarterTurn::Right);
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.Height(), 40);
}

} // namespace
} // namespace pictomill
