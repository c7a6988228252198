// SPDX-License-Identifier: Apache-2.0
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

#include "effects/host/effect_random.h"
#include "effects/pencil_sketch1.h"
#include "effects/media/repository.h"
#include "support/bitmap_fixtures.h"
#include "support/scenes.h"

namespace pictomill {
namespace {

using testing::MakeFilled;
using testing::PixelAt;
using testing::SameBitmap;

// Checks the pencil sketch kernel bit for bit against a plain model, and then against single
// properties that can be worked out by hand. The model reseeds the thread's generator and draws
// from it in scan order, with a number of draws that depends on the pixels, so the kernel has to
// reproduce that whole sequence. Most cases go through the fixture, which shares one repository
// and its pencil texture among the tests and expects each run to finish. The cancel, in-place and
// tiny-picture cases call the kernels directly because they need their own destination or run
// context. The last test covers the size limit of FitWithin and needs no bitmap.
TBitmap MakeScene(int width, int height) {
    return testing::MakeScene(width, height, true);
}

// The routine as written in words, pixel by pixel through GetPixel and the thread's generator.
// Slow and plain on purpose: the kernel must match it bit for bit.
TBitmap ReferenceSketch(const TBitmap& source, const TEffectParameters& T, const TBitmap& texture) {
    // T1 is the edge threshold, T2 darkens edge pixels, T3 shifts and T4 spreads the brightness of
    // textured ones, and T5 is the percentage of colour kept against grey.
    const int T1 = T[0], T2 = T[1], T3 = T[2], T4 = T[3], T5 = T[4];
    auto clamp = [](int v) { return std::clamp(v, 0, 255); };
    auto px = [&](int x, int y) { return PixelAt(source, x, y); };
    auto dist = [](TAlphaColor a, TAlphaColor b) {
        return std::abs(RedOf(a) - RedOf(b)) + std::abs(GreenOf(a) - GreenOf(b)) +
               std::abs(BlueOf(a) - BlueOf(b));
    };
    // The seed is set inside the routine, so a result does not depend on what the thread drew
    // before.
    EffectRandom::SetRandomSeed(1969);
    // Lives outside both loops: the flag carries over from pixel to pixel and from the end of one
    // row into the next, which ties each pixel to all those scanned before it.
    bool keepRow = false;
    TBitmap dest(source.Width(), source.Height());
    TBitmapData out;
    dest.Map(TMapAccess::Write, out);
    const int texH = texture.Height();
    for (int y = 1; y <= source.Height() - 2; ++y) {
        for (int x = 1; x <= source.Width() - 2; ++x) {
            const TAlphaColor C = px(x, y), L = px(x - 1, y), UL = px(x - 1, y - 1),
                              U = px(x, y - 1), DL = px(x - 1, y + 1);
            const int luma = (3 * RedOf(C) + 6 * GreenOf(C) + BlueOf(C)) / 10;
            // A grey step of 10 against both neighbours gives (30 + 30) / 4 = 15, already an edge
            // at the default T1 of 12.
            const int edgeLeft = (dist(C, L) + dist(C, UL)) / 4;
            const int edgeUp = (dist(C, U) + dist(C, DL)) / 4;
            // The second draw happens only when the first reaches 92, so the number of draws per
            // pixel varies and cannot be worked out from the position alone.
            if (EffectRandom::Random(100) >= 92)
                keepRow = EffectRandom::Random(100) > 50;
            // Both measures must be strictly below T1. As neither can be negative, T1 = 0 sends
            // every pixel to the edge branch.
            if (edgeLeft < T1 && edgeUp < T1) {
                // With keepRow the texture row follows the picture row, otherwise it is drawn
                // anew. For a texture of 166 rows, y = 170 gives 170 % 164 + 1 = 7, and the first
                // and last texture rows are not used by this path.
                const int v = keepRow ? (y % (texH - 2)) + 1 : EffectRandom::Random(texH - 2) + 1;
                // Three separate statements fix the order of the calls to the generator, one per
                // channel. The row v is shared by all three, and the column follows twice the
                // luma, so a darker pixel reads further left.
                const int tR = RedOf(PixelAt(texture, 2 * luma + EffectRandom::Random(1), v));
                const int tG = GreenOf(PixelAt(texture, 2 * luma + EffectRandom::Random(1), v));
                const int tB = BlueOf(PixelAt(texture, 2 * luma + EffectRandom::Random(1), v));
                const int tex = (tR + tG + tB) / 3;
                // The colour comes from the left neighbour, rounded down to tens: 137 becomes 130.
                const int Rq = RedOf(L) / 10 * 10, Gq = GreenOf(L) / 10 * 10,
                          Bq = BlueOf(L) / 10 * 10;
                // T3 = 127 is neutral, since 2 x 127 - 254 = 0; the default 140 brightens by 26.
                int delta = luma - tex + 2 * T3 - 254;
                if (keepRow)
                    delta += luma / 2;
                // Together with the next line this turns around luma 64, where the two cancel out.
                // With T4 = 12, luma 128 gains 24 - 12 = 12 and luma 0 loses 12.
                delta += (luma * T4) / 64;
                delta -= T4;
                // Transparency is tested only after the draws. Skipping such a pixel earlier would
                // shift the generator for all pixels after it.
                if (AlphaOf(C) > 0) {
                    const int grey = clamp((Rq + Gq + Bq) / 3 + delta);
                    // The result goes one up and one left of its centre. Later pixels read no
                    // further back than one column left and one row up of themselves, so this
                    // place is not read again, which is what makes sketching in place possible.
                    out.SetPixel(
                        x - 1, y - 1,
                        MakeOpaqueColor((clamp(Rq + delta) * T5 + grey * (100 - T5)) / 100,
                                        (clamp(Gq + delta) * T5 + grey * (100 - T5)) / 100,
                                        (clamp(Bq + delta) * T5 + grey * (100 - T5)) / 100));
                }
            } else {
                // An edge always draws a new flag, on top of the draw or draws made above, and
                // even when the pixel is transparent.
                keepRow = EffectRandom::Random(100) > 50;
                // With T2 = 100, a neighbour of 200 and both edge measures at 15, this is 200 -
                // 200 - 30 + 255 = 225.
                const int vR = clamp(RedOf(L) - 2 * T2 - edgeLeft - edgeUp + 255);
                const int vG = clamp(GreenOf(L) - 2 * T2 - edgeLeft - edgeUp + 255);
                const int vB = clamp(BlueOf(L) - 2 * T2 - edgeLeft - edgeUp + 255);
                if (AlphaOf(C) > 0) {
                    // Kept at a hundred times its size until the colour share is added; dividing
                    // here already would round differently.
                    const int g3 = ((100 - T5) * (vR + vG + vB)) / 3;
                    out.SetPixel(x - 1, y - 1,
                                 MakeOpaqueColor((T5 * vR + g3) / 100, (T5 * vG + g3) / 100,
                                                 (T5 * vB + g3) / 100));
                }
            }
        }
    }
    dest.Unmap(out);
    return dest;
}

// The repository is built once for the suite and not per test. Texture() dereferences it, so it
// may be called only while the suite is set up.
class PencilSketchKernelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { repository = new TRepository(); }
    static void TearDownTestSuite() { delete repository; }
    static const TBitmap& Texture() { return repository->PencilTexture(); }

