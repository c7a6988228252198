// SPDX-License-Identifier: Apache-2.0
// The effect gallery places each thumbnail by its catalogue entry: the five in the fixed top
// block where they have always been, any further entry below it under its section's heading.

#include <QImage>
#include <QLabel>
#include <QTest>
#include <vector>

#include "app/panel/gallery_page.h"
#include "app/panel/thumbnail.h"
#include "effects/effect_catalogue.h"
#include "support/window_test_main.h"
#include "effects/painting1.h"
#include "effects/painting2.h"
#include "effects/pen_and_ink1.h"
#include "effects/pencil_sketch1.h"
#include "effects/pencil_sketch2.h"

using namespace pictomill;

namespace {

// The bars' captions by their y.
std::map<int, QString> Bars(const TGalleryPage& page) {
    std::map<int, QString> bars;
    for (const QLabel* bar : page.findChildren<QLabel*>("SectionBar"))
        bars[bar->y()] = bar->text();
    return bars;
}

TEffectInfo Further(EffectId id, const char* name, TGallerySection section, int place) {
    TEffectInfo effect = Effects().front();
    effect.Id = id;
    effect.ShortName = name;
    effect.Gallery = {.Section = section, .Place = place, .Hint = nullptr};
    return effect;
}

} // namespace

class GalleryPageTest : public QObject {
    Q_OBJECT

private slots:
    // Every effect of the catalogue has its thumbnail among the program's resources.
    void everyEffectHasItsThumbnail() {
        for (const TEffectInfo& effect : Effects()) {
            const QImage picture(QStringLiteral(":/pictomill/thumbnails/%1.png")
                                     .arg(QLatin1String(effect.ShortName)));
            QVERIFY2(!picture.isNull(), effect.ShortName);
            QCOMPARE(picture.size(), QSize(120, 120));
        }
    }

    void theFiveKeepTheirPlaces_data() {
        QTest::addColumn<int>("effect");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QString>("hint");
        QTest::newRow("Pencil Sketch 1")
            << int(PencilSketch1Effect.Id) << QPoint(15, 48) << "Pencil sketch 1";
        QTest::newRow("Pencil Sketch 2")
            << int(PencilSketch2Effect.Id) << QPoint(155, 48) << "Pencil sketch 2";
        QTest::newRow("Pen and Ink 1") << int(PenAndInk1Effect.Id) << QPoint(15, 240) << "";
        QTest::newRow("Painting 1") << int(Painting1Effect.Id) << QPoint(15, 430) << "Painting 1";
        QTest::newRow("Painting 2") << int(Painting2Effect.Id) << QPoint(155, 430) << "Painting 2";
    }
    void theFiveKeepTheirPlaces() {
        QFETCH(int, effect);
        QFETCH(QPoint, at);
        QFETCH(QString, hint);
        TGalleryPage page;
        TThumbnail* thumbnail = page.Thumbnail(EffectId(effect));
        QVERIFY(thumbnail);
        QCOMPARE(thumbnail->pos(), at);
        QCOMPARE(thumbnail->toolTip(), hint);
        const std::map<int, QString> bars = Bars(page);
        QCOMPARE(bars.at(0), QStringLiteral("Pencil sketch effects"));
        QCOMPARE(bars.at(190), QStringLiteral("Pen & Ink effects"));
        QCOMPARE(bars.at(380), QStringLiteral("Painting effects"));
    }

    // Entries past the fixed rows, and the stylized section, follow below the block, two to a
    // row under their headings, in their places' order; a click on one chooses it.
    void furtherEntriesFollowBelowUnderTheirHeadings() {
        // The five and entries of the test's own, in the numbers the effects of our own take.
        std::vector<TEffectInfo> catalogue(Effects().begin(), Effects().begin() + 5);
        catalogue.push_back(Further(EffectId(8), "stylized b", TGallerySection::Stylized, 1));
        catalogue.push_back(Further(EffectId(6), "pencil c", TGallerySection::PencilSketch, 2));
        catalogue.push_back(Further(EffectId(7), "painting c", TGallerySection::Painting, 2));
        catalogue.push_back(Further(EffectId(9), "stylized a", TGallerySection::Stylized, 0));
        TGalleryPage page(catalogue);

        for (const TEffectInfo& effect : Effects().first(5))
            QCOMPARE(page.Thumbnail(effect.Id)->y() < 560, true);
        const std::map<int, QString> bars = Bars(page);
        QCOMPARE(bars.at(560), QStringLiteral("Pencil sketch effects"));
        QCOMPARE(page.Thumbnail(EffectId(6))->pos(), QPoint(15, 608));
        QCOMPARE(bars.at(750), QStringLiteral("Painting effects"));
        QCOMPARE(page.Thumbnail(EffectId(7))->pos(), QPoint(15, 798));
        QCOMPARE(bars.at(940), QStringLiteral("Stylized effects"));
        QCOMPARE(page.Thumbnail(EffectId(9))->pos(), QPoint(15, 988));
        QCOMPARE(page.Thumbnail(EffectId(8))->pos(), QPoint(155, 988));
        QCOMPARE(bars.size(), std::size_t(6));
        QCOMPARE(page.findChild<QWidget*>("GalleryContent")->height(), 1130);

        std::vector<EffectId> chosen;
        connect(&page, &TGalleryPage::EffectChosen, this,
                [&chosen](EffectId id) { chosen.push_back(id); });
        emit page.Thumbnail(EffectId(8))->Clicked();
        QCOMPARE(chosen, std::vector<EffectId>{EffectId(8)});
    }

    void onlyTheFiveLeaveTheBlockAsItWas() {
        TGalleryPage page(Effects().first(5));
        QCOMPARE(page.findChild<QWidget*>("GalleryContent")->height(), 560);
        QCOMPARE(Bars(page).size(), std::size_t(3));
    }
};

PICTOMILL_WINDOW_TEST_MAIN(GalleryPageTest)
#include "gallery_page_test.moc"
