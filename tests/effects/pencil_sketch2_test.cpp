// SPDX-License-Identifier: Apache-2.0
#include <algorithm>
#include <atomic>
#include <cmath>
#include <gtest/gtest.h>

#include "effects/direction_table.h"
#include "effects/host/effect_random.h"
#include "effects/pencil_sketch2.h"
#include "support/bitmap_fixtures.h"
#include "support/scenes.h"

namespace pictomill {
namespace {

using testing::MakeFilled;
using testing::MakeScene;
using testing::PixelAt;
using testing::SameBitmap;

// Checks the filter that draws edge strokes and tone hatching on white paper, together with the
// table of stroke angles it relies on. A slow model strokes pixel by pixel in scan order, then
// blends the source picture into the drawing, and the kernel must give the same bytes. Only
// hatched pixels draw from the thread's generator, and the filter goes on from whatever state it
// finds. A test that compares two runs with hatching therefore has to set the same seed before
// each. The remaining tests use uniform, tiny or cancelled pictures whose outcome follows from the
// formulas.
constexpr TEffectParameters Defaults = {12, 190, 75, 255, 30};
constexpr TEffectParameters PaintingArguments = {10, 300, 512, 0, 12};

// The stroke engine as written in words: strokes darken the ARGB words of the drawing directly,
// angles come from atan and cos each time. Slow and plain; the kernel must match it bit for bit.
TBitmap ReferenceSobel(const TBitmap& source, const TEffectParameters& T) {
    // T1 is the edge threshold, T2 strengthens edge strokes, T3 thins out the hatching, T4 weighs
    // the source in the final blend, and T5 sets both length and strength of edge strokes.
    const int T1 = T[0], T2 = T[1], T3 = T[2], T4 = T[3], T5 = T[4];
    const int W = source.Width(), H = source.Height();
    auto g = [&](int x, int y) {
        const TAlphaColor p = PixelAt(source, x, y);
        return (30 * RedOf(p) + 59 * GreenOf(p) + 11 * BlueOf(p)) / 100;
    };
    TBitmap dest = MakeFilled(W, H, Colors::White);
    TBitmapData d;
    dest.Map(TMapAccess::ReadWrite, d);
    auto darken = [&](int px, int py, int s, bool edge) {
        // Strokes may run off the picture; those points are dropped. The limits W - 1 and H - 1
        // also keep the last column and row free of strokes, while column 0 and row 0 can be
        // reached.
        if (px < 0 || py < 0 || px >= W - 1 || py >= H - 1)
            return;
        const TAlphaColor p = d.GetPixel(px, py);
        // The paper starts white and both branches keep the three channels equal, so here they
        // lead to the same value.
        if (edge)
            d.SetPixel(px, py,
                       MakeArgbColor(AlphaOf(p), std::max(0, RedOf(p) - s),
                                     std::max(0, GreenOf(p) - s), std::max(0, BlueOf(p) - s)));
        else {
            const int r = std::max(0, RedOf(p) - s);
            d.SetPixel(px, py, MakeArgbColor(AlphaOf(p), r, r, r));
        }
    };
    for (int y = 1; y <= H - 2; ++y) {
        for (int x = 1; x <= W - 2; ++x) {
            // Left minus right with weights 1, 2, 1. A full step from 255 to 0 gives 4 x 255 / 4 =
            // 255, so the result already fits the range of the clamp.
            int gx = (g(x - 1, y - 1) + 2 * g(x - 1, y) + g(x - 1, y + 1) - g(x + 1, y - 1) -
                      2 * g(x + 1, y) - g(x + 1, y + 1)) /
                     4;
            int gy = (g(x - 1, y - 1) + 2 * g(x, y - 1) + g(x + 1, y - 1) - g(x - 1, y + 1) -
                      2 * g(x, y + 1) - g(x + 1, y + 1)) /
                     4;
            gx = std::clamp(gx, -255, 255);
            gy = std::clamp(gy, -255, 255);
            const int N = (std::abs(gx) + std::abs(gy)) / 2;
            // Nearly diagonal gradients are hatched however strong they are: 40 and 41 give N =
            // 40, but differ by only 1.
            if (N >= T1 && std::abs(std::abs(gx) - std::abs(gy)) >= 2) {
                // The quarter turn makes the stroke run along the edge, not across it. A gx of 0
                // has its own value because of the division, and the rounding to float must stay,
                // since the kernel's table holds floats.
                const float theta = gx == 0 ? 3.14159f : float(std::atan(double(gy) / gx) + 1.5707);
                // With the defaults and N = 100, K = 25 x 30 / 50 = 15, and s starts at 30 + 10 =
                // 40 and falls by one per step, so the stroke ends at its full length with s = 25.
                const int K = ((N / 4) * T5) / 50;
                for (int k = 0; k <= K; ++k) {
                    const int s = (N * T5) / 100 - k - ((150 - T2) / 4);
                    if (s <= 0)
                        break;
                    // Floor rounds towards minus infinity, and the offset is rounded once and then
                    // mirrored, so both halves match. At k = 0 both calls hit the centre, which is
                    // darkened twice.
                    const int dx = int(std::floor(k * std::cos(double(theta))));
                    const int dy = int(std::floor(k * std::sin(double(theta))));
                    darken(x - dx, y - dy, s, true);
                    darken(x + dx, y + dy, s, true);
                }
            } else {
                const int c = g(x, y);
                // Grey 100 with T3 = 75 gives O = 400 - 75 - 150 = 175, so s runs 21, 17, 13, 9,
                // 5, 1 and the stroke stops after six steps.
                const int O = std::max(0, 400 - T3 - int(std::floor(1.5 * c)));
                // Drawn before the loop, so a pixel too bright for any hatching still uses up one
                // draw. The angle is in radians and changes with each eight levels of grey.
                const double phi = EffectRandom::Random(3) + c / 8;
                for (int k = 0; k <= O / 4; ++k) {
                    const int s = O / 8 - 4 * k;
                    if (s <= 0)
                        break;
                    const int dx = int(std::floor(k * std::cos(phi)));
                    const int dy = int(std::floor(k * std::sin(phi)));
                    darken(x - dx, y - dy, s, false);
                    darken(x + dx, y + dy, s, false);
                }
            }
        }
    }
    // Blending waits until all strokes are down, because a later pixel's stroke can still darken
    // an earlier one.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const TAlphaColor s = PixelAt(source, x, y);
            const TAlphaColor p = d.GetPixel(x, y);
            auto o = [&](int sc, int dc) {
                // Over white paper m is 256 for any source, so T4 = 255 gives 255 and T4 = 0 gives
                // 254. The result never passes 255.
                const int m = 256 - ((255 - sc) * (255 - dc)) / 256;
                return (T4 * m + (255 - T4) * dc) / 256;
            };
            d.SetPixel(x, y,
                       MakeOpaqueColor(o(RedOf(s), RedOf(p)), o(GreenOf(s), GreenOf(p)),
                                       o(BlueOf(s), BlueOf(p))));
        }
    dest.Unmap(d);
    return dest;
}

// Sets no seed; callers that need repeatable hatching set it first.
TBitmap Sobel(const TBitmap& source, const TEffectParameters& T) {
    TBitmap dest(source.Width(), source.Height());
    SobelFilterKernel(source, dest, T, TRunContext());
    return dest;
}

TEST(SobelFilter, MatchesTheReferenceBitForBit) {
    const TBitmap scene = MakeScene(60, 45);
    for (const TEffectParameters& T :
         {Defaults, PaintingArguments, TEffectParameters{0, 0, 0, 0, 0},
          TEffectParameters{40, 255, 382, 128, 85}}) {
        EffectRandom::SetRandomSeed(42);
        const TBitmap expected = ReferenceSobel(scene, T);
        EffectRandom::SetRandomSeed(42);
        EXPECT_TRUE(SameBitmap(expected, Sobel(scene, T)))
            << "T1 " << T[0] << " T2 " << T[1] << " T3 " << T[2] << " T4 " << T[3] << " T5 "
            << T[4];
    }
}

TEST(SobelFilter, MatchesTheReferenceWhereRowsAreSharedAmongCores) {
    // Over a million pixels, several bands of strokes each way, the longest edge strokes.
    const TBitmap scene = MakeScene(1200, 900);
    // With T5 = 85 and N = 255 an edge stroke reaches 63 x 85 / 50 = 107 pixels to each side, far
    // into rows handled elsewhere.
    for (const TEffectParameters& T : {Defaults, TEffectParameters{0, 255, 0, 128, 85}}) {
        EffectRandom::SetRandomSeed(7);
        const TBitmap expected = ReferenceSobel(scene, T);
        EffectRandom::SetRandomSeed(7);
        EXPECT_TRUE(SameBitmap(expected, Sobel(scene, T))) << "T5 " << T[4];
    }
}

TEST(SobelFilter, ContinuesTheGeneratorInsteadOfReseeding) {
    const TBitmap scene = MakeScene(40, 30);
    EffectRandom::SetRandomSeed(7);
    const TBitmap first = Sobel(scene, Defaults);
    const std::uint32_t after = EffectRandom::RandomSeed();
    EXPECT_NE(after, 7u);
    const TBitmap second = Sobel(scene, Defaults);
    // The state moves on only because the scene has hatched pixels; edge pixels take no draws.
    EXPECT_NE(EffectRandom::RandomSeed(), after);
    EXPECT_FALSE(SameBitmap(first, second)) << "hatching fell elsewhere the second time";
}

// Painting 1 draws its pencil lines beside its drops and stops them when the drops are
// cancelled; a run whose cancel is already raised stops before its first row of draws.
TEST(SobelFilter, ACancelledRunStopsBeforeDrawing) {
    const TBitmap source = MakeScene(120, 90);
    std::atomic<bool> cancel{true};
    TRunContext run;
    run.Cancel = &cancel;
    TBitmap dest;
    EXPECT_EQ(SobelFilterKernel(source, dest, Defaults, run), 0);
    // The context holds a pointer to the flag, so lowering it is enough to use the same context
    // again.
    cancel = false;
    EXPECT_GT(SobelFilterKernel(source, dest, Defaults, run), 0);
}

TEST(SobelFilter, BrightAreasStayWhiteAndTheLastRowAndColumnAreNeverStroked) {
    // With T3 = 75, O div 8 is 0 from grey 212 up: no hatching, pure paper.
    EXPECT_TRUE(SameBitmap(MakeFilled(30, 20, Colors::White),
                           Sobel(MakeFilled(30, 20, MakeOpaqueColor(212, 212, 212)), Defaults)));
    // A black picture hatched as dark as it gets, drawn grey (T4 = 0): every pixel is darkened
    // but the last row and column, which hold white blended as 255 x 255 div 256 = 254.
    EffectRandom::SetRandomSeed(EffectRandom::DefaultSeed);
    const TBitmap dark = Sobel(MakeFilled(30, 20, Colors::Black), {12, 190, 0, 0, 30});
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            const int red = RedOf(PixelAt(dark, x, y));
            if (x == 29 || y == 19) {
                ASSERT_EQ(red, 254) << x << ", " << y;
            } else {
                // Column 0 and row 0 are never the centre of a stroke, so they get dark only
                // through strokes from their neighbours.
                ASSERT_LT(red, 254) << x << ", " << y;
            }
        }
}