    static TBitmap Sketch(const TBitmap& source, const TEffectParameters& T,
                          const TBitmap& texture) {
        TBitmap dest;
        // The kernel returns false when it was cancelled; the default context sets no cancel flag
        // here, so every run has to complete.
        EXPECT_TRUE(PencilSketchKernel(source, dest, T, texture, TRunContext()));
        return dest;
    }
    static TBitmap Sketch(const TBitmap& source, const TEffectParameters& T) {
        return Sketch(source, T, Texture());
    }

    static TBitmap Copy(const TBitmap& bitmap) {
        TBitmap copy;
        copy.Assign(bitmap);
        return copy;
    }

    static inline TRepository* repository = nullptr;
};

TEST_F(PencilSketchKernelTest, MatchesTheReferenceBitForBit) {
    const TBitmap scene = MakeScene(48, 36);
    const TEffectParameters settings[] = {
        {12, 100, 140, 12, 99}, // the defaults
        {0, 100, 140, 12, 99},  // every pixel an edge
        {255, 0, 0, 255, 0},    // every pixel textured, grey, extreme contrast
        {30, 255, 255, 0, 50},
        {20, 255, 255, 255, 99}, // every figure at its largest: the widest intermediate values
        {40, 128, 60, 200, 30},
    };
    for (const TEffectParameters& T : settings)
        EXPECT_TRUE(SameBitmap(ReferenceSketch(scene, T, Texture()), Sketch(scene, T)))
            << "T1 " << T[0] << " T2 " << T[1] << " T3 " << T[2] << " T4 " << T[3] << " T5 "
            << T[4];
}

TEST_F(PencilSketchKernelTest, MatchesTheReferenceWhereRowsAreSharedAmongCores) {
    // Wide enough for each band of rows to be shared among cores, and many bands.
    const TBitmap scene = MakeScene(2100, 400);
    const TEffectParameters T = {12, 100, 140, 12, 99};
    EXPECT_TRUE(SameBitmap(ReferenceSketch(scene, T, Texture()), Sketch(scene, T)));
}

TEST_F(PencilSketchKernelTest, SketchingInPlaceGivesTheSameBytes) {
    // A turned scene has transparent corners and anti-aliased edges, where a result lands on a
    // pixel that still held the picture; a small one has nothing but border.
    TBitmap turned = MakeScene(48, 36);
    turned.Rotate(30);
    const TBitmap small = MakeScene(2, 7);
    const TBitmap* sources[] = {&turned, &small};
    for (const TBitmap* source : sources) {
        // The kernel overwrites its input, so it works on a copy and the source stays intact for
        // the ordinary run it is compared with.
        TBitmap inPlace = Copy(*source);
        ASSERT_TRUE(PencilSketchInPlace(inPlace, {12, 100, 140, 12, 99}, Texture(), TRunContext()));
        EXPECT_TRUE(SameBitmap(Sketch(*source, {12, 100, 140, 12, 99}), inPlace));
    }
}

TEST_F(PencilSketchKernelTest, SameInputGivesSameBytes) {
    const TBitmap scene = MakeScene(40, 30);
    EffectRandom::SetRandomSeed(777); // whatever the thread drew before, the run reseeds
    const TBitmap first = Sketch(scene, {12, 100, 140, 12, 99});
    // The first run leaves the generator at another state than the 777 set above, so the two runs
    // start from different states.
    const TBitmap second = Sketch(scene, {12, 100, 140, 12, 99});
    EXPECT_TRUE(SameBitmap(first, second));
}

TEST_F(PencilSketchKernelTest, ResultsLandUpLeftAndTheBorderStaysUnwritten) {
    // A 3 x 3 picture has a single inner pixel, (1, 1), and its result lands on (0, 0).
    const TBitmap sketch = Sketch(MakeFilled(3, 3, Colors::Grey), {12, 100, 140, 12, 99});
    ASSERT_EQ(sketch.Width(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(AlphaOf(PixelAt(sketch, x, y)), (x == 0 && y == 0) ? 255 : 0)
                << x << ", " << y;

    const TBitmap scene = Sketch(MakeScene(30, 20), {12, 100, 140, 12, 99});
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            const bool border = x >= 28 || y >= 18;
            // The result at (x, y) was made from source pixel (x + 1, y + 1), hence the shift by
            // one: the scene is transparent where its coordinates add up to less than 6.
            const bool transparentCentre = (x + 1) + (y + 1) < 6;
            EXPECT_EQ(AlphaOf(PixelAt(scene, x, y)), (border || transparentCentre) ? 0 : 255)
                << x << ", " << y;
        }
}

TEST_F(PencilSketchKernelTest, PicturesBelowThreePixelsGetNoStrokes) {
    for (QSize size : {QSize(2, 10), QSize(10, 2), QSize(1, 1), QSize(0, 0)}) {
        // The destination starts with another size and content, to show that the kernel resizes
        // and clears it even when there is nothing to sketch.
        TBitmap dest = MakeFilled(5, 5, Colors::White);
        PencilSketchKernel(MakeFilled(size.width(), size.height(), Colors::Grey), dest,
                           {12, 100, 140, 12, 99}, Texture(), TRunContext());
        EXPECT_TRUE(SameBitmap(MakeFilled(size.width(), size.height(), 0), dest));
    }
}

TEST_F(PencilSketchKernelTest, EdgeThresholdZeroNeverReadsTheTexture) {
    const TBitmap scene = MakeScene(40, 30);
    const TBitmap black = MakeFilled(512, 166, Colors::Black);
    EXPECT_TRUE(SameBitmap(Sketch(scene, {0, 80, 140, 12, 99}, Texture()),
                           Sketch(scene, {0, 80, 140, 12, 99}, black)));
}

TEST_F(PencilSketchKernelTest, ColorIntensityZeroIsGrey) {
    const TBitmap sketch = Sketch(MakeScene(40, 30), {12, 100, 140, 12, 0});
    TBitmapData data;
    sketch.Map(TMapAccess::Read, data);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const TAlphaColor c = data.GetPixel(x, y);
            // With T5 = 0 the colour term drops out of both branches, and the same grey is left in
            // all three channels.
            ASSERT_TRUE(RedOf(c) == GreenOf(c) && GreenOf(c) == BlueOf(c))
                << testing::ColorText(c) << " at " << x << ", " << y;
        }
    sketch.Unmap(data);
}

TEST_F(PencilSketchKernelTest, WhitePictureTakesPaperWhiteTextureColumn) {
    // Luma 255 reads column 510, which is bare paper (251) in every row: with T3 = 127 and
    // T4 = 0 a textured pixel is 250 + (255 - 251 + 0) = 254, or 255 when KeepRow adds 127.
    const TBitmap sketch = Sketch(MakeFilled(20, 12, Colors::White), {1, 0, 127, 0, 99});
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 18; ++x) {
            const int red = RedOf(PixelAt(sketch, x, y));
            ASSERT_TRUE(red == 254 || red == 255) << red << " at " << x << ", " << y;
        }
}

