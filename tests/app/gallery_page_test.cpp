// SPDX-License-Identifier: Apache-2.0
// The effect gallery places each thumbnail by its catalogue entry: the five in the fixed top
// block where they have always been, any further entry below it under its section's heading.
// Each is named under it, and the keyboard moves between them as a grid.

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <vector>

#include "app/languages/interface_language.h"
#include "app/languages/table_translator.h"
#include "app/panel/gallery_page.h"
#include "app/panel/thumbnail.h"
#include "effects/effect_catalogue.h"
#include "effects/painting1.h"
#include "effects/painting2.h"
#include "effects/pen_and_ink1.h"
#include "effects/pencil_sketch1.h"
#include "effects/pencil_sketch2.h"
#include "support/window_test_main.h"
#include "widgets/edge_scroll_area.h"
#include "widgets/fitted_label.h"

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

// The five and four of the test's own below them: pencil c at (15, 620), painting c at
// (15, 810), stylized a and b at (15, 1000) and (155, 1000).
std::vector<TEffectInfo> NineEffects() {
    std::vector<TEffectInfo> catalogue(Effects().begin(), Effects().begin() + 5);
    catalogue.push_back(Further(EffectId(8), "stylized b", TGallerySection::Stylized, 1));
    catalogue.push_back(Further(EffectId(6), "pencil c", TGallerySection::PencilSketch, 2));
    catalogue.push_back(Further(EffectId(7), "painting c", TGallerySection::Painting, 2));
    catalogue.push_back(Further(EffectId(9), "stylized a", TGallerySection::Stylized, 0));
    return catalogue;
}

