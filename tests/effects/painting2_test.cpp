// SPDX-License-Identifier: Apache-2.0
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

#include "effects/media/brush_sets.h"
#include "effects/media/custom_brushes.h"
#include "effects/painting2.h"
#include "effects/media/repository.h"
#include "raster/picture_file.h"
#include "support/bitmap_fixtures.h"
#include "support/scenes.h"

namespace pictomill {
namespace {

using testing::MakeFilled;
using testing::MakeGradient;
using testing::MakeScene;
using testing::PixelAt;
using testing::SameBitmap;

constexpr TEffectParameters Defaults = {0, 152, 25, 64, 230};

// The repository is built once for the suite and shared, while gtest makes a new fixture object
// for each test, so the brush count and the recorded percentages start empty every time.
class StrokeEngine : public ::testing::Test {
protected:
    static void SetUpTestSuite() { repository = new TRepository(); }
    static void TearDownTestSuite() { delete repository; }

    // The brushes as the host takes them, with the oil-painting set.
    TBrushSource TakeBrush() {
        // The kernel passes in the picker, so the choice among the 40 cells stays with it and the
        // source adds no randomness of its own. The lambda holds the fixture's pointer and must
        // not outlive the test.
        return [this](const std::function<int(int)>& pick) {
            ++brushesTaken;
            return CopyBrushCell(repository->DefaultBrushes(), pick(40));
        };
    }
    // A full run's context that records the percentages reported.
    TRunContext Run() {
        TRunContext run;
        // The second argument, the total, is dropped. Cancel is left unset here; a test that wants
        // to stop the run sets it on the returned context.
        run.Progress = [this](int done, int) { progress.push_back(done); };
        return run;
    }
    bool Paint(const TBitmap& scene, TBitmap& canvas) {
        return NewRandomStrokesKernel(scene, canvas, Defaults, TakeBrush(), Run());
    }

