// SPDX-License-Identifier: Apache-2.0
#include "dialogs/languages_form.h"

#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextBlock>

namespace pictomill {

namespace {

// Holds one tab-separated table in two forms: as plain text in a memo, filled from a resource by
// the constructor, and as grid cells, filled when LoadLanguages splits the memo's lines at their
// tabs. LoadLanguages reads the memo and not the resource, so text changed in the memo beforehand
// reaches the grid.
QString TableText() {
    QFile file(QLatin1String(TLanguagesForm::TablePath));
    // A resource that cannot be opened gives an empty text; the memo then has one empty line,
    // which LoadLanguages counts as 0 languages.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    // The file ends its last line; the memo's lines are the table's rows, with none after it.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

} // namespace

TLanguagesForm::TLanguagesForm(QWidget* parent)
    : QWidget(parent) {
    setObjectName("LanguagesForm");
    setWindowTitle(QStringLiteral("Form2"));
    resize(1543, 693);

    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName("Memo1");
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setPlainText(TableText());

    grid_ = new QTableWidget(GridRows, GridColumns, this);
    grid_->setObjectName("StringGrid1");
    QStringList headers;
    for (int c = 1; c <= GridColumns; ++c)
        headers << QStringLiteral("StringColumn%1").arg(c);
    grid_->setHorizontalHeaderLabels(headers);
    grid_->setAlternatingRowColors(true);
    grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid_->horizontalHeader()->setSectionsMovable(true);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid_->setShowGrid(true);
    grid_->setTabKeyNavigation(true);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(memo_, 1);
    layout->addWidget(grid_, 3);
}

void TLanguagesForm::LoadLanguages() {
    int r = 0;
    for (QTextBlock line = memo_->document()->begin(); line.isValid() && r < GridRows;
         line = line.next(), ++r) {
        const QStringList fields = line.text().split(QLatin1Char('\t'));
        // A line with 25 tabs splits into 26 fields, so the caption becomes 25.
        if (r == 0)
            setWindowTitle(QString::number(fields.size() - 1));
        // The grid owns its items and deletes one that is replaced, so calling this again is
        // possible, but cells past the end of a shorter line keep their old items.
        for (int c = 0; c < fields.size() && c < GridColumns; ++c)
            grid_->setItem(r, c, new QTableWidgetItem(fields[c]));
    }
}

} // namespace pictomill
