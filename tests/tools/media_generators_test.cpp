// The generators of the built-in media: what they draw keeps to what the effects rely on (brushes
// clear of their cells' edges, the pencil texture's tabled tones, a paper without a seam), and
// they draw the shipped pictures again, byte for byte.

#include <QImage>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

#include "brush_atlases.h"
#include "pencil_texture.h"
#include "spread.h"
#include "watercolor_paper.h"

namespace pictomill::tools {
namespace {

QImage Shipped(const char* name) {
    return QImage(QLatin1String(":/pictomill/") + QLatin1String(name));
}

struct TAtlas {
    const char* file;
    QImage (*make)();
    int count;
};

const TAtlas Atlases[] = {{"oil_brushes.png", MakeOilBrushes, 40},
                          {"watercolor_brushes.png", MakeWatercolorBrushes, 21},
                          {"crosshatch_brushes.png", MakeCrosshatchBrushes, 29},
                          {"oil_pastel_brushes.png", MakeOilPastelBrushes, 13}};

TEST(MediaGenerators, MakeTheShippedPicturesAgain) {
    const struct {
        const char* file;
        QImage (*make)();
    } pictures[] = {
        {"pencil_texture.png", MakePencilTexture}, {"watercolor_paper.png", MakeWatercolorPaper},
        {Atlases[0].file, Atlases[0].make},        {Atlases[1].file, Atlases[1].make},
        {Atlases[2].file, Atlases[2].make},        {Atlases[3].file, Atlases[3].make}};
    for (const auto& p : pictures) {
        const QImage made = p.make();
        const QImage shipped = Shipped(p.file).convertToFormat(made.format());
        ASSERT_FALSE(shipped.isNull()) << p.file;
        EXPECT_TRUE(made == shipped) << p.file << " differs from what its generator makes";
    }
    EXPECT_TRUE(MakePencilTexture() == MakePencilTexture());
}

// Largest alpha of a cell, and of the cell's border band that every brush keeps clear.
struct TCellAlpha {
    int inside = 0, border = 0;
};

TCellAlpha Inspect(const QImage& atlas, int k) {
    TCellAlpha cell;
    const int ox = BrushCell * (k % 8), oy = BrushCell * (k / 8);
    for (int y = 0; y < BrushCell; ++y)
        for (int x = 0; x < BrushCell; ++x) {
            const int a = qAlpha(atlas.pixel(ox + x, oy + y));
            const bool band = x < BrushMargin || y < BrushMargin || x >= BrushCell - BrushMargin ||
                              y >= BrushCell - BrushMargin;
            (band ? cell.border : cell.inside) = std::max(band ? cell.border : cell.inside, a);
        }
    return cell;
}

TEST(MediaGenerators, NoBrushTouchesItsCellBorder) {
    for (const TAtlas& set : Atlases) {
        const QImage atlas = Shipped(set.file);
        ASSERT_EQ(atlas.width(), 8 * BrushCell) << set.file;
        ASSERT_EQ(atlas.height(), BrushCell * (set.count / 8 + 1)) << set.file;
        for (int k = 0; k < (atlas.height() / BrushCell) * 8; ++k) {
            const TCellAlpha cell = Inspect(atlas, k);
            EXPECT_EQ(cell.border, 0) << set.file << ", brush " << k;
            if (k < set.count)
                EXPECT_GT(cell.inside, 128) << set.file << ", brush " << k;
            else
                EXPECT_EQ(cell.inside, 0) << set.file << ", unused cell " << k;
        }
    }
}

double ColumnMean(const QImage& texture, int x) {
    double sum = 0;
    for (int y = 0; y < texture.height(); ++y)
        sum += qRed(texture.pixel(x, y));
    return sum / texture.height();
}

TEST(MediaGenerators, PencilTextureKeepsItsColumnTonesWithinOneLevel) {
    const QImage texture = Shipped("pencil_texture.png");
    ASSERT_EQ(texture.size(), QSize(PencilTextureWidth, PencilTextureHeight));
    for (const TColumnTone& t : PencilColumnTones())
        EXPECT_NEAR(ColumnMean(texture, t.column), t.tone, 1.0) << "column " << t.column;
    for (int x = 416; x < PencilPaperColumn; ++x)
        EXPECT_NEAR(ColumnMean(texture, x), 250.5, 1.5) << "column " << x;
    for (int y = 0; y < texture.height(); ++y)
        for (int x = 0; x < texture.width(); ++x) {
            const QRgb c = texture.pixel(x, y);
            ASSERT_TRUE(qAlpha(c) == 255 && qRed(c) == qGreen(c) && qGreen(c) == qBlue(c))
                << "opaque grey at " << x << ", " << y;
            if (x >= PencilPaperColumn) {
                ASSERT_EQ(qRed(c), PencilPaperTone) << "bare paper at " << x << ", " << y;
            }
        }
}

// Mean difference of the red channel between each line of pixels and the next, lines running
// across (vertical = false: rows, their pairs stepping down) or down the picture; the last pair
// straddles the wrap, from the last line back to the first.
std::vector<double> LineDifferences(const QImage& paper, bool vertical) {
    const int lines = vertical ? paper.width() : paper.height();
    const int length = vertical ? paper.height() : paper.width();
    std::vector<double> differences;
    for (int i = 0; i < lines; ++i) {
        const int next = (i + 1) % lines;
        double sum = 0;
        for (int j = 0; j < length; ++j) {
            const QRgb a = vertical ? paper.pixel(i, j) : paper.pixel(j, i);
            const QRgb b = vertical ? paper.pixel(next, j) : paper.pixel(j, next);
            sum += std::abs(qRed(a) - qRed(b));
        }
        differences.push_back(sum / length);
    }
    return differences;
}

TEST(MediaGenerators, WatercolorPaperTilesWithoutASeam) {
    const QImage paper = Shipped("watercolor_paper.png");
    ASSERT_EQ(paper.size(), QSize(PaperWidth, PaperHeight));
    for (const bool vertical : {false, true}) {
        std::vector<double> d = LineDifferences(paper, vertical);
        const double seam = d.back();
        d.pop_back();
        const TSpread lines = SpreadOf(d);
        // A seam would join unrelated grain: a jump far beyond the lines' own scatter.
        EXPECT_LT(seam, lines.Mean + 3 * lines.Deviation)
            << (vertical ? "left and right" : "top and bottom");
        EXPECT_GT(lines.Mean, 4.0) << "the grain is deep enough to see";
    }
}

} // namespace
} // namespace pictomill::tools