    static inline TRepository* repository = nullptr;
    int brushesTaken = 0;
    std::vector<int> progress;
};

TEST(StrokeSizes, FollowTheSliders) {
    const TStrokeSizes d = StrokeSizes(Defaults);
    EXPECT_EQ(d.MinSize, 3);
    // Both expected maxima fit twice the second slider plus 3: 2 x 152 + 3 = 307 here, and 2 x 100
    // + 3 = 203 below.
    EXPECT_EQ(d.MaxSize, 307);
    EXPECT_EQ(d.BrushesPerPass, 2);
    EXPECT_EQ(d.Q, 108);
    // A minimum above the maximum behaves as both at the maximum.
    const TStrokeSizes swapped = StrokeSizes({200, 100, 0, 255, 0});
    EXPECT_EQ(swapped.MinSize, 203);
    EXPECT_EQ(swapped.MaxSize, 203);
    EXPECT_EQ(swapped.BrushesPerPass, 1);
    EXPECT_EQ(swapped.Q, 12);
}

TEST_F(StrokeEngine, PaintsTheSameEveryTimeWithTwoBrushesAPass) {
    const TBitmap scene = MakeScene(120, 90);
    TBitmap first = MakeFilled(120, 90, Colors::White);
    TBitmap second = MakeFilled(120, 90, Colors::White);
    ASSERT_TRUE(Paint(scene, first));
    EXPECT_EQ(brushesTaken, 2002) << "1001 passes of 2 brushes";
    // Progress where ((b + 1) x j) mod 100 = 0: j a multiple of 100 for the first brush, of 50
    // for the second; shown as (1000 - j) div 10 per cent.
    ASSERT_EQ(progress.size(), 32u);
    // The passes count j down from 1000 to 0, so the first report is (1000 - 1000) div 10 = 0 and
    // the last (1000 - 0) div 10 = 100. The 32 reports are the 11 multiples of 100 plus the 21
    // multiples of 50 in that range.
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress.back(), 100);
    // The second run adds to the same brush count and percentage list, so it has to come after the
    // checks on them.
    ASSERT_TRUE(Paint(scene, second));
    EXPECT_TRUE(SameBitmap(first, second));
    EXPECT_FALSE(SameBitmap(MakeFilled(120, 90, Colors::White), first));
}

// Where canvas and picture are equal the distance is already 0. A stroke must strictly lower it to
// be kept, so each one is turned down and the bytes stay as they were.
TEST_F(StrokeEngine, ACanvasThatIsThePictureNeverTakesAStroke) {
    const TBitmap scene = MakeScene(80, 60);
    TBitmap canvas;
    canvas.Assign(scene);
    ASSERT_TRUE(Paint(scene, canvas));
    EXPECT_TRUE(SameBitmap(scene, canvas));
}

TEST_F(StrokeEngine, StrokesBringTheCanvasCloser) {
    // Every accepted stroke lowers its block's distance, so the whole canvas ends nearer.
    const TBitmap scene = MakeScene(100, 80);
    TBitmap canvas = MakeFilled(100, 80, Colors::White);
    ASSERT_TRUE(Paint(scene, canvas));
    // Large enough not to stop the sum: 8000 pixels at no more than 442 each in red, green and
    // blue come to about 3.5 million.
    int unbounded = 999999999;
    const float before =
        BlockDifference(scene, MakeFilled(100, 80, Colors::White), QRect(0, 0, 100, 80), unbounded);
    // A finished comparison leaves its sum in the bound. Without this reset a canvas that ended
    // farther away would be cut short, and its mean would cover just the pixels reached.
    unbounded = 999999999;
    const float after = BlockDifference(scene, canvas, QRect(0, 0, 100, 80), unbounded);
    // Asks for a drop of more than 40 per cent, so a run that lands a few token strokes does not
    // pass.
    EXPECT_LT(after, before * 0.6);
}

TEST_F(StrokeEngine, CancelStopsAtAProgressPoint) {
    // The flag is set before the run starts, so the kernel gives up at the first place where it
    // looks. That place still reports its 0 per cent.
    std::atomic<bool> cancel{true};
    TRunContext run = Run();
    run.Cancel = &cancel;
    TBitmap canvas = MakeFilled(60, 40, Colors::White);
    EXPECT_FALSE(NewRandomStrokesKernel(MakeScene(60, 40), canvas, Defaults, TakeBrush(), run));
    EXPECT_EQ(progress, std::vector<int>{0});
    EXPECT_EQ(brushesTaken, 1) << "the first brush of the first pass is a progress point";
}

TEST_F(StrokeEngine, PicturesUnderThreePixelsGetNoStrokes) {
    // One size is too narrow and the other too low. Black on white means a stroke, if one were
    // tried, would be an improvement and would show; the run still counts as completed.
    for (QSize size : {QSize(2, 50), QSize(50, 2)}) {
        TBitmap canvas = MakeFilled(size.width(), size.height(), Colors::White);
        EXPECT_TRUE(Paint(MakeFilled(size.width(), size.height(), Colors::Black), canvas));
        EXPECT_TRUE(SameBitmap(MakeFilled(size.width(), size.height(), Colors::White), canvas));
    }
}

// The one-pass judgement against the two bounded means it stands for, on test blocks that are
// better, worse, the same, better by a single level over many pixels (where single precision
// can no longer tell the means apart) and partly outside the picture.
TEST(StrokeImproves, AgreesWithJudgingBothBlocksInTurn) {
    const TBitmap source = MakeScene(300, 200);
    const TBitmap canvas = MakeFilled(300, 200, MakeOpaqueColor(120, 120, 120));
    // An empty changed rectangle leaves the test block equal to the canvas, which must not count
    // as an improvement.
    struct TCase {
        const char* name;
        QRect changed;
        TAlphaColor color; // 0: the source's own pixels
        QRect judged;
    };
    const TCase cases[] = {
        {"painted with the source", {10, 10, 40, 40}, 0, {0, 0, 60, 60}},
        {"painted black", {10, 10, 40, 40}, MakeOpaqueColor(0, 0, 0), {0, 0, 60, 60}},
        {"unchanged", {}, 0, {20, 20, 50, 50}},
        {"one pixel a level closer", {150, 100, 1, 1}, 0, {0, 0, 300, 200}},
        {"clipped at the corner", {280, 180, 20, 20}, 0, {270, 170, 60, 60}},
        {"outside", {}, 0, {400, 400, 10, 10}},
    };
    for (const TCase& c : cases) {
        TBitmap test;
        test.Assign(canvas);
        if (!c.changed.isEmpty()) {
            TBitmapData from, to;
            source.Map(TMapAccess::Read, from);
            test.Map(TMapAccess::ReadWrite, to);
            // QRect's bottom and right are inclusive, hence <=: a rectangle at 10 with size 40
            // ends at 49.
            for (int y = c.changed.top(); y <= c.changed.bottom(); ++y)
                for (int x = c.changed.left(); x <= c.changed.right(); ++x) {
                    // Zero can stand for "use the source" because opaque black still has its alpha
                    // bits set and so is not zero.
                    TAlphaColor paint = c.color ? c.color : from.GetPixel(x, y);
                    // Just the red channel moves, by one from the canvas's 120. Over the 300 x 200
                    // block that shifts the sum of rounded distances by at most 1, and the mean by
                    // at most 1 / 60000.
                    if (c.changed.width() == 1) // a single level towards the source
                        paint = MakeOpaqueColor(
                            RedOf(to.GetPixel(x, y)) + (RedOf(paint) > 120 ? 1 : -1), 120, 120);
                    to.SetPixel(x, y, paint);
                }
            test.Unmap(to);
            source.Unmap(from);
        }
        int bound = 999999999;
        const float e1 = BlockDifference(source, canvas, c.judged, bound);
        // The bound is deliberately not reset: it now holds the canvas's sum. If this sum passes
        // it and stops early, a larger sum is divided by no more pixels than before, so e2 comes
        // out above e1 and the verdict is still "no improvement".
        const float e2 = BlockDifference(source, test, c.judged, bound);
        EXPECT_EQ(StrokeImproves(source, canvas, test, c.judged), e1 - e2 > 0) << c.name;
    }
}

TEST(BlockDifference, SumsRoundedDistancesAndStopsAtTheBound) {
    const TBitmap a = MakeFilled(10, 10, MakeOpaqueColor(0, 0, 0));
    TBitmap b = MakeFilled(10, 10, MakeOpaqueColor(3, 4, 0)); // distance 5 everywhere
    int bound = 999999999;
    // (8, 8, 12, 12) clipped to columns and rows 8..9, inclusive: 4 pixels.
    EXPECT_FLOAT_EQ(BlockDifference(a, b, QRect(8, 8, 4, 4), bound), 5.0f);
    // The finished sum, 4 pixels x 5, replaces the bound.
    EXPECT_EQ(bound, 20);
    // With a bound of 12 the sum stops at the third pixel: 15 / 3.
    bound = 12;
    // A full sum over the 25 pixels would also have a mean of 5, so the returned value cannot show
    // the early stop. The unchanged bound in the next check does: a full run sums to 125.
    EXPECT_FLOAT_EQ(BlockDifference(a, b, QRect(0, 0, 5, 5), bound), 5.0f);
    EXPECT_EQ(bound, 12) << "an early stop leaves the bound";
    bound = 999999999;
    b = MakeFilled(10, 10, MakeOpaqueColor(1, 1, 0)); // sqrt 2 rounds to 1
    // Each distance is rounded before it is added. Rounding the total instead would give a mean
    // near 1.41.
    EXPECT_FLOAT_EQ(BlockDifference(a, b, QRect(0, 0, 3, 2), bound), 1.0f);
}

TEST(BrushHelpers, TintAndCellCopy) {
    TBitmap brush(2, 1);
    TBitmapData data;
    brush.Map(TMapAccess::Write, data);
    data.SetPixel(0, 0, 0x80808080u);
    data.SetPixel(1, 0, 0x00000000u);
    brush.Unmap(data);
    TintBrush(brush, MakeOpaqueColor(200, 100, 50));
    // The tint is scaled by the pixel's 128 out of 255, about a half, so 200, 100, 50 become 100,
    // 50, 25 and the alpha stays. The colours are premultiplied.
    EXPECT_EQ(PixelAt(brush, 0, 0), MakeArgbColor(128, 100, 50, 25));
    EXPECT_EQ(PixelAt(brush, 1, 0), 0u);

    // The cell is drawn over 257 pixels: brush pixel p shows cell pixel (p + 0.5) x 256 div 257.
    const TBitmap atlas = MakeGradient(2048, 512);
    // The atlas has 2048 / 256 = 8 cells a row, so cell 9 is at row 9 div 8 = 1 and column 9 mod 8
    // = 1, with its corner at (256, 256).
    const TBitmap cell = CopyBrushCell(atlas, 9); // second row, second column
    for (int p : {0, 100, 128, 200, 255}) {
        // The shrink shows in the upper half: 100 maps to 100 and 128 to 128, but 200 maps to 199
        // and 255 to 254. The cell's column 255 is therefore not sampled.
        const int q = int((p + 0.5) * 256 / 257);
        EXPECT_EQ(PixelAt(cell, p, 3), PixelAt(atlas, 256 + q, 256 + int(3.5 * 256 / 257))) << p;
    }
}

// Builds the expected picture the slow way, turning and tinting the whole brush and then scaling
// and blending it pixel by pixel, and requires the direct drawing to match it byte for byte.
TEST(DrawTintedBrush, EqualsTurningTintingAndDrawingTheWholeBrush) {
    TBitmap brush(40, 30);
    {
        TBitmapData data;
        brush.Map(TMapAccess::Write, data);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                // All four channels are equal, as in a premultiplied white brush, and the alpha
                // runs through many levels, including 0 at the corner.
                const int a = (x * 7 + y * 3) % 256;
                data.SetPixel(x, y, MakeArgbColor(a, a, a, a));
            }
        brush.Unmap(data);
    }
    const TAlphaColor cl = MakeOpaqueColor(200, 60, 20);
    for (int angle : {0, 37, 90, 211}) {
        for (int side : {7, 50}) {
            TBitmap expected = MakeScene(64, 48);
            TBitmap actual;
            actual.Assign(expected);
            DrawTintedBrush(actual, brush, angle, cl, 5, -3, side, 0.9);

            TBitmap turned;
            turned.Assign(brush);
            turned.Rotate(angle);
            TintBrush(turned, cl);
            TBitmapData canvas, b;
            expected.Map(TMapAccess::ReadWrite, canvas);
            turned.Map(TMapAccess::Read, b);
            // The brush's top is at -3, so its first three rows fall off the canvas. Side 7 covers
            // rows 0 to 3, and side 50 rows 0 to 46.
            for (int py = std::max(0, -3); py < std::min(48, -3 + side); ++py)
                for (int px = 5; px < std::min(64, 5 + side); ++px) {
                    // Takes the nearest brush pixel at the centre of the canvas pixel. For a brush
                    // 40 wide drawn at side 7, the first column reads 0.5 x 40 / 7 = 2 and the
                    // last 6.5 x 40 / 7 = 37.
                    const int sx =
                        std::min(turned.Width() - 1, int((px - 5 + 0.5) * turned.Width() / side));
                    const int sy =
                        std::min(turned.Height() - 1, int((py + 3 + 0.5) * turned.Height() / side));
                    const TAlphaColor s = b.GetPixel(sx, sy);
                    const TAlphaColor d = canvas.GetPixel(px, py);
                    const int a = AlphaOf(s);
                    if (a == 0)
                        continue;
                    auto blend = [&](int sc, int dc) {
                        // The source is premultiplied, so it is scaled by the 0.9 opacity alone
                        // and not by its alpha again. With alpha 255, 200 over 100 gives 180 + 10
                        // = 190. Halves round up, which the drawing under test must share to
                        // match.
                        return int(std::floor(sc * 0.9 + dc * (1 - 0.9 * a / 255.0) + 0.5));
                    };
                    canvas.SetPixel(px, py,
                                    MakeArgbColor(blend(a, AlphaOf(d)), blend(RedOf(s), RedOf(d)),
                                                  blend(GreenOf(s), GreenOf(d)),
                                                  blend(BlueOf(s), BlueOf(d))));
                }
            turned.Unmap(b);
            expected.Unmap(canvas);
            EXPECT_TRUE(SameBitmap(expected, actual)) << "angle " << angle << ", side " << side;
        }
    }
}