TEST(SobelFilter, PaintingArgumentsDrawNoHatching) {
    // A uniform picture has no edges, and Painting 1's T3 of 512 leaves no hatching: white paper,
    // blended with T4 = 0 to 254 everywhere.
    for (TAlphaColor c : {Colors::Black, Colors::Grey, MakeOpaqueColor(200, 30, 90)})
        EXPECT_TRUE(SameBitmap(MakeFilled(25, 25, 0xFFFEFEFEu),
                               Sobel(MakeFilled(25, 25, c), PaintingArguments)));
}

TEST(SobelFilter, TinyPicturesAreTheBlendOfSourceAndWhite) {
    const TBitmap tiny = MakeFilled(2, 5, MakeOpaqueColor(10, 100, 200));
    // T4 = 255: each channel (255 x 256) div 256 = 255, whatever the source.
    EXPECT_TRUE(SameBitmap(MakeFilled(2, 5, Colors::White), Sobel(tiny, {12, 190, 0, 255, 30})));
}

TEST(DirectionTable, HoldsTheTabledAngles) {
    const TDirectionTable& table = DirectionTable();
    // The second index is of no account when the first is 0. All the angles are compared without
    // tolerance, as a difference in the last bit could move a stroke by a pixel.
    EXPECT_EQ(table.Angle[std::size_t(TDirectionTable::Index(0, 77))], 3.14159f);
    EXPECT_EQ(table.Angle[std::size_t(TDirectionTable::Index(1, 1))],
              float(std::atan(1.0) + 1.5707));
    EXPECT_EQ(table.Angle[std::size_t(TDirectionTable::Index(-255, 3))],
              float(std::atan(3.0 / -255) + 1.5707));
    EXPECT_EQ(&table, &DirectionTable()) << "one table for the whole program";
}

} // namespace
} // namespace pictomill
