// SPDX-License-Identifier: Apache-2.0
// The generators of the built-in media: what they draw keeps to what the effects rely on (brushes
// clear of their cells' edges, the pencil texture's tabled tones, a paper without a seam), and
// they draw the shipped pictures again, byte for byte.

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

#include "brush_atlases.h"
#include "effects/effect_catalogue.h"
#include "session/headless_run.h"
#include "effects/media/repository.h"
#include "pencil_texture.h"
#include "spread.h"
#include "support/gui_app.h"
#include "watercolor_paper.h"
#include "effects/painting1.h"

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

// What one brush of an atlas is made of: the share of its cell the mark covers (alpha above 0),
// the mean alpha over the mark, and the mark's extent along the stroke (the cell's rows) and
// across it.
struct TMark {
    double coverage = 0, alpha = 0;
    int length = 0, breadth = 0;
};

TMark MeasureMark(const QImage& atlas, int k) {
    const int ox = BrushCell * (k % 8), oy = BrushCell * (k / 8);
    int pixels = 0, alphaSum = 0;
    int left = BrushCell, right = -1, top = BrushCell, bottom = -1;
    for (int y = 0; y < BrushCell; ++y)
        for (int x = 0; x < BrushCell; ++x) {
            const int a = qAlpha(atlas.pixel(ox + x, oy + y));
            if (a == 0)
                continue;
            ++pixels;
            alphaSum += a;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    TMark mark;
    if (pixels == 0)
        return mark;
    mark.coverage = double(pixels) / (BrushCell * BrushCell);
    mark.alpha = double(alphaSum) / pixels;
    mark.length = right - left + 1;
    mark.breadth = bottom - top + 1;
    return mark;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// What each set's marks must keep for Painting 2 to paint with them: oil loaded and opaque, the
// washes translucent and longer than wide, pen lines dense enough to read, pastel opaque where
// the wax lies; every set filling enough of its cells that a painting leaves little bare canvas.
// Lengths are the marks' extents along the stroke, in pixels of the 256 pixel cell.
struct TMarkFigures {
    const char* file;
    double alphaLow, alphaHigh; // mean alpha inside each mark
    double coverage;            // the median share of the cell a mark covers, at least
    double length;              // the median length, at least
    double elongation;          // the median length over breadth, at least
};

const TMarkFigures MarkFigures[] = {
    {"oil_brushes.png", 200, 255, 0.30, 190, 1.2},
    {"watercolor_brushes.png", 80, 170, 0.25, 200, 1.5},
    {"crosshatch_brushes.png", 140, 255, 0.15, 190, 1.0},
    {"oil_pastel_brushes.png", 130, 255, 0.30, 205, 1.4},
};

TEST(MediaGenerators, BrushMarksKeepTheirFigures) {
    double oilLength = 0;
    for (const TMarkFigures& f : MarkFigures) {
        const QImage atlas = Shipped(f.file);
        const auto set = std::find_if(std::begin(Atlases), std::end(Atlases), [&](const TAtlas& a) {
            return QLatin1String(a.file) == QLatin1String(f.file);
        });
        ASSERT_NE(set, std::end(Atlases));
        std::vector<double> coverage, length, elongation;
        for (int k = 0; k < set->count; ++k) {
            const TMark mark = MeasureMark(atlas, k);
            EXPECT_GE(mark.alpha, f.alphaLow) << f.file << ", brush " << k;
            EXPECT_LE(mark.alpha, f.alphaHigh) << f.file << ", brush " << k;
            coverage.push_back(mark.coverage);
            length.push_back(mark.length);
            elongation.push_back(double(mark.length) / std::max(1, mark.breadth));
        }
        EXPECT_GE(Median(coverage), f.coverage) << f.file;
        EXPECT_GE(Median(length), f.length) << f.file;
        EXPECT_GE(Median(elongation), f.elongation) << f.file;
        if (set->make == MakeOilBrushes)
            oilLength = Median(length);
        if (set->make == MakeOilPastelBrushes) {
            EXPECT_GE(Median(length), oilLength) << "pastel strokes are as long as oil ones";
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

// Painting reads the texture one row per output row, so a mark only reaches a drawing if it is
// several rows thick: the texture's departures from its column tones must follow from one row
// to the next. Measured over the shaded columns, the wrap included (the texture tiles downwards).
TEST(MediaGenerators, PencilMarksSpanSeveralRows) {
    const QImage texture = Shipped("pencil_texture.png");
    const int columns = 430; // beyond, the paper is all but bare
    std::vector<double> means(columns);
    for (int x = 0; x < columns; ++x)
        means[std::size_t(x)] = ColumnMean(texture, x);
    auto departure = [&](int x, int y) {
        return qRed(texture.pixel(x, y % texture.height())) - means[std::size_t(x)];
    };
    for (const auto& [step, low, high] : {std::tuple{1, 0.6, 1.0}, std::tuple{4, -0.2, 0.3}}) {
        double together = 0, alone = 0;
        for (int y = 0; y < texture.height(); ++y)
            for (int x = 0; x < columns; ++x) {
                together += departure(x, y) * departure(x, y + step);
                alone += departure(x, y) * departure(x, y);
            }
        EXPECT_GE(together / alone, low) << "rows " << step << " apart";
        EXPECT_LE(together / alone, high) << "rows " << step << " apart: marks, not bands";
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

namespace pictomill {
namespace {

// The paper's grain, as Painting 1 shows it at its default settings on a flat grey picture: the
// drops' tones spread by several grey levels, enough to see.
TEST(MediaGenerators, PaperGrainShowsInPainting1) {
    testing::EnsureGuiApplication();
    const TRepository repository;
    QImage grey(320, 240, QImage::Format_ARGB32);
    grey.fill(qRgb(128, 128, 128));
    THeadlessSettings settings;
    settings.Sliders = FindEffect(Painting1Effect.Id)->Defaults;
    THeadlessView view(repository, TBitmap(grey), settings);
    TRunRecipe recipe;
    recipe.Effect = Painting1Effect.Id;
    recipe.Panel = settings;
    THeadlessRun run(view, repository, recipe);
    run.Run();
    ASSERT_TRUE(run.Error().isEmpty()) << run.Error().toStdString();
    const QImage painted = run.Output().Image();
    std::vector<double> greys;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            greys.push_back(qGray(painted.pixel(x, y)));
    const double spread = tools::SpreadOf(greys).Deviation;
    EXPECT_GE(spread, 4.0);
    RecordProperty("spread", std::to_string(spread));
}

} // namespace
} // namespace pictomill