// Each test gets its own temporary directory, which Qt removes together with the fixture.
class CustomBrushes : public ::testing::Test {
protected:
    QString Picture(const QString& name, int width, int height) {
        const QString path = dir.filePath(name);
        MakeFilled(width, height, Colors::Grey).Image().save(path, "PNG");
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(CustomBrushes, AtlasRowsFollowTheCount) {
    const QString one = Picture(QStringLiteral("one.png"), 30, 30);
    const struct {
        // The heights fit count div 8 + 1 rows of 256, up to 30 rows: 8 brushes already open a
        // second row, and 300 files are cut to the 240 cells that 30 rows hold.
        int files, height, count;
    } cases[] = {{1, 256, 1}, {8, 512, 8}, {9, 512, 9}, {300, 7680, 240}};
    for (const auto& c : cases) {
        const TCustomBrushes brushes = LoadCustomBrushes(QStringList(c.files, one));
        EXPECT_EQ(brushes.Atlas.Width(), 2048);
        EXPECT_EQ(brushes.Atlas.Height(), c.height) << c.files << " files";
        EXPECT_EQ(brushes.Count, c.count);
        // Looks at the centre of the last filled cell. For 9 brushes that is column 0, row 1, or
        // pixel (128, 384); for 240 it is column 7, row 29.
        EXPECT_EQ(AlphaOf(PixelAt(brushes.Atlas, 128 + 256 * ((c.count - 1) % 8),
                                  128 + 256 * ((c.count - 1) / 8))),
                  255);
        EXPECT_EQ(AlphaOf(PixelAt(brushes.Atlas, 255, 128)), 0) << "the cell's last column";
        EXPECT_EQ(AlphaOf(PixelAt(brushes.Atlas, 128, 255)), 0) << "the cell's last row";
    }
    // Eight brushes leave the second row empty.
    const TCustomBrushes eight = LoadCustomBrushes(QStringList(8, one));
    EXPECT_EQ(AlphaOf(PixelAt(eight.Atlas, 128, 256 + 128)), 0);
    EXPECT_TRUE(LeftOutNote(eight).isEmpty());
}

TEST_F(CustomBrushes, FilesPastTheLastCellAreNamed) {
    QStringList files(240, Picture(QStringLiteral("one.png"), 8, 8));
    files << QStringLiteral("/nowhere/241.png") << QStringLiteral("/nowhere/242.png");
    const TCustomBrushes brushes = LoadCustomBrushes(files); // the two are never read
    EXPECT_EQ(brushes.Count, 240);
    EXPECT_EQ(brushes.LeftOut, files.mid(240));
    const QString note = LeftOutNote(brushes);
    EXPECT_TRUE(note.contains(QLatin1String("2 were left out"))) << note.toStdString();
    EXPECT_TRUE(note.contains(QLatin1String("/nowhere/241.png"))) << note.toStdString();
}

TEST_F(CustomBrushes, TallPicturesBecomeNarrowBrushesCentred) {
    const TCustomBrushes brushes =
        LoadCustomBrushes({Picture(QStringLiteral("tall.png"), 100, 400)});
    int first = -1, last = -1;
    for (int x = 0; x < 256; ++x)
        if (AlphaOf(PixelAt(brushes.Atlas, x, 128)) == 255) {
            if (first < 0)
                first = x;
            last = x;
        }
    // A quarter as wide as it is high, the picture covers 255 x 100 / 400, about 64 columns. They
    // are centred on 127, the middle of the drawn columns 0 to 254.
    EXPECT_NEAR(last - first + 1, 64, 1);
    EXPECT_NEAR((first + last) / 2.0, 127, 1);
}

TEST_F(CustomBrushes, AVeryLongThinPictureIsScaledStraightIntoItsCell) {
    // 2 x 8000 would be padded to an 8000 x 8000 square (256 MB) first; scaled straight into the
    // cell it is a faint line down the middle, from the top row to the last drawn one.
    const TCustomBrushes brushes =
        LoadCustomBrushes({Picture(QStringLiteral("thin.png"), 2, 8000)});
    // The line would be 255 x 2 / 8000, about 0.06 of a pixel wide, so the test asks for some
    // alpha and not for full opacity.
    for (int y : {0, 128, 254})
        EXPECT_GT(AlphaOf(PixelAt(brushes.Atlas, 127, y)), 0) << "row " << y;
    EXPECT_EQ(AlphaOf(PixelAt(brushes.Atlas, 120, 128)), 0);
    EXPECT_EQ(AlphaOf(PixelAt(brushes.Atlas, 127, 255)), 0) << "the cell's last row";
}

TEST_F(CustomBrushes, AnUnreadableFileIsNamed) {
    const QString bad = dir.filePath(QStringLiteral("notes.png"));
    QFile file(bad);
    file.open(QIODevice::WriteOnly);
    file.write("not a picture");
    // Closing flushes the text to disk before the loader opens the file.
    file.close();
    try {
        // The readable picture comes first, so the error has to name the file that failed and not
        // simply the first in the list.
        LoadCustomBrushes({Picture(QStringLiteral("good.png"), 10, 10), bad});
        FAIL() << "no error";
    } catch (const PictureFileError& error) {
        EXPECT_EQ(error.File(), bad);
    }
}

} // namespace
} // namespace pictomill
