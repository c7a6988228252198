// SPDX-License-Identifier: Apache-2.0
// The window in the languages of the translation table: chosen by the locale or by the user,
// remembered, and switched in an open window at once.

#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QTest>

#include "app/languages/interface_language.h"
#include "app/languages/language_menu.h"
#include "app/languages/table_translator.h"
#include "app/panel/gallery_page.h"
#include "app/panel/thumbnail.h"
#include "app/window/main_form.h"
#include "app/window/metadata_menu.h"
#include "effects/pencil_sketch1.h"
#include "support/window_fixtures.h"
#include "support/window_test_main.h"

using namespace pictomill;

namespace {

// Reads the captions as they stand at the moment of the call. After a language change it must be
// called again, since the list holds copies of the texts.
QStringList SectionCaptions(const TMainForm& form) {
    QStringList captions;
    // The gallery's labels are found by object name at whatever depth they sit. If the name
    // changed, the list would be empty and each test for a contained caption would fail.
    for (const QLabel* bar : Gallery(form)->findChildren<QLabel*>("SectionBar"))
        captions << bar->text();
    return captions;
}

// The label must exist under this object name, as the pointer is used unchecked. Its text belongs
// to the effect last chosen, so callers choose an effect first.
QString ParamLabel1(const TMainForm& form) {
    return form.findChild<QLabel*>("ParamLabel1")->text();
}

} // namespace

// Each test makes its own windows and language objects on the stack. What passes from one to
// another is the repository, shared on purpose, and the remembered language in the settings, which
// init() removes.
class InterfaceLanguageTest : public QObject {
    Q_OBJECT

private:
    TRepository* repository_ = nullptr;

    // Takes the remembered language out of the stored settings. A remembered choice wins over the
    // locale, so one left behind would make the tests that pass in a locale see the wrong
    // language.
    static void Forget() {
        QSettings(QStringLiteral("Pictomill"), QStringLiteral("Pictomill"))
            .remove(QLatin1String(TInterfaceLanguage::SettingKey));
    }

private slots:
    // One repository serves every window here. The windows are locals of the tests, so they are
    // gone before cleanupTestCase() deletes it.
    void initTestCase() { repository_ = new TRepository(); }
    void cleanupTestCase() { delete repository_; }
    // Runs before each test and before each data row, so no row sees a choice made by an earlier
    // one.
    void init() { Forget(); }

    // Menus, gallery titles and slider labels in the table's wording for the system's locale;
    // Arabic right to left.
    void theLocaleChoosesTheLanguage_data() {
        // The rows stream their values in the order of these columns, and the names must match
        // those in the QFETCH lines of the test.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("pencilSection");
        QTest::addColumn<QString>("paintingSection");
        QTest::addColumn<QString>("edgeThreshold");
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("German") << "de_DE"
                                << "Datei"
                                << "Bleistiftskizzen-Effekte"
                                << "Malerei-Effekte"
                                << "Kantenschwelle" << false;
        QTest::newRow("French") << "fr_FR"
                                << "Fichier"
                                << "Effets de croquis au crayon"
                                << "Effets de peinture"
                                << "Seuil des contours" << false;
        QTest::newRow("Japanese") << "ja_JP"
                                  << "ファイル"
                                  << "鉛筆スケッチ効果"
                                  << "絵画効果"
                                  << "エッジのしきい値" << false;
        // The one row that expects a mirrored window; the other three check that the layout stays
        // left to right.
        QTest::newRow("Arabic") << "ar_EG"
                                << "ملف"
                                << "تأثيرات الرسم بقلم الرصاص"
                                << "تأثيرات التلوين"
                                << "عتبة الحواف" << true;
    }
    void theLocaleChoosesTheLanguage() {
        QFETCH(QString, locale);
        QFETCH(QString, file);
        QFETCH(QString, pencilSection);
        QFETCH(QString, paintingSection);
        QFETCH(QString, edgeThreshold);
        QFETCH(bool, rightToLeft);
        // Made before the window, so the window is built with the language in place and is
        // destroyed before it. The braces matter: with round brackets this line would declare a
        // function.
        TInterfaceLanguage language{QLocale(locale)};
        TMainForm form(*repository_);
        QCOMPARE(FileMenu(form)->title(), file);
        QVERIFY(SectionCaptions(form).contains(pencilSection));
        QVERIFY(SectionCaptions(form).contains(paintingSection));
        // The slider labels take the chosen effect's wording, so an effect has to be chosen before
        // the label is read.
        form.EffectThumbnailClick(PencilSketch1Effect.Id);
        QCOMPARE(ParamLabel1(form), edgeThreshold);
        QCOMPARE(form.layoutDirection() == Qt::RightToLeft, rightToLeft);
    }

