// SPDX-License-Identifier: Apache-2.0
#include <cmath>
#include <gtest/gtest.h>

#include "raster/canvas.h"
#include "raster/rect.h"
#include "support/bitmap_fixtures.h"
#include "support/gui_app.h"

namespace pictomill {
namespace {

using testing::MakeCheckerboard;
using testing::MakeFilled;
using testing::MakeGradient;
using testing::NearColor;
using testing::PixelAt;
using testing::SameBitmap;

// Draws onto small bitmaps through TCanvas and checks single pixels or whole pictures, exactly
// where coverage is whole and within 1 or 2 where 8-bit rounding enters. Drawing calls run between
// a successful BeginScene and EndScene, and the target is read only after EndScene; Clear is
// called with no scene open. Fill, Stroke and Font are set on the canvas before the scene begins.
// BeginScene returns false when either dimension is zero, so the drawing tests assert its result
// before they draw.
TEST(Canvas, BeginSceneFailsOnAnEmptyBitmap) {
    for (QSize size : {QSize(0, 5), QSize(5, 0), QSize(0, 0)}) {
        TBitmap bitmap(size.width(), size.height());
        TCanvas canvas(bitmap);
        EXPECT_FALSE(canvas.BeginScene()) << size.width() << " x " << size.height();
    }
}

TEST(Canvas, ClearStoresThePremultipliedColourWithoutBlending) {
    TBitmap bitmap = MakeGradient(4, 4);
    TCanvas canvas(bitmap);
    // The argument is a straight colour and the stored one is premultiplied: red 255 x 128 / 255 =
    // 128, so 0x80FF0000 is kept as 0x80800000.
    canvas.Clear(0x80FF0000u);
    EXPECT_TRUE(SameBitmap(MakeFilled(4, 4, 0x80800000u), bitmap));
    // Blending a fully transparent colour would leave the red from the first call; Clear must
    // replace it, and white at alpha 0 premultiplies to zero in every channel.
    canvas.Clear(0x00FFFFFFu);
    EXPECT_TRUE(SameBitmap(MakeFilled(4, 4, Colors::TransparentBlack), bitmap));
}

// s x opacity + d x (1 - opacity x a / 255), checked against Qt's 8-bit arithmetic within 1.
TEST(Canvas, DrawBitmapCompositesSourceOverWithOpacity) {
    // Source, destination and expected are premultiplied, so opacity scales alpha and colour
    // together: 0x80800000 at 0.5 over nothing halves 128 to 64 in both, giving 0x40400000.
    const struct {
        TAlphaColor source, destination;
        double opacity;
        TAlphaColor expected;
    } cases[] = {
        {0xFFFF0000u, 0xFF0000FFu, 1.0, 0xFFFF0000u}, {0xFFFF0000u, 0xFF0000FFu, 0.5, 0xFF800080u},
        {0x80800000u, 0xFFFFFFFFu, 1.0, 0xFFFF7F7Fu}, // half-transparent red over white
        {0x80800000u, 0x00000000u, 0.5, 0x40400000u}, {0xFF00FF00u, 0xFF000000u, 0.0, 0xFF000000u},
    };
    for (const auto& c : cases) {
        TBitmap target = MakeFilled(3, 3, c.destination);
        const TBitmap source = MakeFilled(3, 3, c.source);
        TCanvas canvas(target);
        ASSERT_TRUE(canvas.BeginScene());
        canvas.DrawBitmap(source, RectF(0, 0, 3, 3), RectF(0, 0, 3, 3), c.opacity, false);
        canvas.EndScene();
        EXPECT_TRUE(NearColor(c.expected, PixelAt(target, 1, 1), 1))
            << testing::ColorText(c.source) << " over " << testing::ColorText(c.destination)
            << " at " << c.opacity;
    }
}

TEST(Canvas, OneToOneDrawIsAnExactCopy) {
    const TBitmap source = MakeGradient(40, 30);
    // At equal sizes there is nothing to resample, so the nearest and the smooth path must both
    // reproduce the source with no tolerance.
    for (bool highSpeed : {false, true}) {
        TBitmap target(40, 30);
        TCanvas canvas(target);
        ASSERT_TRUE(canvas.BeginScene());
        canvas.DrawBitmap(source, RectF(0, 0, 40, 30), RectF(0, 0, 40, 30), 1.0, highSpeed);
        canvas.EndScene();
        EXPECT_TRUE(SameBitmap(source, target)) << "highSpeed " << highSpeed;
    }
}

TEST(Canvas, PartsOfTheSourceRectOutsideTheSourceLeaveTheDestination) {
    const TBitmap source = MakeGradient(10, 10);
    TBitmap target = MakeFilled(20, 10, Colors::Grey);
    TCanvas canvas(target);
    ASSERT_TRUE(canvas.BeginScene());
    // The source rectangle is as wide as the destination, so nothing is scaled and target column x
    // reads source column x - 10. Columns 0 to 9 would read -10 to -1, which do not exist: they
    // must stay grey rather than repeat the source's edge column.
    canvas.DrawBitmap(source, RectF(-10, 0, 10, 10), RectF(0, 0, 20, 10), 1.0, false);
    canvas.EndScene();
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            ASSERT_EQ(PixelAt(target, x, y), Colors::Grey) << x << ", " << y;
            ASSERT_EQ(PixelAt(target, x + 10, y), PixelAt(source, x, y)) << x << ", " << y;
        }
    }
}

