// SPDX-License-Identifier: Apache-2.0
// Stippled ink's kernel: paper stays white and light tones get no dots, a flat grey is dotted
// to its tone, a gradient thins out in whole round dots with no specks, and the contract of a
// stylised kernel.

#include <algorithm>
#include <gtest/gtest.h>

#include "effects/ink_drawing.h"
#include "effects/stipple.h"
#include "support/ink_kernel_checks.h"

namespace pictomill {
namespace {

using testing::DarknessAt;
using testing::IsPaperWhite;
using testing::MakeFilled;
using testing::MarkSizes;
using testing::MeanDarkness;
using testing::PixelAt;

constexpr TEffectParameters Defaults = {128, 128, 128, 128, 0};

using StippleTest = testing::InkKernelTest;

TEST_F(StippleTest, KeepsTheKernelContract) {
    testing::ExpectTheKernelContract(&StippleKernel, Defaults, *repository);
}

TEST_F(StippleTest, SameBytesOnOneOrTwoCores) {
    testing::ExpectTheSameBytesOnOneOrTwoCores(&StippleKernel, Defaults, *repository);
}

// White, and greys light enough to be the drawing's highlights, are bare paper: not one dot.
TEST_F(StippleTest, LightTonesGetNoDots) {
    for (const int grey : {255, 235, 222}) {
        const TBitmap out =
            Run(&StippleKernel, MakeFilled(200, 150, MakeOpaqueColor(grey, grey, grey)), Defaults);
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x)
                ASSERT_TRUE(IsPaperWhite(PixelAt(out, x, y))) << grey << " at " << x << ", " << y;
    }
}

TEST_F(StippleTest, FlatGreysAreDottedToTheirTone) {
    float previous = -1.0f;
    for (const int grey : {200, 170, 130, 90, 50, 20}) {
        SCOPED_TRACE(grey);
        const TBitmap flat = MakeFilled(320, 320, MakeOpaqueColor(grey, grey, grey));
        TFloatPlane tone(1, 1);
        tone.Pixels[0] = float(grey) / 255.0f;
        const float wanted = InkDarkness(tone, 128, 1.0).Pixels[0];
        const float drawn = MeanDarkness(Run(&StippleKernel, flat, Defaults));
        EXPECT_NEAR(drawn, wanted, 0.06f);
        EXPECT_GT(drawn, previous);
        previous = drawn;
    }
}

// Across a smooth ramp the dots thin out evenly: every mark is a whole dot of several pixels,
// never a lone speck, and the light end is bare paper.
TEST_F(StippleTest, ASmoothGradientThinsOutInWholeDots) {
    for (const int size : {0, 128, 255}) {
        SCOPED_TRACE(size);
        const TBitmap out =
            Run(&StippleKernel, testing::HorizontalRamp(480, 160), {size, 0, 128, 128, 0});
        const std::vector<int> marks = MarkSizes(out, 0.25f);
        ASSERT_FALSE(marks.empty());
        EXPECT_GE(*std::min_element(marks.begin(), marks.end()), 3);
        for (int y = 0; y < 160; ++y)
            for (int x = 440; x < 480; ++x)
                ASSERT_TRUE(IsPaperWhite(PixelAt(out, x, y))) << x << ", " << y;
    }
}

// In a half-light the dots stand apart, each round: as tall as it is wide, and about the same
// size as the others.
TEST_F(StippleTest, DotsAreRoundAndAlike) {
    const TBitmap out =
        Run(&StippleKernel, MakeFilled(300, 300, MakeOpaqueColor(160, 160, 160)), Defaults);
    const std::vector<int> marks = MarkSizes(out, 0.25f);
    ASSERT_GT(marks.size(), 100u);
    std::vector<int> sorted = marks;
    std::sort(sorted.begin(), sorted.end());
    const int median = sorted[sorted.size() / 2];
    EXPECT_GE(median, 5);
    // The middle nine tenths within a factor two of the median: no specks, no blots.
    EXPECT_GE(sorted[sorted.size() / 20], median / 2);
    EXPECT_LE(sorted[sorted.size() * 19 / 20], median * 2);
}

// A picture of two flat halves meeting at x = width / 2.
TBitmap TwoHalves(int width, int height, int left, int right) {
    TBitmap picture = MakeFilled(width, height, MakeOpaqueColor(left, left, left));
    picture.CopyFromBitmap(
        MakeFilled(width - width / 2, height, MakeOpaqueColor(right, right, right)),
        QRect(0, 0, width - width / 2, height), width / 2, 0);
    return picture;
}

TEST_F(StippleTest, AnEdgeIsOutlinedAlongItsLengthOnlyWithEdgeIntensity) {
    const TBitmap edge = TwoHalves(200, 160, 228, 255);
    const TBitmap outlined = Run(&StippleKernel, edge, {128, 200, 255, 128, 0});
    const TBitmap plain = Run(&StippleKernel, edge, {128, 0, 255, 128, 0});
    for (int y = 10; y < 150; ++y) {
        float line = 0, without = 0;
        for (int x = 94; x <= 106; ++x) {
            line = std::max(line, DarknessAt(outlined, x, y));
            without = std::max(without, DarknessAt(plain, x, y));
        }
        EXPECT_GT(line, 0.4f) << "row " << y;
        EXPECT_LT(without, 0.1f) << "row " << y;
    }
}

} // namespace
} // namespace pictomill
