// SPDX-License-Identifier: Apache-2.0
// The translation table as shipped, and its load into the hidden holder's grid.

#include <QFile>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>

#include "dialogs/languages_form.h"
#include "support/window_test_main.h"

using namespace pictomill;

namespace {

QList<QStringList> TableRows() {
    QFile file(QLatin1String(TLanguagesForm::TablePath));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    QList<QStringList> rows;
    for (const QString& line : text.split(QLatin1Char('\n')))
        rows << line.split(QLatin1Char('\t'));
    return rows;
}

} // namespace

class LanguagesFormTest : public QObject {
    Q_OBJECT

private slots:
    // 148 lines: the header, the two credit rows and the texts keyed 0 to 144 in order; every
    // language has every text but the last, which holds seven.
    void theTableHasEveryTextInEveryLanguage() {
        const QList<QStringList> rows = TableRows();
        QCOMPARE(rows.size(), 148);
        QCOMPARE(rows[0].size(), 26);
        QCOMPARE(rows[0].mid(0, 3), (QStringList{"LINES", "ENGLISH", "DANISH"}));
        QCOMPARE(rows[0].last(), QStringLiteral("TURKISH"));
        QCOMPARE(rows[1].first(), QStringLiteral("Translator"));
        QCOMPARE(rows[2].first(), QStringLiteral("e-mail"));
        for (int r = 1; r < 147; ++r) {
            QCOMPARE(rows[r].size(), 26);
            for (int c = 1; c < 26; ++c)
                QVERIFY2(!rows[r][c].trimmed().isEmpty(),
                         qPrintable(QStringLiteral("row %1, column %2 is empty").arg(r).arg(c)));
            if (r >= 3)
                QCOMPARE(rows[r].first(), QString::number(r - 3));
        }
        QCOMPARE(rows[147].size(), 8);
        QCOMPARE(rows[147].first(), QStringLiteral("144"));
    }

    // English as the program writes it: trailing blanks and typographic characters kept.
    void englishTextsStandAsWritten_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("english");
        QTest::newRow("ellipsis") << 2 << QStringLiteral("Save the drawing as\u2026");
        QTest::newRow("en dash") << 30 << QStringLiteral("zoom \u2013");
        QTest::newRow("trailing blank") << 49 << QStringLiteral("Color blending ");
        QTest::newRow("file filter")
            << 114 << QStringLiteral("Pictomill parameter files (*.pmx)|*.pmx");
        QTest::newRow("last") << 144 << QStringLiteral("Top middle");
    }
    void englishTextsStandAsWritten() {
        QFETCH(int, key);
        QFETCH(QString, english);
        QCOMPARE(TableRows()[key + 3][1], english);
    }

    // Each language has its own wording: only a text that is the same in every language (the
    // product's address) may match English.
    void noLanguageCopiesEnglish() {
        const QList<QStringList> rows = TableRows();
        for (int c = 2; c < 26; ++c) {
            int same = 0;
            for (int r = 3; r < 147; ++r)
                same += rows[r][c] == rows[r][1];
            QVERIFY2(
                same <= 2,
                qPrintable(QStringLiteral("%1 has %2 texts in English").arg(rows[0][c]).arg(same)));
        }
    }

    void loadLanguagesFillsTheGrid() {
        TLanguagesForm form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Form2"));
        QTableWidget* grid = form.StringGrid1();
        QCOMPARE(grid->rowCount(), 255);
        QCOMPARE(grid->columnCount(), 30);
        form.LoadLanguages();
        QCOMPARE(form.windowTitle(), QStringLiteral("25"));
        // The table's cells are (column, row); the grid's items (row, column).
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("LINES"));
        QCOMPARE(grid->item(3, 1)->text(), QStringLiteral("File"));
        QCOMPARE(grid->item(147, 0)->text(), QStringLiteral("144"));
        int filled = 0;
        for (int c = 0; c < grid->columnCount(); ++c)
            filled += grid->item(147, c) != nullptr;
        QCOMPARE(filled, 8);
        QCOMPARE(grid->item(146, 25)->text(), TableRows()[146][25]);
        QVERIFY(!grid->item(148, 0));
        QVERIFY(!form.isVisible());
    }
};

PICTOMILL_WINDOW_TEST_MAIN(LanguagesFormTest)

#include "languages_form_test.moc"