    // A text the table does not hold stays English; so does everything for a locale the table
    // has no column for.
    void whatTheTableLacksStaysEnglish() {
        {
            // The inner block ends the German language object and its window before the next
            // locale is tried.
            TInterfaceLanguage language{QLocale(QStringLiteral("de_DE"))};
            TMainForm form(*repository_);
            QVERIFY(SectionCaptions(form).contains(QStringLiteral("Pen & Ink effects")));
        }
        TInterfaceLanguage language{QLocale(QStringLiteral("ga_IE"))}; // Irish
        // A locale without a column of its own falls back to the code "en" instead of leaving the
        // current language unset.
        QCOMPARE(QLatin1String(language.Current().Code), QLatin1String("en"));
        TMainForm form(*repository_);
        QCOMPARE(FileMenu(form)->title(), QStringLiteral("&File"));
        QCOMPARE(form.layoutDirection(), Qt::LeftToRight);
    }

    // "Change language…" lists the 25 languages by their own names; choosing one retranslates
    // the open window at once, is remembered, and English brings the original texts back.
    void choosingALanguageRetranslatesTheOpenWindow() {
        // Made before any language object and kept to the end, so one and the same window goes
        // through every switch below.
        TMainForm form(*repository_);
        {
            TInterfaceLanguage language{QLocale(QStringLiteral("en_GB"))};
            // The form is the menu's parent and deletes it.
            auto* menu = new TLanguageMenu(language, &form);
            QCOMPARE(menu->title(), QStringLiteral("Change language…"));
            QCOMPARE(menu->actions().size(), 25);
            QVERIFY(menu->findChild<QAction*>("Language_en")->isChecked());
            QCOMPARE(menu->findChild<QAction*>("Language_ja")->text(), QStringLiteral("日本語"));
            form.EffectThumbnailClick(PencilSketch1Effect.Id);

            // trigger() does what a click on the entry does. The checks that follow do not wait,
            // so the whole window must be retranslated by the time it returns.
            menu->findChild<QAction*>("Language_ja")->trigger();
            QCOMPARE(FileMenu(form)->title(), QStringLiteral("ファイル"));
            QVERIFY(SectionCaptions(form).contains(QStringLiteral("鉛筆スケッチ効果")));
            QCOMPARE(ParamLabel1(form), QStringLiteral("エッジのしきい値"));
            QCOMPARE(Gallery(form)->Thumbnail(PencilSketch1Effect.Id)->toolTip(),
                     QStringLiteral("鉛筆スケッチ 1"));
            QCOMPARE(menu->title(), QStringLiteral("言語の変更…"));
            // The entry keeps its own name in any language, while the menu's title just above is
            // translated.
            QCOMPARE(menu->findChild<QAction*>("Language_ja")->text(), QStringLiteral("日本語"));

            menu->findChild<QAction*>("Language_ar")->trigger(); // one language to another
            QCOMPARE(FileMenu(form)->title(), QStringLiteral("ملف"));
            QCOMPARE(form.layoutDirection(), Qt::RightToLeft);
            // Back to Japanese, so that the last choice, not the Arabic one before it, is what the
            // next language object must find.
            menu->findChild<QAction*>("Language_ja")->trigger();
        }
        // Remembered over the locale.
        TInterfaceLanguage language{QLocale(QStringLiteral("fr_FR"))};
        // The locale asks for French, yet the stored choice wins.
        QCOMPARE(QLatin1String(language.Current().Code), QLatin1String("ja"));
        // FindLanguage gives a pointer, used here unchecked: the code must be one of the listed
        // languages.
        language.Choose(*FindLanguage(QStringLiteral("en")));
        // The mnemonic's "&" is back as well, so the title is the original text again.
        QCOMPARE(FileMenu(form)->title(), QStringLiteral("&File"));
        QCOMPARE(ParamLabel1(form), QStringLiteral("Edge threshold"));
        QCOMPARE(form.layoutDirection(), Qt::LeftToRight);
    }

