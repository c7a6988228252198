// SPDX-License-Identifier: Apache-2.0
#pragma once
// TLanguagesForm: the hidden holder of the translation table. The table (a key column, then one
// column for each of 25 languages; UTF-8, tab-separated, one row a line) ships as a resource
// and sits in Memo1 from the start; LoadLanguages copies it into the grid StringGrid1 once the
// splash window goes. Nothing reads the grid, and the window is never shown.

#include <QWidget>

class QPlainTextEdit;
class QTableWidget;

namespace pictomill {

class TLanguagesForm : public QWidget {
    Q_OBJECT

public:
    explicit TLanguagesForm(QWidget* parent = nullptr);

    static constexpr int GridRows = 255;
    static constexpr int GridColumns = 30;
    static constexpr const char* TablePath = ":/pictomill/translations.tsv";

    QPlainTextEdit* Memo1() const { return memo_; }
    QTableWidget* StringGrid1() const { return grid_; }

    // Fills the grid from the memo: field c of line r goes to column c, row r (two tabs in a row
    // make an empty field; what does not fit the grid is left out). The window's caption becomes
    // the number of languages, the header line's fields less the key's.
    void LoadLanguages();

private:
    QPlainTextEdit* memo_;
    QTableWidget* grid_;
};

} // namespace pictomill
