// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include "effects/pen_and_ink1.h"
#include "support/bitmap_fixtures.h"
#include "support/scenes.h"

namespace pictomill {
namespace {

using testing::MakeFilled;
using testing::MakeScene;
using testing::PixelAt;
using testing::SameBitmap;

// BW as written in words: the padded copy, full 9 x 9 and 5 x 5 sums for every pixel.
TBitmap ReferenceBW(const TBitmap& input, int T1, int T2) {
    // W and H are the picture's size; the copy is 18 larger each way, so a 9 x 9 window fits
    // around every centre used below.
    const int W = input.Width(), H = input.Height();
    TBitmap padded(W + 18, H + 18);
    // The copies overlap and the last, at (9, 9), wins, so the picture sits at offset 9 and the
    // strips above and left of it hold earlier copies.
    for (auto [x, y] : {std::pair{0, 0}, {9, 0}, {0, 9}, {9, 9}})
        padded.CopyFromBitmap(input, QRect(0, 0, W, H), x, y);
    TBitmap out;
    out.Assign(input);
    TBitmapData o;
    out.Map(TMapAccess::ReadWrite, o);
    // u = 5 puts the centre at padded column 9, which is picture column 0. The bounds end at
    // picture column W - 2 and row H - 2, so the last column and row keep their source pixels.
    for (int y = 5; y <= H + 3; ++y)
        for (int u = 5; u <= W + 3; ++u) {
            int SR = 0, SG = 0, SB = 0;
            for (int j = y; j <= y + 8; ++j)
                for (int i = u; i <= u + 8; ++i) {
                    const TAlphaColor p = PixelAt(padded, i, j);
                    SR += RedOf(p);
                    SG += GreenOf(p);
                    SB += BlueOf(p);
                }
            const TAlphaColor c = PixelAt(padded, u + 4, y + 4);
            // Without the centre, 80 neighbours divided by 20 give four times their mean.
            const int tR = ((SR - RedOf(c)) / 20 + 308 - T2) / 6;
            const int tG = ((SG - GreenOf(c)) / 20 + 341 - T2) / 6;
            const int tB = ((SB - BlueOf(c)) / 20 + 261 - T2) / 6;
            o.SetPixel(u - 5, y - 5,
                       RedOf(c) + GreenOf(c) + BlueOf(c) > tR + tG + tB ? Colors::White
                                                                        : Colors::Black);
        }
    auto v = [&](int x, int y) {
        const TAlphaColor p = PixelAt(input, x, y);
        return RedOf(p) + GreenOf(p) + BlueOf(p);
    };
    for (int y = H - 3; y >= 2; --y)
        for (int x = 2; x <= W - 3; ++x) {
            int response = 0;
            for (int j = 0; j < 5; ++j)
                for (int i = 0; i < 5; ++i) {
                    // The weights add up to 30 - 5 - 23 = 2, so a flat area with channel sum v
                    // responds with 2v.
                    const int w = (i == 2 && j == 2) ? 30 : (i == 2 && j == 4) ? -5 : -1;
                    response += w * v(x + i - 2, y + j - 2);
                }
            // This pass reads the untouched input and only adds black, so the scan direction does
            // not matter. T1 = 128 puts the limit at 565.
            if (response < 5 * T1 - 75)
                o.SetPixel(x, y, Colors::Black);
        }
    out.Unmap(o);
    return out;
}

TBitmap Convert(const TBitmap& input, int T1, int T2) {
    TBitmap bitmap;
    bitmap.Assign(input);
    BWKernel(bitmap, T1, T2, TRunContext());
    return bitmap;
}

TEST(BW, MatchesTheReferenceBitForBit) {
    // The small sizes reach the loop limits: 4 x 4 skips the 5 x 5 pass, and a width or height of
    // 1 skips both passes.
    const struct {
        int width, height, T1, T2;
    } cases[] = {
        {64, 48, 128, 128}, {64, 48, 0, 255}, {64, 48, 255, 0}, {30, 7, 128, 128},
        {4, 4, 128, 128},   {1, 9, 128, 128}, {12, 1, 200, 50},
        {1200, 900, 128, 128}, // big enough for its rows to be shared among cores, in chunks
    };
    for (const auto& c : cases) {
        const TBitmap scene = MakeScene(c.width, c.height);
        EXPECT_TRUE(SameBitmap(ReferenceBW(scene, c.T1, c.T2), Convert(scene, c.T1, c.T2)))
            << c.width << " x " << c.height << ", T1 " << c.T1 << ", T2 " << c.T2;
    }
}

TEST(BW, UniformGreyTurnsWhiteAtTheThresholdOfDarkenLighten) {
    // Level of details 0 keeps pass 2 out of it: only the 9 x 9 threshold decides.
    const struct { int T2, firstWhite; } cases[] = {{128, 88}, {0, 152}, {255, 24}};
    for (const auto& c : cases) {
        for (int level : {c.firstWhite - 1, c.firstWhite}) {
            const TBitmap result =
                Convert(MakeFilled(30, 30, MakeOpaqueColor(level, level, level)), 0, c.T2);
            // For T2 = 128, grey 88 sums to 264 against 88 + 94 + 80 = 262 and is white; grey 87
            // sums to 261 against 88 + 93 + 80 = 261, and a tie is black.
            EXPECT_EQ(PixelAt(result, 12, 12),
                      level == c.firstWhite ? Colors::White : Colors::Black)
                << "grey " << level << " with Darken/Lighten " << c.T2;
        }
    }
}

TEST(BW, FrameIsThreeUnitsOfBlackAndTheRestIsInk) {
    TBitmap bitmap;
    bitmap.Assign(MakeScene(50, 40));
    BWKernel(bitmap, 128, 128, TRunContext());
    DrawInkFrame(bitmap);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x) {
            const TAlphaColor c = PixelAt(bitmap, x, y);
            // The frame takes one unit at the left and top and two at the right and bottom, where
            // it also covers the column and row that BWKernel leaves in source colours.
            const bool outer = x == 0 || y == 0 || x >= 48 || y >= 38;
            const bool innerEdge = !outer && (x == 1 || y == 1 || x == 47 || y == 37);
            if (outer) {
                ASSERT_EQ(c, Colors::Black) << x << ", " << y;
            } else if (!innerEdge) {
                ASSERT_TRUE(c == Colors::Black || c == Colors::White) << x << ", " << y;
            }
        }
}

} // namespace
} // namespace pictomill