TEST(Canvas, HighSpeedTakesTheNearestPixelAndSmoothBlends) {
    const TBitmap source = MakeCheckerboard(2, 2, 1, Colors::Black, Colors::White);
    TBitmap fast(8, 8);
    TBitmap smooth(8, 8);
    // Pointers, because a pair holding the bitmaps themselves would hold copies, and the drawing
    // would never reach fast and smooth.
    for (auto [target, highSpeed] : {std::pair{&fast, true}, std::pair{&smooth, false}}) {
        TCanvas canvas(*target);
        ASSERT_TRUE(canvas.BeginScene());
        canvas.DrawBitmap(source, RectF(0, 0, 2, 2), RectF(0, 0, 8, 8), 1.0, highSpeed);
        canvas.EndScene();
    }
    // Each source pixel grows to 4 x 4: the centre of column 3 maps to 3.5 / 4 = 0.875, still in
    // source column 0, and that of column 4 to 1.125, in column 1. Nearest sampling therefore
    // gives a checkerboard with hard edges and cells of 4.
    EXPECT_TRUE(SameBitmap(MakeCheckerboard(8, 8, 4, Colors::Black, Colors::White), fast));
    // The pixel's centre maps to 0.875 across, between the source centres at 0.5 and 1.5, so
    // smoothing has to mix black with white. The test asks only for a value strictly between them,
    // not for a particular filter's weights.
    const int middle = RedOf(PixelAt(smooth, 3, 1)); // beside the boundary between two cells
    EXPECT_GT(middle, 0);
    EXPECT_LT(middle, 255);
}

TEST(Canvas, FillRectBlendsTheFillColour) {
    TBitmap bitmap = MakeFilled(6, 6, Colors::White);
    TCanvas canvas(bitmap);
    canvas.Fill.Color = Colors::Black;
    ASSERT_TRUE(canvas.BeginScene());
    // RectF takes left, top, right and bottom edges, so this covers columns and rows 2 and 3 only.
    // Black at 0.5 leaves 255 x 0.5 = 127.5 of the white, hence the tolerance of 1 around 0x80.
    canvas.FillRect(RectF(2, 2, 4, 4), 0.5);
    canvas.EndScene();
    EXPECT_TRUE(NearColor(0xFF808080u, PixelAt(bitmap, 2, 3), 1));
    EXPECT_EQ(PixelAt(bitmap, 1, 1), Colors::White);
    // The right and bottom edges are exclusive: pixel 4 begins where the rectangle ends.
    EXPECT_EQ(PixelAt(bitmap, 4, 4), Colors::White);
}

TEST(Canvas, FillPolygonCoversTheInteriorAtItsOpacity) {
    TBitmap bitmap = MakeFilled(20, 20, Colors::White);
    TCanvas canvas(bitmap);
    canvas.Fill.Color = MakeOpaqueColor(0, 0, 200);
    ASSERT_TRUE(canvas.BeginScene());
    // The triangle points down. At the height of row 6 it spans about 4.25 to 15.75, so pixel (10,
    // 6) is well inside and free of edge smoothing.
    canvas.FillPolygon(QPolygonF({QPointF(2, 2), QPointF(18, 2), QPointF(10, 18)}), 0.6);
    canvas.EndScene();
    // 0.6 of blue 200 over white: red and green 255 x 0.4, blue 200 x 0.6 + 255 x 0.4.
    EXPECT_TRUE(NearColor(MakeOpaqueColor(102, 102, 222), PixelAt(bitmap, 10, 6), 1));
    EXPECT_EQ(PixelAt(bitmap, 1, 10), Colors::White);
    EXPECT_EQ(PixelAt(bitmap, 18, 17), Colors::White);
}

