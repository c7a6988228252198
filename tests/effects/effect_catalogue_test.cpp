// SPDX-License-Identifier: Apache-2.0
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "effects/cartoon.h"
#include "effects/effect_catalogue.h"
#include "effects/hatching.h"
#include "effects/oil_painting.h"
#include "effects/painting1.h"
#include "effects/painting2.h"
#include "effects/pen_and_ink1.h"
#include "effects/pencil_sketch1.h"
#include "effects/pencil_sketch2.h"
#include "effects/pencil_sketch3.h"
#include "effects/stipple.h"

namespace pictomill {
namespace {

TEST(EffectParameters, SliderValuesBecomeIntegers) {
    const struct {
        EffectId id;
        TSliderValues p;
        TEffectParameters expected;
    } cases[] = {
        // Pencil Sketch 1: T5 = Floor(P5 / 2.56), 0..99.
        {PencilSketch1Effect.Id, {12.7, 100, 140, 12, 255}, {12, 100, 140, 12, 99}},
        {PencilSketch1Effect.Id, {0, 0, 0, 0, 128}, {0, 0, 0, 0, 50}},
        {PencilSketch1Effect.Id, {0, 0, 0, 0, 2}, {0, 0, 0, 0, 0}},
        {PencilSketch1Effect.Id, {0, 0, 0, 0, 3}, {0, 0, 0, 0, 1}},
        // Painting 1's defaults: 3900 (drops 0..3900), 195, 132 rays, 21, 76.
        {Painting1Effect.Id, {38, 38, 64, 64, 76}, {3900, 195, 132, 21, 76}},
        {Painting1Effect.Id, {0.5, 0.5, 0.5, 2.9, 0}, {150, 7, 5, 0, 0}},
        {PencilSketch2Effect.Id, {12, 190, 50, 255, 90}, {12, 190, 75, 255, 30}},
        {PencilSketch2Effect.Id, {0, 0, 0, 0, 2.9}, {0, 0, 0, 0, 0}},
        {PenAndInk1Effect.Id, {128, 128, 200, 200, 200}, {128, 128, 0, 0, 0}},
        {Painting2Effect.Id, {0, 152.9, 25, 64, 230}, {0, 152, 25, 64, 230}},
        // The stylised effects take the sliders floored.
        {PencilSketch3Effect.Id, {1.9, 2, 3, 4, 255}, {1, 2, 3, 4, 255}},
        {OilPaintingEffect.Id, {128, 128.5, 0.2, 254.99, 150}, {128, 128, 0, 254, 150}},
        {CartoonEffect.Id, {0, 255, 12.7, 96, 150}, {0, 255, 12, 96, 150}},
        {HatchingEffect.Id, {0.5, 255, 127.9, 64, 0}, {0, 255, 127, 64, 0}},
        {StippleEffect.Id, {254.5, 0, 1.2, 32, 255}, {254, 0, 1, 32, 255}},
        {EffectId::None, {1, 2, 3, 4, 5}, {0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EffectParameters(c.id, c.p), c.expected) << int(c.id);
}

TEST(EffectCatalogue, FindsEffectsByTitleOrShortName) {
    ASSERT_EQ(Effects().size(), 10u);
    EXPECT_EQ(FindEffect(QStringLiteral("Pencil Sketch 1"))->Id, PencilSketch1Effect.Id);
    EXPECT_EQ(FindEffect(QStringLiteral("pen and ink 1"))->Id, PenAndInk1Effect.Id);
    EXPECT_EQ(FindEffect(QStringLiteral("PAINTING2"))->Id, Painting2Effect.Id);
    EXPECT_EQ(FindEffect(QStringLiteral("pencil3"))->Id, PencilSketch3Effect.Id);
    EXPECT_EQ(FindEffect(QStringLiteral("Oil Painting"))->Id, OilPaintingEffect.Id);
    EXPECT_EQ(FindEffect(QStringLiteral("CARTOON"))->Id, CartoonEffect.Id);
    EXPECT_EQ(FindEffect(QStringLiteral("Crosshatching"))->Id, HatchingEffect.Id);
    EXPECT_EQ(FindEffect(QStringLiteral("stippled ink"))->Id, StippleEffect.Id);
    EXPECT_EQ(FindEffect(QStringLiteral("stipple"))->Id, StippleEffect.Id);
    EXPECT_EQ(FindEffect(QStringLiteral("pencil4")), nullptr);
    EXPECT_EQ(FindEffect(EffectId::None), nullptr);
    EXPECT_STREQ(FindEffect(PenAndInk1Effect.Id)->ParamLabels[2], "N/A");
}

// Parameter files and settings store an effect by its number: each keeps the one it has always
// had, and no two effects share one.
TEST(EffectCatalogue, EveryEffectKeepsItsStoredNumber) {
    const std::pair<const TEffectInfo*, int> numbers[] = {
        {&PencilSketch1Effect, 1}, {&Painting1Effect, 2}, {&PencilSketch2Effect, 3},
        {&PenAndInk1Effect, 4},    {&Painting2Effect, 5}, {&PencilSketch3Effect, 6},
        {&OilPaintingEffect, 7},   {&CartoonEffect, 8},   {&HatchingEffect, 9},
        {&StippleEffect, 10},
    };
    for (const auto& [effect, number] : numbers)
        EXPECT_EQ(int(effect->Id), number) << effect->Title;
    std::set<int> taken;
    for (const TEffectInfo& effect : Effects()) {
        EXPECT_NE(effect.Id, EffectId::None) << effect.Title;
        EXPECT_TRUE(taken.insert(int(effect.Id)).second)
            << effect.Title << ": a number given twice";
        EXPECT_EQ(FindEffect(effect.Id), &effect);
    }
}

// The manual pages, the package description and the software centres list every effect with
// its summary, each in a sentence of its own making: one line, begun in lower case (it follows
// the title and a colon), without a stop of its own, and short enough for a list item.
TEST(EffectCatalogue, EveryEntrySaysInOneLineWhatItMakes) {
    for (const TEffectInfo& effect : Effects()) {
        SCOPED_TRACE(effect.Title);
        ASSERT_NE(effect.Summary, nullptr);
        const std::string summary = effect.Summary;
        ASSERT_FALSE(summary.empty());
        EXPECT_TRUE(summary.front() >= 'a' && summary.front() <= 'z') << summary;
        EXPECT_NE(summary.back(), '.') << summary;
        EXPECT_EQ(summary.find('\n'), std::string::npos) << summary;
        EXPECT_LE(summary.size(), 120u) << summary;
    }
}

// The facts the batch, the gallery and the thumbnail generator take from an entry: a memory
// figure, a slot of its own, and a square shown from inside what the effect rendered.
TEST(EffectCatalogue, EveryEntryHasItsMemoryGallerySlotAndThumbnail) {
    std::set<std::pair<TGallerySection, int>> taken;
    for (const TEffectInfo& effect : Effects()) {
        SCOPED_TRACE(effect.Title);
        EXPECT_GT(effect.Memory.Pictures, 0);
        EXPECT_TRUE(taken.insert({effect.Gallery.Section, effect.Gallery.Place}).second)
            << "two effects in one gallery slot";
        const TEdges& rendered = effect.Thumbnail.Rendered;
        const TEdges& shown = effect.Thumbnail.Shown;
        EXPECT_EQ(shown.Right - shown.Left, shown.Bottom - shown.Top) << "a square";
        EXPECT_GT(shown.Right, shown.Left);
        EXPECT_GE(shown.Left, 0);
        EXPECT_GE(shown.Top, 0);
        EXPECT_LE(shown.Right, rendered.Right - rendered.Left);
        EXPECT_LE(shown.Bottom, rendered.Bottom - rendered.Top);
    }
}

// A translation table's rows, by their English text with blanks and letter case set aside (as
// the window looks texts up), each with how many of the table's columns it fills.
struct TTranslationTable {
    int Columns = 0; // the key and one column a language, as the header line names them
    std::map<QString, int> Filled;
};

QString LookupKey(const QString& english) {
    return english.trimmed().toCaseFolded();
}

TTranslationTable ReadTranslationTable(const QString& path) {
    TTranslationTable table;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    table.Columns = int(lines.value(0).split(QLatin1Char('\t')).size());
    for (const QString& line : lines.mid(1)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() < 2)
            continue;
        table.Filled[LookupKey(fields[1])] = int(std::count_if(
            fields.begin(), fields.end(), [](const QString& f) { return !f.trimmed().isEmpty(); }));
    }
    return table;
}

// An effect's texts are looked up in the tables by their English wording, so an effect brings
// its translations as rows of resources/effect_translations.tsv and nothing else (or of
// drafted_translations.tsv while they wait for review). A row must fill every language column;
// the first five effects' texts that the main table lacks (its rows are fixed) may stay English,
// every later effect's text has a row.
TEST(EffectCatalogue, EveryTextOfAnEffectIsTranslatedIntoEveryLanguage) {
    const QString resources = QStringLiteral(PICTOMILL_RESOURCES_DIR);
    const TTranslationTable tables[] = {
        ReadTranslationTable(resources + "/translations.tsv"),
        ReadTranslationTable(resources + "/effect_translations.tsv"),
        ReadTranslationTable(resources + "/drafted_translations.tsv")};
    ASSERT_EQ(tables[0].Columns, 26) << "a key and 25 languages";
    for (const TTranslationTable& table : tables)
        ASSERT_EQ(table.Columns, tables[0].Columns);
    for (const TEffectInfo& effect : Effects()) {
        std::vector<const char*> texts(effect.ParamLabels.begin(), effect.ParamLabels.end());
        texts.push_back(effect.Title);
        if (effect.Gallery.Hint)
            texts.push_back(effect.Gallery.Hint);
        for (const char* text : texts) {
            SCOPED_TRACE(std::string(effect.Title) + ": " + text);
            bool found = false;
            for (const TTranslationTable& table : tables) {
                const auto row = table.Filled.find(LookupKey(QLatin1String(text)));
                if (row == table.Filled.end())
                    continue;
                found = true;
                EXPECT_EQ(row->second, table.Columns) << "every language filled";
            }
            EXPECT_TRUE(found || int(effect.Id) <= 5) << "a row in effect_translations.tsv";
        }
    }
}

} // namespace
} // namespace pictomill
