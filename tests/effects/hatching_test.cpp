// SPDX-License-Identifier: Apache-2.0
// Crosshatching's kernel: paper stays white, a flat grey is hatched to its tone, edges get
// outlines, the ink's colour, and the contract of a stylised kernel.

#include <gtest/gtest.h>

#include "effects/hatching.h"
#include "effects/ink_drawing.h"
#include "support/ink_kernel_checks.h"

namespace pictomill {
namespace {

using testing::DarknessAt;
using testing::IsPaperWhite;
using testing::MakeFilled;
using testing::MeanDarkness;
using testing::PixelAt;

constexpr TEffectParameters Defaults = {128, 128, 128, 128, 0};

using HatchingTest = testing::InkKernelTest;

TEST_F(HatchingTest, KeepsTheKernelContract) {
    testing::ExpectTheKernelContract(&HatchingKernel, Defaults, *repository);
}

TEST_F(HatchingTest, SameBytesOnOneOrTwoCores) {
    testing::ExpectTheSameBytesOnOneOrTwoCores(&HatchingKernel, Defaults, *repository);
}

TEST_F(HatchingTest, WhiteStaysPureWhitePaper) {
    for (const int white : {255, 240}) {
        const TBitmap out =
            Run(&HatchingKernel, MakeFilled(180, 140, MakeOpaqueColor(white, white, white)),
                {255, 255, 0, 0, 255});
        for (int y = 0; y < 140; ++y)
            for (int x = 0; x < 180; ++x)
                ASSERT_TRUE(IsPaperWhite(PixelAt(out, x, y))) << white << " at " << x << ", " << y;
    }
}

// The hatching's layers together ink as much of the paper as the tone asks, from a single
// thinned layer to four crossed ones, and a darker grey is never drawn lighter.
TEST_F(HatchingTest, FlatGreysAreHatchedToTheirTone) {
    float previous = -1.0f;
    for (const int grey : {215, 180, 140, 100, 60, 25}) {
        SCOPED_TRACE(grey);
        const TBitmap flat = MakeFilled(320, 320, MakeOpaqueColor(grey, grey, grey));
        TFloatPlane tone(1, 1);
        tone.Pixels[0] = float(grey) / 255.0f;
        const float wanted = InkDarkness(tone, 128, 1.0).Pixels[0];
        const float drawn = MeanDarkness(Run(&HatchingKernel, flat, Defaults));
        EXPECT_NEAR(drawn, wanted, 0.06f);
        EXPECT_GT(drawn, previous);
        previous = drawn;
    }
}

// Hatching is lines, not a grey wash: in a middle grey most pixels are paper or ink.
TEST_F(HatchingTest, ToneIsMadeOfLinesOnPaper) {
    const TBitmap out =
        Run(&HatchingKernel, MakeFilled(200, 200, MakeOpaqueColor(100, 100, 100)), Defaults);
    int paper = 0, ink = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            const float d = DarknessAt(out, x, y);
            paper += d == 0.0f;
            ink += d > 0.8f;
        }
    EXPECT_GT(paper + ink, 200 * 200 * 6 / 10);
    EXPECT_GT(ink, 200 * 200 / 10);
}

// A picture of two flat halves meeting at x = width / 2.
TBitmap TwoHalves(int width, int height, int left, int right) {
    TBitmap picture = MakeFilled(width, height, MakeOpaqueColor(left, left, left));
    picture.CopyFromBitmap(
        MakeFilled(width - width / 2, height, MakeOpaqueColor(right, right, right)),
        QRect(0, 0, width - width / 2, height), width / 2, 0);
    return picture;
}

TEST_F(HatchingTest, AnEdgeIsOutlinedAlongItsLengthOnlyWithEdgeIntensity) {
    // Both halves light enough to be left as paper, so only the outline inks.
    const TBitmap edge = TwoHalves(200, 160, 225, 255);
    const TBitmap outlined = Run(&HatchingKernel, edge, {128, 200, 255, 128, 0});
    const TBitmap plain = Run(&HatchingKernel, edge, {128, 0, 255, 128, 0});
    for (int y = 10; y < 150; ++y) {
        float line = 0, without = 0;
        for (int x = 94; x <= 106; ++x) {
            line = std::max(line, DarknessAt(outlined, x, y));
            without = std::max(without, DarknessAt(plain, x, y));
        }
        EXPECT_GT(line, 0.4f) << "row " << y;
        EXPECT_LT(without, 0.1f) << "row " << y;
        EXPECT_TRUE(IsPaperWhite(PixelAt(outlined, 160, y))) << "row " << y;
    }
}

TEST_F(HatchingTest, SepiaColoringWarmsTheInkAndZeroKeepsItNeutral) {
    const TBitmap flat = MakeFilled(120, 120, MakeOpaqueColor(60, 60, 60));
    const TBitmap black = Run(&HatchingKernel, flat, {128, 128, 128, 128, 0});
    const TBitmap sepia = Run(&HatchingKernel, flat, {128, 128, 128, 128, 255});
    int warm = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x) {
            const TAlphaColor b = PixelAt(black, x, y), s = PixelAt(sepia, x, y);
            ASSERT_TRUE(RedOf(b) == GreenOf(b) && GreenOf(b) == BlueOf(b)) << x << ", " << y;
            EXPECT_GE(RedOf(s), BlueOf(s));
            warm += RedOf(s) > BlueOf(s) + 40;
        }
    EXPECT_GT(warm, 120 * 120 / 4);
}

} // namespace
} // namespace pictomill
