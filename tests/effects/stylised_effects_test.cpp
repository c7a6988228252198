// SPDX-License-Identifier: Apache-2.0
// The three stylised effects' kernels: what each promises of a flat picture and of an edge, and
// what all three share (the same bytes on any number of threads and at a working resolution,
// cancel, pictures one pixel thin, transparent pixels).

#include <atomic>
#include <gtest/gtest.h>

#include "effects/cartoon.h"
#include "effects/host/effect_random.h"
#include "effects/oil_painting.h"
#include "effects/pencil_sketch3.h"
#include "effects/stylised_run.h"
#include "raster/parallel_rows.h"
#include "support/bitmap_fixtures.h"
#include "support/gui_app.h"
#include "support/scenes.h"

namespace pictomill {
namespace {

using testing::MakeFilled;
using testing::MakeScene;
using testing::NearColor;
using testing::PixelAt;
using testing::SameBitmap;

struct TStyleCase {
    const char* name;
    TStyleKernel kernel;
    TEffectParameters defaults;
};

void PrintTo(const TStyleCase& c, std::ostream* out) {
    *out << c.name;
}

class StylisedKernelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testing::EnsureGuiApplication();
        repository = new TRepository();
    }
    static void TearDownTestSuite() { delete repository; }

    static TBitmap Run(TStyleKernel kernel, const TBitmap& picture, const TEffectParameters& T,
                       double scale = 1.0) {
        TBitmap out;
        EXPECT_TRUE(kernel(picture, out, T, scale, *repository, TRunContext{}));
        return out;
    }

    static inline TRepository* repository = nullptr;
};

class StylisedKernels : public StylisedKernelTest,
                        public ::testing::WithParamInterface<TStyleCase> {
};

TEST_P(StylisedKernels, SameBytesOnOneTwoOrAllCores) {
    const TStyleCase& c = GetParam();
    // Over a million pixels, so that every pass shares its rows among cores; a scale that
    // makes the kernel measure the form at half resolution.
    const TBitmap scene = MakeScene(1400, 760);
    const TThreadBudget oneCore(1), twoCores(2);
    for (const double scale : {1.0, 3.5}) {
        TBitmap one;
        {
            const TThreadBudgetScope budget(&oneCore);
            one = Run(c.kernel, scene, c.defaults, scale);
        }
        {
            const TThreadBudgetScope budget(&twoCores);
            EXPECT_TRUE(SameBitmap(one, Run(c.kernel, scene, c.defaults, scale))) << scale;
        }
        EXPECT_TRUE(SameBitmap(one, Run(c.kernel, scene, c.defaults, scale))) << scale;
    }
}

TEST_P(StylisedKernels, CancelStopsTheRun) {
    const TStyleCase& c = GetParam();
    std::atomic<bool> cancel{true};
    TRunContext run;
    run.Cancel = &cancel;
    TBitmap out;
    EXPECT_FALSE(c.kernel(MakeScene(300, 200), out, c.defaults, 1.0, *repository, run));
}

TEST_P(StylisedKernels, ThinAndTinyPicturesKeepTheirSizeAndCover) {
    const TStyleCase& c = GetParam();
    for (const auto& [w, h] : {std::pair{1, 1}, {1, 60}, {60, 1}, {2, 3}, {3, 2}}) {
        const TBitmap out = Run(c.kernel, MakeScene(w, h), c.defaults);
        ASSERT_EQ(out.Width(), w);
        ASSERT_EQ(out.Height(), h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                EXPECT_EQ(AlphaOf(PixelAt(out, x, y)), 255) << w << " x " << h;
    }
    EXPECT_TRUE(Run(c.kernel, TBitmap(), c.defaults).IsEmpty());
}

TEST_P(StylisedKernels, TransparentPixelsStayTransparent) {
    const TStyleCase& c = GetParam();
    const TBitmap out = Run(c.kernel, MakeScene(160, 120, true), c.defaults);
    EXPECT_EQ(PixelAt(out, 0, 0), Colors::TransparentBlack);
    EXPECT_EQ(AlphaOf(PixelAt(out, 80, 60)), 255);
}

INSTANTIATE_TEST_SUITE_P(
    Kernels, StylisedKernels,
    ::testing::Values(TStyleCase{"PencilSketch3", &PencilSketch3Kernel, {128, 128, 128, 128, 0}},
                      TStyleCase{"OilPainting", &OilPaintingKernel, {128, 128, 128, 128, 150}},
                      TStyleCase{"Cartoon", &CartoonKernel, {128, 128, 128, 96, 150}}),
    [](const ::testing::TestParamInfo<TStyleCase>& c) { return c.param.name; });

// A picture of two flat halves meeting at x = width / 2.
TBitmap TwoHalves(int width, int height, TAlphaColor left, TAlphaColor right) {
    TBitmap picture = MakeFilled(width, height, left);
    picture.CopyFromBitmap(MakeFilled(width - width / 2, height, right),
                           QRect(0, 0, width - width / 2, height), width / 2, 0);
    return picture;
}

int Grey(TAlphaColor c) {
    return (RedOf(c) + GreenOf(c) + BlueOf(c)) / 3;
}

using PencilSketch3Test = StylisedKernelTest;

TEST_F(PencilSketch3Test, FlatPictureGetsShadingButNoStrokes) {
    const TBitmap flat = MakeFilled(200, 150, MakeOpaqueColor(150, 150, 150));
    EXPECT_TRUE(SameBitmap(Run(&PencilSketch3Kernel, flat, {128, 0, 128, 128, 0}),
                           Run(&PencilSketch3Kernel, flat, {128, 255, 128, 128, 0})));
}

TEST_F(PencilSketch3Test, AnEdgeGetsALineAlongItsWholeLength) {
    const TBitmap edge =
        TwoHalves(200, 160, MakeOpaqueColor(170, 170, 170), MakeOpaqueColor(235, 235, 235));
    const TBitmap out = Run(&PencilSketch3Kernel, edge, {128, 128, 128, 0, 0});
    for (int y = 10; y < 150; ++y) {
        int line = 255;
        for (int x = 96; x <= 104; ++x)
            line = std::min(line, Grey(PixelAt(out, x, y)));
        EXPECT_LT(line, Grey(PixelAt(out, 50, y)) - 40) << "row " << y;
        EXPECT_LT(line, Grey(PixelAt(out, 150, y)) - 40) << "row " << y;
    }
}

TEST_F(PencilSketch3Test, ColorIntensityZeroIsGraphiteGrey) {
    const TBitmap out = Run(&PencilSketch3Kernel, MakeScene(120, 90), {128, 128, 128, 128, 0});
    for (int y = 0; y < 90; y += 7)
        for (int x = 0; x < 120; x += 7) {
            const TAlphaColor c = PixelAt(out, x, y);
            EXPECT_TRUE(RedOf(c) == GreenOf(c) && GreenOf(c) == BlueOf(c)) << x << ", " << y;
        }
}

using CartoonTest = StylisedKernelTest;

TEST_F(CartoonTest, FlatColourStaysFlatAndNearItsColour) {
    const TAlphaColor colour = MakeOpaqueColor(120, 160, 200);
    const TBitmap out = Run(&CartoonKernel, MakeFilled(150, 100, colour), {128, 128, 128, 96, 128});
    const TAlphaColor first = PixelAt(out, 0, 0);
    EXPECT_TRUE(NearColor(colour, first, 40));
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 150; ++x)
            ASSERT_EQ(PixelAt(out, x, y), first) << x << ", " << y;
}