    // The window's texts of our own wait for review in the table of drafts, filled in every
    // language, and every text of the photo details menu is among them.
    void theWindowsOwnTextsHaveEveryLanguage() {
        QFile file(QLatin1String(TTableTranslator::DraftTablePath));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Skipping empty parts drops the piece after a final line break, which would otherwise
        // count as a line with one field and fail below.
        const QStringList lines =
            QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // 26 columns: a leading one, then the 25 languages, English first among them.
        QCOMPARE(lines.first().split(QLatin1Char('\t')).size(), 26);
        QStringList english;
        // The first line holds the column headings and is left out.
        for (const QString& line : lines.mid(1)) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            // Checked before the loop, which reads up to fields[25]; a failed comparison leaves
            // the test, so a short line is never indexed past its end.
            QCOMPARE(fields.size(), 26);
            // Starts at 1, as the leading column may be empty. A field of blanks alone counts as
            // missing.
            for (int c = 1; c < 26; ++c)
                QVERIFY2(!fields[c].trimmed().isEmpty(), qPrintable(line));
            english << fields[1];
        }
        // No language object lives in this test, so the menu shows its English texts, the form in
        // which the table lists them.
        const TMetadataMenu menu;
        QVERIFY(english.contains(menu.title()));
        for (const QAction* action : menu.actions())
            QVERIFY2(english.contains(action->text()), qPrintable(action->text()));
    }

    // The look-up by English wording: mnemonics, case and the table's trailing blanks aside;
    // an unknown column loads nothing.
    void theTranslatorFindsTheEnglishWording_data() {
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        QTest::newRow("exact") << "Open a picture"
                               << "Bild öffnen";
        QTest::newRow("mnemonic") << "&Quit"
                                  << "Beenden";
        QTest::newRow("case") << "Pencil Sketch 1"
                              << "Bleistiftskizze 1";
        // Expects the translation just as the table holds it, with its trailing blank: blanks are
        // ignored in the search, not cut from the result.
        QTest::newRow("trailing blank in the table") << "Color blending"
                                                     << "Farbmischung ";
        QTest::newRow("the window's own table") << "Leave out the location"
                                                << "Ort weglassen";
        // An empty result stands for "no translation" and also skips the way back in the test.
        QTest::newRow("not in the table") << "Back" << QString();
    }
    void theTranslatorFindsTheEnglishWording() {
        QFETCH(QString, english);
        QFETCH(QString, german);
        TTableTranslator translator;
        // Load takes the heading of a column, not a locale's code.
        QVERIFY(translator.Load(QStringLiteral("GERMAN")));
        QCOMPARE(translator.Lookup(english), german);
        // The way back is checked through the German text, not against the English looked up:
        // "&Quit" gives "Beenden", and the English found for that may be written without the
        // mnemonic.
        if (!german.isEmpty())
            QCOMPARE(translator.Lookup(translator.EnglishFor(german)), german);
        TTableTranslator unknown;
        QVERIFY(!unknown.Load(QStringLiteral("KLINGON")));
        QVERIFY(unknown.isEmpty());
    }
};

// The test class is declared in a source file, so its moc output must be included after it.
PICTOMILL_WINDOW_TEST_MAIN(InterfaceLanguageTest)
#include "interface_language_test.moc"