TEST_F(PencilSketchKernelTest, CancelStopsBeforeTheNextRow) {
    const TBitmap scene = MakeFilled(20, 120, Colors::Grey);
    std::atomic<bool> cancel{false};
    TRunContext run;
    run.Cancel = &cancel;
    std::vector<int> reported;
    run.Progress = [&](int done, int total) {
        reported.push_back(done);
        EXPECT_EQ(total, 120);
        cancel = true; // as if Escape came in with the first progress figure
    };
    TBitmap dest;
    // The flag goes up inside the progress call, so the kernel has to look at it after reporting
    // 50 and before it starts row 50.
    EXPECT_FALSE(PencilSketchKernel(scene, dest, {12, 100, 140, 12, 99}, Texture(), run));
    EXPECT_EQ(reported, std::vector<int>{50});
    // Rows 1..49 were sketched into rows 0..48; row 50 was never started.
    EXPECT_EQ(AlphaOf(PixelAt(dest, 5, 48)), 255);
    EXPECT_EQ(AlphaOf(PixelAt(dest, 5, 49)), 0);

    run.Preview = true; // a preview reports nothing
    reported.clear();
    cancel = false;
    // The callback is still attached, so any figure reported would show up in the list.
    PencilSketchKernel(scene, dest, {12, 100, 140, 12, 99}, Texture(), run);
    EXPECT_TRUE(reported.empty());
}

TEST(FitWithin, KeepsTheAspectWithinFiveThousand) {
    const struct {
        int width, height;
        double expectedWidth, expectedHeight;
    } cases[] = {
        {6000, 4000, 5000, 3333.3333}, {3000, 8000, 1875, 5000}, {5000, 5000, 5000, 5000},
        {6000, 7000, 4285.7143, 5000}, {800, 600, 800, 600},
    };
    // The smaller of the two scales counts, and nothing is enlarged: 3000 x 8000 shrinks by 5000 /
    // 8000 = 0.625 to 1875 x 5000, while 800 x 600 stays.
    for (const auto& c : cases) {
        const QSizeF fitted = FitWithin(c.width, c.height);
        EXPECT_NEAR(fitted.width(), c.expectedWidth, 1e-3) << c.width << " x " << c.height;
        EXPECT_NEAR(fitted.height(), c.expectedHeight, 1e-3) << c.width << " x " << c.height;
    }
}

} // namespace
} // namespace pictomill