TEST_F(CartoonTest, AnEdgeGetsAnOutlineOnItsDarkSide) {
    const TBitmap edge =
        TwoHalves(200, 120, MakeOpaqueColor(70, 70, 70), MakeOpaqueColor(210, 210, 210));
    const TBitmap out = Run(&CartoonKernel, edge, {128, 128, 128, 96, 128});
    for (int y = 5; y < 115; ++y) {
        int line = 255;
        for (int x = 94; x < 100; ++x)
            line = std::min(line, Grey(PixelAt(out, x, y)));
        EXPECT_LT(line, Grey(PixelAt(out, 40, y)) - 20) << "row " << y;
        EXPECT_GT(Grey(PixelAt(out, 102, y)), Grey(PixelAt(out, 40, y))) << "row " << y;
    }
}

TEST_F(CartoonTest, EdgeIntensityZeroDrawsNoOutline) {
    const TBitmap edge =
        TwoHalves(200, 120, MakeOpaqueColor(70, 70, 70), MakeOpaqueColor(210, 210, 210));
    const TBitmap out = Run(&CartoonKernel, edge, {128, 0, 128, 96, 128});
    for (int x = 0; x < 100; ++x)
        EXPECT_EQ(PixelAt(out, x, 60), PixelAt(out, 0, 60)) << x;
}

using OilPaintingTest = StylisedKernelTest;

TEST_F(OilPaintingTest, FlatPictureIsCoveredInItsColourWithNoBareCanvas) {
    const TAlphaColor colour = MakeOpaqueColor(150, 100, 60);
    // No relief, so that only the paint's own colour is seen.
    const TBitmap out =
        Run(&OilPaintingKernel, MakeFilled(200, 150, colour), {128, 128, 128, 0, 128});
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_TRUE(NearColor(colour, PixelAt(out, x, y), 12)) << x << ", " << y;
}

TEST_F(OilPaintingTest, StrokesStopWhereTheColourChanges) {
    const TBitmap edge =
        TwoHalves(240, 160, MakeOpaqueColor(200, 40, 40), MakeOpaqueColor(40, 40, 200));
    const TBitmap out = Run(&OilPaintingKernel, edge, {128, 255, 128, 0, 128});
    for (int y = 0; y < 160; ++y) {
        for (int x = 0; x < 90; ++x)
            ASSERT_GT(RedOf(PixelAt(out, x, y)), BlueOf(PixelAt(out, x, y)) + 100)
                << x << ", " << y;
        for (int x = 150; x < 240; ++x)
            ASSERT_GT(BlueOf(PixelAt(out, x, y)), RedOf(PixelAt(out, x, y)) + 100)
                << x << ", " << y;
    }
}

TEST_F(OilPaintingTest, ReseedsItsGenerator) {
    const TBitmap scene = MakeScene(200, 150);
    const TBitmap first = Run(&OilPaintingKernel, scene, {128, 128, 128, 128, 150});
    EffectRandom::SetRandomSeed(12345);
    EXPECT_TRUE(SameBitmap(first, Run(&OilPaintingKernel, scene, {128, 128, 128, 128, 150})));
}

} // namespace
} // namespace pictomill
