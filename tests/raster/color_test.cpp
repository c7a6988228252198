// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include "raster/color.h"
#include "raster/numeric.h"

namespace pictomill {
namespace {

// Checks the packing of 0xAARRGGBB colours, their premultiplication and the rounding helpers
// against fixed values. The premultiply test takes RoundHalfEven as its reference, so it is only
// as good as the rounding table at the end.
TEST(ColorFunctions, PackAndUnpack) {
    EXPECT_EQ(MakeOpaqueColor(255, 0, 128), 0xFFFF0080u);
    EXPECT_EQ(MakeArgbColor(0, 0, 0, 0), Colors::TransparentBlack);
    EXPECT_EQ(MakeArgbColor(0x12, 0x34, 0x56, 0x78), 0x12345678u);
    EXPECT_EQ(AlphaOf(0x12345678u), 0x12);
    EXPECT_EQ(RedOf(0x12345678u), 0x34);
    EXPECT_EQ(GreenOf(0x12345678u), 0x56);
    EXPECT_EQ(BlueOf(0x12345678u), 0x78);
}

TEST(ColorFunctions, InputsAreNotMasked) {
    // A channel above 255 spills into its neighbour; the effects clamp before they pack.
    EXPECT_EQ(MakeOpaqueColor(0, 0, 256), 0xFF000100u);
    // Green starts at bit 8, so 256 there sets bit 16, the lowest bit of red.
    EXPECT_EQ(MakeArgbColor(0, 0, 256, 0), 0x00010000u);
}

TEST(ColorFunctions, PremultiplyRoundsExactlyForEveryChannelAndAlpha) {
    for (int a = 0; a <= 255; ++a) {
        for (int v = 0; v <= 255; ++v) {
            // The three channels get different values for nearly every v, so a swapped pair would
            // show up as well as a wrong rounding.
            const TAlphaColor c = PremultiplyColor(MakeArgbColor(a, v, 255 - v, v / 2));
            // No tie can occur here: a half would need 2 x channel x a to be an odd multiple of
            // 255, and it is even. For channel 100 at alpha 128, 50.196 gives 50.
            auto expected = [a](int channel) { return RoundHalfEven(channel * a / 255.0); };
            ASSERT_EQ(AlphaOf(c), a);
            ASSERT_EQ(RedOf(c), expected(v)) << "v " << v << " a " << a;
            ASSERT_EQ(GreenOf(c), expected(255 - v)) << "v " << v << " a " << a;
            ASSERT_EQ(BlueOf(c), expected(v / 2)) << "v " << v << " a " << a;
        }
    }
    EXPECT_EQ(PremultiplyColor(0x00FFFFFFu), Colors::TransparentBlack);
}

TEST(NumericConventions, RoundingAndFloor) {
    // Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Floor and Trunc part only
    // below zero: -2.5 gives -3 and -2.
    const struct {
        double value;
        int halfEven;
        int floor;
        int trunc;
    } cases[] = {
        {2.5, 2, 2, 2},     {3.5, 4, 3, 3},     {-2.5, -2, -3, -2},
        {-0.5, 0, -1, 0},   {0.49999, 0, 0, 0}, {2731.6, 2732, 2731, 2731},
        {-3.2, -3, -4, -3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundHalfEven(c.value), c.halfEven) << c.value;
        EXPECT_EQ(Floor(c.value), c.floor) << c.value;
        EXPECT_EQ(Trunc(c.value), c.trunc) << c.value;
    }
}

} // namespace
} // namespace pictomill