TEST(Canvas, FillPolygonFillsASelfCrossingOutline) {
    TBitmap bitmap = MakeFilled(20, 20, Colors::White);
    TCanvas canvas(bitmap);
    canvas.Fill.Color = Colors::Black;
    ASSERT_TRUE(canvas.BeginScene());
    // A five-pointed star drawn in one stroke: its centre is inside by winding, not by parity.
    QPolygonF star;
    // Steps of 144 degrees, two fifths of a turn, skip a corner each time and make the outline
    // cross itself. Starting at -90 puts the first point at the top, as y grows downwards. Only
    // five points are given, so the last side is left to FillPolygon to close.
    for (int k = 0; k < 5; ++k) {
        const double angle = (k * 144 - 90) * M_PI / 180;
        star << QPointF(10 + 9 * std::cos(angle), 10 + 9 * std::sin(angle));
    }
    canvas.FillPolygon(star, 1.0);
    canvas.EndScene();
    EXPECT_EQ(PixelAt(bitmap, 10, 10), Colors::Black);
}

TEST(Canvas, ThreeUnitFrameInksTheOuterColumnsAndRows) {
    const int w = 20;
    const int h = 12;
    TBitmap bitmap = MakeFilled(w, h, Colors::White);
    TCanvas canvas(bitmap);
    canvas.Stroke.Color = Colors::Black;
    canvas.Stroke.Thickness = 3;
    ASSERT_TRUE(canvas.BeginScene());
    // The stroke is centred on the rectangle's edges, so the right edge lies at w - 1 = 19 and its
    // band runs from 17.5 to 20.5, cut off by the bitmap at 20.
    canvas.DrawRect(RectF(0, 0, w - 1, h - 1), 1.0);
    canvas.EndScene();
    // The band -1.5..1.5 covers column 0 fully and column 1 half; W-2.5..W+0.5 covers the last
    // two columns fully and the third from last half. Rows likewise.
    const int y = h / 2;
    EXPECT_EQ(PixelAt(bitmap, 0, y), Colors::Black);
    // Half coverage shows as mid grey only with antialiasing; a hard-edged stroke would leave this
    // column black or white.
    EXPECT_TRUE(NearColor(0xFF808080u, PixelAt(bitmap, 1, y), 2));
    EXPECT_EQ(PixelAt(bitmap, 2, y), Colors::White);
    EXPECT_EQ(PixelAt(bitmap, w - 1, y), Colors::Black);
    EXPECT_EQ(PixelAt(bitmap, w - 2, y), Colors::Black);
    EXPECT_TRUE(NearColor(0xFF808080u, PixelAt(bitmap, w - 3, y), 2));
    EXPECT_EQ(PixelAt(bitmap, w / 2, h - 1), Colors::Black);
    EXPECT_EQ(PixelAt(bitmap, w / 2, 0), Colors::Black);
    EXPECT_EQ(PixelAt(bitmap, 0, 0), Colors::Black) << "mitred corner";
    EXPECT_EQ(PixelAt(bitmap, w / 2, y), Colors::White);
}

TEST(Canvas, FillTextDrawsInsideItsRectangleOnly) {
    // Qt needs a QGuiApplication before fonts can be used, so this comes ahead of any text
    // drawing.
    testing::EnsureGuiApplication();
    TBitmap bitmap = MakeFilled(200, 60, Colors::White);
    TCanvas canvas(bitmap);
    canvas.Fill.Color = Colors::Black;
    canvas.Font.Size = 20;
    ASSERT_TRUE(canvas.BeginScene());
    const QRectF band = RectF(0, 20, 200, 50);
    canvas.FillText(band, QStringLiteral("preview"), 1.0);
    canvas.EndScene();

    int inked = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 200; ++x) {
            // Any departure from white counts as ink, including the faint antialiased edges of the
            // glyphs.
            if (PixelAt(bitmap, x, y) == Colors::White)
                continue;
            ASSERT_TRUE(band.contains(x, y)) << "ink outside the band at " << x << ", " << y;
            ++inked;
        }
    }
    // A low floor that proves text was drawn without depending on the exact shapes of the
    // installed font.
    EXPECT_GT(inked, 100);
    EXPECT_EQ(PixelAt(bitmap, 5, 35), Colors::White) << "centred, not at the left edge";
}

} // namespace
} // namespace pictomill
