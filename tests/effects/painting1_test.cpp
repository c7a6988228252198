// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include "effects/effect_catalogue.h"
#include "effects/painting1.h"
#include "effects/media/repository.h"
#include "raster/numeric.h"
#include "support/bitmap_fixtures.h"
#include "support/scenes.h"

namespace pictomill {
namespace {

using testing::MakeFilled;
using testing::MakeScene;
using testing::PixelAt;
using testing::SameBitmap;

class DropPainter : public ::testing::Test {
protected:
    static void SetUpTestSuite() { repository = new TRepository(); }
    static void TearDownTestSuite() { delete repository; }

    // Paints on a blank canvas with the default settings but MaxLoop drops.
    static TBitmap Paint(const TBitmap& source, int MaxLoop, TEffectParameters P = Defaults()) {
        TBitmap canvas;
        EXPECT_TRUE(Painting1Kernel(source, canvas, P, MaxLoop, repository->PaperTable(), {}));
        return canvas;
    }
    static TEffectParameters Defaults() {
        return EffectParameters(Painting1Effect.Id, FindEffect(Painting1Effect.Id)->Defaults);
    }

    static inline TRepository* repository = nullptr;
};

TEST(Painting1Counts, DropsAndVertices) {
    EXPECT_EQ(DropVertexCount(Floor(0 * 2) + 4), 4);
    EXPECT_EQ(DropVertexCount(Floor(64.0 * 2) + 4), 132);
    EXPECT_EQ(DropVertexCount(Floor(177.0 * 2) + 4), 358);
    EXPECT_EQ(DropVertexCount(Floor(178.0 * 2) + 4), 360);
    EXPECT_EQ(DropVertexCount(514), 360);

    // A preview of a picture 100 times the square lays (P1 x 2) div 100 + 1 drops; under three
    // times it keeps them all.
    EXPECT_EQ(PreviewMaxLoop(3900, 100 * 78400, 78400), 78);
    EXPECT_EQ(PreviewMaxLoop(3900, 3 * 78400 - 1, 78400), 3900);
    EXPECT_EQ(PreviewMaxLoop(3900, 3 * 78400, 78400), 2600);
    EXPECT_EQ(PreviewMaxLoop(100, 1000 * 78400, 78400), 0);
}

TEST_F(DropPainter, SameInputGivesSameBytesAndEveryPixelEndsOpaque) {
    const TBitmap scene = MakeScene(90, 70);
    const TBitmap first = Paint(scene, 300);
    EXPECT_TRUE(SameBitmap(first, Paint(scene, 300)));
    EXPECT_FALSE(SameBitmap(MakeFilled(90, 70, Colors::White), first));
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 90; ++x)
            ASSERT_EQ(AlphaOf(PixelAt(first, x, y)), 255) << x << ", " << y;
}

TEST_F(DropPainter, PaintsOverTheCanvasItIsGiven) {
    const TBitmap scene = MakeScene(60, 40);
    TBitmap canvas = MakeFilled(60, 40, MakeOpaqueColor(0, 0, 255));
    // Without the paper's grain, whose depth is the shipped texture's and would move the drops'
    // colours across the thresholds below.
    TEffectParameters P = Defaults();
    P[3] = 0;
    ASSERT_TRUE(Painting1Kernel(scene, canvas, P, 5, repository->PaperTable(), {}));
    EXPECT_FALSE(SameBitmap(Paint(scene, 5, P), canvas));
    int blue = 0; // few drops leave most of the blue canvas, darkened only along pencil lines
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            blue += BlueOf(PixelAt(canvas, x, y)) > 200 && RedOf(PixelAt(canvas, x, y)) < 60;
    EXPECT_GT(blue, 60 * 40 / 4);
}

TEST_F(DropPainter, TransparentPicturesArePaintedOnlyWhereVisible) {
    // Left half transparent: no drop is centred there, the canvas starts transparent, and the
    // pencil-line step leaves every pixel opaque, the unpainted ones black.
    TBitmap source = MakeFilled(60, 30, MakeOpaqueColor(200, 180, 60));
    {
        TBitmapData data;
        source.Map(TMapAccess::Write, data);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x)
                data.SetPixel(x, y, 0);
        source.Unmap(data);
    }
    const TBitmap painting = Paint(source, 40, {0, 20, 132, 21, 76});
    EXPECT_EQ(PixelAt(painting, 2, 15), Colors::Black);
    EXPECT_EQ(AlphaOf(PixelAt(painting, 2, 15)), 255);
    EXPECT_GT(RedOf(PixelAt(painting, 50, 15)), 100) << "the visible half is painted";

    // Nothing visible at all: no drop can be placed, and the run still ends.
    EXPECT_TRUE(SameBitmap(MakeFilled(20, 20, Colors::Black), Paint(MakeFilled(20, 20, 0), 100)));
}

TEST_F(DropPainter, ASingleDropRunNeedsNoDivisionByMaxLoop) {
    const TBitmap painting = Paint(MakeScene(50, 50), 0);
    EXPECT_EQ(painting.Width(), 50);
    EXPECT_FALSE(SameBitmap(Paint(MakeScene(50, 50), 0), Paint(MakeScene(50, 50), 1)));
}

TEST_F(DropPainter, CancelStopsAfterTheDropThatSawItWithoutPencilLines) {
    const TBitmap scene = MakeScene(80, 60);
    std::atomic<bool> cancel{false};
    std::vector<int> reported;
    TRunContext run;
    run.Cancel = &cancel;
    // The pencil lines would report their start, (0, 100), through the same callback.
    run.Progress = [&](int loop, int maxLoop) {
        reported.push_back(loop);
        EXPECT_EQ(maxLoop, 500);
        cancel = loop >= 99;
    };
    TBitmap canvas;
    EXPECT_FALSE(Painting1Kernel(scene, canvas, Defaults(), 500, repository->PaperTable(), run));
    EXPECT_EQ(reported, (std::vector<int>{49, 99}));
    EXPECT_EQ(canvas.Width(), 80);
}

TEST(TextureTable, HoldsTheRedChannelAndItsMean) {
    TBitmap paper(3, 2);
    TBitmapData data;
    paper.Map(TMapAccess::Write, data);
    const int reds[2][3] = {{10, 20, 30}, {40, 50, 61}};
    for (int q = 0; q < 2; ++q)
        for (int c = 0; c < 3; ++c)
            data.SetPixel(c, q, MakeOpaqueColor(reds[q][c], 255, 0));
    paper.Unmap(data);
    const TTextureTable table(paper);
    EXPECT_EQ(table.At(2, 1), 61);
    EXPECT_EQ(table.At(0, 1), 40);
    EXPECT_EQ(table.Mean(), (211 / 3) / 2);
}

} // namespace
} // namespace pictomill
