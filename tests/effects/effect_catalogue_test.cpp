// SPDX-License-Identifier: Apache-2.0
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <utility>
#include <map>

#include "effects/effect_catalogue.h"

namespace pictomill {
namespace {

TEST(EffectParameters, SliderValuesBecomeIntegers) {
    const struct {
        EffectId id;
        TSliderValues p;
        TEffectParameters expected;
    } cases[] = {
        // Pencil Sketch 1: T5 = Floor(P5 / 2.56), 0..99.
        {EffectId::PencilSketch1, {12.7, 100, 140, 12, 255}, {12, 100, 140, 12, 99}},
        {EffectId::PencilSketch1, {0, 0, 0, 0, 128}, {0, 0, 0, 0, 50}},
        {EffectId::PencilSketch1, {0, 0, 0, 0, 2}, {0, 0, 0, 0, 0}},
        {EffectId::PencilSketch1, {0, 0, 0, 0, 3}, {0, 0, 0, 0, 1}},
        // Painting 1's defaults: 3900 (drops 0..3900), 195, 132 rays, 21, 76.
        {EffectId::Painting1, {38, 38, 64, 64, 76}, {3900, 195, 132, 21, 76}},
        {EffectId::Painting1, {0.5, 0.5, 0.5, 2.9, 0}, {150, 7, 5, 0, 0}},
        {EffectId::PencilSketch2, {12, 190, 50, 255, 90}, {12, 190, 75, 255, 30}},
        {EffectId::PencilSketch2, {0, 0, 0, 0, 2.9}, {0, 0, 0, 0, 0}},
        {EffectId::PenAndInk1, {128, 128, 200, 200, 200}, {128, 128, 0, 0, 0}},
        {EffectId::Painting2, {0, 152.9, 25, 64, 230}, {0, 152, 25, 64, 230}},
        // The stylised effects take the sliders floored.
        {EffectId::PencilSketch3, {1.9, 2, 3, 4, 255}, {1, 2, 3, 4, 255}},
        {EffectId::OilPainting, {128, 128.5, 0.2, 254.99, 150}, {128, 128, 0, 254, 150}},
        {EffectId::Cartoon, {0, 255, 12.7, 96, 150}, {0, 255, 12, 96, 150}},
        {EffectId::None, {1, 2, 3, 4, 5}, {0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EffectParameters(c.id, c.p), c.expected) << int(c.id);
}

TEST(EffectCatalogue, FindsEffectsByTitleOrShortName) {
    ASSERT_EQ(Effects().size(), 8u);
    EXPECT_EQ(FindEffect(QStringLiteral("Pencil Sketch 1"))->Id, EffectId::PencilSketch1);
    EXPECT_EQ(FindEffect(QStringLiteral("pen and ink 1"))->Id, EffectId::PenAndInk1);
    EXPECT_EQ(FindEffect(QStringLiteral("PAINTING2"))->Id, EffectId::Painting2);
    EXPECT_EQ(FindEffect(QStringLiteral("pencil3"))->Id, EffectId::PencilSketch3);
    EXPECT_EQ(FindEffect(QStringLiteral("Oil Painting"))->Id, EffectId::OilPainting);
    EXPECT_EQ(FindEffect(QStringLiteral("CARTOON"))->Id, EffectId::Cartoon);
    EXPECT_EQ(FindEffect(QStringLiteral("pencil4")), nullptr);
    EXPECT_EQ(FindEffect(EffectId::None), nullptr);
    EXPECT_STREQ(FindEffect(EffectId::PenAndInk1)->ParamLabels[2], "N/A");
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

// English text -> how many non-empty fields its line has, for the rows of a translation table.
std::map<QString, int> TranslatedTexts(const QString& path) {
    std::map<QString, int> texts;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() < 2)
            continue;
        texts[fields[1].trimmed()] = int(std::count_if(
            fields.begin(), fields.end(), [](const QString& f) { return !f.trimmed().isEmpty(); }));
    }
    return texts;
}

TEST(EffectCatalogue, StylisedEffectsSliderLabelsAreTranslated) {
    const QString resources = QStringLiteral(PICTOMILL_RESOURCES_DIR);
    std::map<QString, int> texts = TranslatedTexts(resources + "/translations.tsv");
    texts.merge(TranslatedTexts(resources + "/effect_translations.tsv"));
    for (const EffectId id : {EffectId::PencilSketch3, EffectId::OilPainting, EffectId::Cartoon})
        for (const char* label : FindEffect(id)->ParamLabels) {
            const auto text = texts.find(QLatin1String(label));
            ASSERT_NE(text, texts.end()) << label;
            EXPECT_EQ(text->second, 26) << label << ": a key and 25 languages";
        }
}

} // namespace
} // namespace pictomill
