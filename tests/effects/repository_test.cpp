// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include "effects/media/brush_sets.h"
#include "effects/media/repository.h"
#include "support/bitmap_fixtures.h"

namespace pictomill {
namespace {

using testing::PixelAt;

// Largest alpha in a cell, and whether its last row and column are clear.
struct CellAlpha {
    // Starts at 0, so a cell without any paint reports 0.
    int max = 0;
    bool lastRowAndColumnClear = true;
};

// Reads one cell straight from the mapped atlas; k must name a cell that lies inside it.
CellAlpha Inspect(const TBitmap& atlas, int k) {
    const QRect cell = BrushCell(k);
    CellAlpha result;
    TBitmapData data;
    atlas.Map(TMapAccess::Read, data);
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence the <=
    // in both loops.
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const int a = AlphaOf(data.GetPixel(x, y));
            result.max = std::max(result.max, a);
            if ((x == cell.right() || y == cell.bottom()) && a != 0)
                result.lastRowAndColumnClear = false;
        }
    atlas.Unmap(data);
    return result;
}

TEST(Repository, BuiltInPicturesHaveTheirSizes) {
    const TRepository repository;
    EXPECT_EQ(repository.PencilTexture().Width(), 512);
    EXPECT_EQ(repository.TransparentImage().Width(), 280);
    EXPECT_EQ(PixelAt(repository.TransparentImage(), 140, 140), Colors::TransparentBlack);
    EXPECT_EQ(repository.WaterColorTexture2().Width(), 1562);
    EXPECT_EQ(repository.WaterColorTexture2().Height(), 1279);
    EXPECT_EQ(repository.PaperTable().Width(), 1562);
    // A new repository offers the default brushes until others take their place.
    EXPECT_TRUE(testing::SameBitmap(repository.DefaultBrushes(), repository.Brushes()));
}

TEST(Repository, PencilTextureHasTheTabledTones) {
    const TRepository repository;
    // The sketch reads column 2 x luma, so column 256 is the tone for luma 128, here a mean of
    // 182.
    const struct {
        int column, mean;
    } tones[] = {{0, 38},    {32, 42},   {64, 49},   {96, 65},   {128, 82},
                 {160, 92},  {192, 121}, {224, 147}, {256, 182}, {288, 201},
                 {320, 222}, {352, 237}, {384, 243}, {416, 250}, {470, 251}};
    const TBitmap& texture = repository.PencilTexture();
    for (const auto& t : tones) {
        double sum = 0;
        for (int y = 0; y < texture.Height(); ++y) {
            const TAlphaColor c = PixelAt(texture, t.column, y);
            ASSERT_EQ(AlphaOf(c), 255);
            ASSERT_TRUE(RedOf(c) == GreenOf(c) && GreenOf(c) == BlueOf(c)) << "grey";
            sum += RedOf(c);
        }
        // Single pixels vary with the grain, so only the mean of the whole column is held to the
        // table, within 3 levels.
        EXPECT_NEAR(sum / texture.Height(), t.mean, 3.0) << "column " << t.column;
    }
    for (int y = 0; y < texture.Height(); ++y)
        ASSERT_EQ(PixelAt(texture, 500, y), 0xFFFBFBFBu) << "bare paper from column 464";
}

TEST(Repository, BrushSetsFillTheirCellsAndLeaveTheRestClear) {
    const TRepository repository;
    const struct {
        TBrushSet set;
        int count, height;
    } sets[] = {{TBrushSet::OilPainting, 40, 1536},
                {TBrushSet::Watercolor, 21, 768},
                {TBrushSet::Crosshatching, 29, 1024},
                {TBrushSet::OilPastel, 13, 512}};
    for (const auto& s : sets) {
        // The last argument is 0, yet the built-in sets must report their own counts; it matters
        // only for the custom set below.
        const TBrushAtlas brushes = BrushSetAtlas(repository, s.set, 0);
        ASSERT_EQ(brushes.Count, s.count);
        ASSERT_EQ(brushes.Atlas.Width(), 2048);
        ASSERT_EQ(brushes.Atlas.Height(), s.height);
        // Eight cells to a row of 256 pixels: a height of 1536 gives 6 x 8 = 48 cells, of which
        // oil painting fills 40 and must leave 8 clear.
        for (int k = 0; k < (s.height / 256) * 8; ++k) {
            const CellAlpha cell = Inspect(brushes.Atlas, k);
            if (k < s.count) {
                EXPECT_GT(cell.max, 128) << "brush " << k << " of set " << int(s.set);
                EXPECT_TRUE(cell.lastRowAndColumnClear) << "brush " << k;
            } else {
                EXPECT_EQ(cell.max, 0) << "unused cell " << k;
            }
        }
    }
    EXPECT_EQ(BrushSetAtlas(repository, TBrushSet::Custom, 7).Count, 7);
    // Comparing addresses shows that the atlas is the repository's own bitmap and no copy, so the
    // result must not outlive the repository.
    EXPECT_EQ(&BrushSetAtlas(repository, TBrushSet::Custom, 7).Atlas, &repository.Brushes());
}

TEST(BrushCell, MapsBrushNumbersToCellsInReadingOrder) {
    EXPECT_EQ(BrushCell(0), QRect(0, 0, 256, 256));
    EXPECT_EQ(BrushCell(7), QRect(1792, 0, 256, 256));
    EXPECT_EQ(BrushCell(8), QRect(0, 256, 256, 256));
    // Column 39 % 8 = 7 and row 39 / 8 = 4 give 7 x 256 = 1792 and 4 x 256 = 1024.
    EXPECT_EQ(BrushCell(39), QRect(1792, 1024, 256, 256));
}

} // namespace
} // namespace pictomill