// The gallery on screen and active, so its thumbnails can take the focus.
bool ShowActive(TGalleryPage& page, QSize size) {
    page.resize(size);
    page.show();
    page.activateWindow();
    return QTest::qWaitForWindowActive(&page);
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
            QCOMPARE(page.Thumbnail(effect.Id)->y() < 572, true);
        const std::map<int, QString> bars = Bars(page);
        QCOMPARE(bars.at(572), QStringLiteral("Pencil sketch effects"));
        QCOMPARE(page.Thumbnail(EffectId(6))->pos(), QPoint(15, 620));
        QCOMPARE(bars.at(762), QStringLiteral("Painting effects"));
        QCOMPARE(page.Thumbnail(EffectId(7))->pos(), QPoint(15, 810));
        QCOMPARE(bars.at(952), QStringLiteral("Stylized effects"));
        QCOMPARE(page.Thumbnail(EffectId(9))->pos(), QPoint(15, 1000));
        QCOMPARE(page.Thumbnail(EffectId(8))->pos(), QPoint(155, 1000));
        QCOMPARE(bars.size(), std::size_t(6));
        QCOMPARE(page.findChild<QWidget*>("GalleryContent")->height(), 1142);

        std::vector<EffectId> chosen;
        connect(&page, &TGalleryPage::EffectChosen, this,
                [&chosen](EffectId id) { chosen.push_back(id); });
        emit page.Thumbnail(EffectId(8))->Clicked();
        QCOMPARE(chosen, std::vector<EffectId>{EffectId(8)});
    }

    // Each name stands in the gap under its thumbnail, clear of every thumbnail and bar.
    void eachThumbnailIsNamedUnderIt() {
        const std::vector<TEffectInfo> catalogue = NineEffects();
        TGalleryPage page(catalogue);
        QList<QRect> taken;
        for (const QWidget* bar : page.findChildren<QLabel*>("SectionBar"))
            taken << bar->geometry();
        for (const TEffectInfo& effect : catalogue)
            taken << page.Thumbnail(effect.Id)->geometry();
        for (const TEffectInfo& effect : catalogue) {
            const TThumbnail* thumbnail = page.Thumbnail(effect.Id);
            const QLabel* name = page.ThumbnailName(effect.Id);
            QVERIFY(name);
            QCOMPARE(name->text(), QLatin1String(effect.Title));
            QCOMPARE(thumbnail->accessibleName(), QLatin1String(effect.Title));
            QVERIFY(name->y() > thumbnail->geometry().bottom());
            QCOMPARE(name->geometry().center().x(), thumbnail->geometry().center().x());
            for (const QRect& other : taken)
                QVERIFY2(!name->geometry().intersects(other), effect.ShortName);
        }
    }

    // The names come in the interface's language; in every language of the tables each fits
    // its line whole, in English at the full size, elsewhere at worst a little smaller.
    void theNamesAreTranslatedAndFitInEveryLanguage() {
        TGalleryPage page;
        const TFittedLabel* line = page.ThumbnailName(Effects().front().Id);
        const int fullSize = QFontInfo(line->font()).pixelSize();
        for (const TLanguage& language : Languages()) {
            TTableTranslator translator;
            QVERIFY(translator.Load(QLatin1String(language.Column)));
            for (const TEffectInfo& effect : Effects()) {
                QString name = translator.Lookup(QLatin1String(effect.Title));
                if (name.isEmpty())
                    name = QLatin1String(effect.Title);
                const QFont font = line->FittedFont(name);
                const QString where = QStringLiteral("%1: %2").arg(language.Column, name);
                QVERIFY2(QFontMetrics(font).horizontalAdvance(name) <= line->width(),
                         qPrintable(where));
                const bool english = qstrcmp(language.Column, "ENGLISH") == 0;
                QVERIFY2(QFontInfo(font).pixelSize() >= (english ? fullSize : 10),
                         qPrintable(where));
            }
        }
        TTableTranslator german;
        QVERIFY(german.Load(QStringLiteral("GERMAN")));
        QCoreApplication::installTranslator(&german);
        TGalleryPage germanPage;
        QCoreApplication::removeTranslator(&german);
        QCOMPARE(germanPage.ThumbnailName(PencilSketch2Effect.Id)->text(),
                 QStringLiteral("Bleistiftskizze 2"));
        QCOMPARE(germanPage.Thumbnail(PenAndInk1Effect.Id)->accessibleName(),
                 QStringLiteral("Feder und Tusche 1"));
    }

    // The arrows move as on a grid, Home and End to the ends; at an edge the focus stays.
    void theArrowKeysMoveAcrossTheGrid_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        const int pencil1 = int(PencilSketch1Effect.Id), pencil2 = int(PencilSketch2Effect.Id);
        const int penInk = int(PenAndInk1Effect.Id), painting1 = int(Painting1Effect.Id);
        const int painting2 = int(Painting2Effect.Id);
        QTest::newRow("right along the row") << pencil1 << int(Qt::Key_Right) << pencil2;
        QTest::newRow("right past the row's end") << pencil2 << int(Qt::Key_Right) << penInk;
        QTest::newRow("left to the row above") << penInk << int(Qt::Key_Left) << pencil2;
        QTest::newRow("down to the nearest of the row") << pencil2 << int(Qt::Key_Down) << penInk;
        QTest::newRow("down in the column") << penInk << int(Qt::Key_Down) << painting1;
        QTest::newRow("up in the column") << painting2 << int(Qt::Key_Up) << penInk;
        QTest::newRow("down below the block") << painting2 << int(Qt::Key_Down) << 6;
        QTest::newRow("down across a section") << 7 << int(Qt::Key_Down) << 9;
        QTest::newRow("up from the last") << 8 << int(Qt::Key_Up) << 7;
        QTest::newRow("left at the start") << pencil1 << int(Qt::Key_Left) << pencil1;
        QTest::newRow("up at the top") << pencil2 << int(Qt::Key_Up) << pencil2;
        QTest::newRow("down at the bottom") << 8 << int(Qt::Key_Down) << 8;
        QTest::newRow("right at the end") << 8 << int(Qt::Key_Right) << 8;
        QTest::newRow("home") << 9 << int(Qt::Key_Home) << pencil1;
        QTest::newRow("end") << penInk << int(Qt::Key_End) << 8;
    }
    void theArrowKeysMoveAcrossTheGrid() {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        const std::vector<TEffectInfo> catalogue = NineEffects();
        TGalleryPage page(catalogue);
        QVERIFY(ShowActive(page, QSize(290, 1300)));
        page.Thumbnail(EffectId(from))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(QApplication::focusWidget(), page.Thumbnail(EffectId(to)));
    }

    // Tab visits the thumbnails in reading order, though the catalogue made them in another.
    void tabVisitsTheThumbnailsInReadingOrder() {
        const std::vector<TEffectInfo> catalogue = NineEffects();
        TGalleryPage page(catalogue);
        QVERIFY(ShowActive(page, QSize(290, 1300)));
        const std::vector<int> order = {int(PencilSketch1Effect.Id),
                                        int(PencilSketch2Effect.Id),
                                        int(PenAndInk1Effect.Id),
                                        int(Painting1Effect.Id),
                                        int(Painting2Effect.Id),
                                        6,
                                        7,
                                        9,
                                        8};
        page.Thumbnail(EffectId(order.front()))->setFocus();
        for (std::size_t k = 1; k < order.size(); ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), page.Thumbnail(EffectId(order[k])));
        }
    }

    // Enter, Return and Space choose the focused effect, once, as a click does.
    void enterReturnAndSpaceChooseTheEffect_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("chosen");
        QTest::newRow("Enter") << int(Qt::Key_Enter) << 1;
        QTest::newRow("Return") << int(Qt::Key_Return) << 1;
        QTest::newRow("Space") << int(Qt::Key_Space) << 1;
        QTest::newRow("a letter") << int(Qt::Key_A) << 0;
    }
    void enterReturnAndSpaceChooseTheEffect() {
        QFETCH(int, key);
        QFETCH(int, chosen);
        TGalleryPage page;
        QVERIFY(ShowActive(page, QSize(290, 700)));
        page.Thumbnail(Painting1Effect.Id)->setFocus();
        QSignalSpy spy(&page, &TGalleryPage::EffectChosen);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(spy.size(), chosen);
        if (chosen)
            QCOMPARE(int(spy.front().front().value<EffectId>()), int(Painting1Effect.Id));
    }

    // Moving down past the visible part scrolls the thumbnail into sight with its name; giving
    // the focus to a thumbnail already in sight leaves the area where it was.
    void theFocusScrollsIntoSightOnlyWhenItMust() {
        const std::vector<TEffectInfo> catalogue = NineEffects();
        TGalleryPage page(catalogue);
        QVERIFY(ShowActive(page, QSize(290, 400)));
        TEdgeScrollArea* area = page.PresentedScrollBox1();
        QScrollBar* bar = area->verticalScrollBar();
        page.Thumbnail(Painting2Effect.Id)->setFocus();
        QCOMPARE(bar->value(), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), page.Thumbnail(EffectId(6)));
        const QRect shown(QPoint(0, bar->value()), area->viewport()->size());
        QVERIFY(shown.contains(page.Thumbnail(EffectId(6))->geometry()));
        QVERIFY(shown.contains(page.ThumbnailName(EffectId(6))->geometry()));
        const int scrolled = bar->value();
        page.FocusThumbnail(EffectId(7));
        QVERIFY(bar->value() > scrolled); // below: it scrolls
        const int further = bar->value();
        page.FocusThumbnail(EffectId(7));
        QCOMPARE(bar->value(), further);
        QCOMPARE(QApplication::focusWidget(), page.Thumbnail(EffectId(7)));
    }

    // With the five alone the gallery ends under the names of their last row.
    void onlyTheFiveMakeNoFurtherSections() {
        TGalleryPage page(Effects().first(5));
        QCOMPARE(page.findChild<QWidget*>("GalleryContent")->height(), 572);
        QCOMPARE(Bars(page).size(), std::size_t(3));
    }
};

PICTOMILL_WINDOW_TEST_MAIN(GalleryPageTest)
#include "gallery_page_test.moc"
