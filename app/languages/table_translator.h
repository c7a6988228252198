// SPDX-License-Identifier: Apache-2.0
#pragma once
// TTableTranslator: serves the program's tr() texts in one language from the translation tables
// that ship with it (resources/translations.tsv and, beside it, resources/effect_translations.tsv
// for the effects of our own and resources/window_translations.tsv for the window's texts of our
// own: a key column, then the 25 languages, the header line naming them, UTF-8 and
// tab-separated; a last REVIEW column, where there is one, marks drafts, which are served like
// any other translation until a reviewer clears the mark). A text is looked up by its English
// wording, the ENGLISH column: exactly first, then with its menu mnemonics, surrounding blanks and
// letter case set aside, so "&File" finds "File" and the gallery title "Pencil Sketch 1" finds
// "Pencil sketch 1". A text the tables do not hold, or whose cell in the language is empty, stays
// English.
//
// It also answers the other way, from a shown text back to its English wording, so that a
// window built in one language can be put into another (see interface_language.h).

#include <QHash>
#include <QStringList>
#include <QTranslator>

namespace pictomill {

class TTableTranslator : public QTranslator {
    Q_OBJECT

public:
    static constexpr const char* MainTablePath = ":/pictomill/translations.tsv";
    static constexpr const char* EffectTablePath = ":/pictomill/effect_translations.tsv";
    static constexpr const char* WindowTablePath = ":/pictomill/window_translations.tsv";

    explicit TTableTranslator(QObject* parent = nullptr);

    // Reads the column headed `column` ("GERMAN", as the tables' header lines name it) of each
    // table in `tables` that exists. False, with nothing loaded, when none has that column.
    bool Load(const QString& column, const QStringList& tables = {QLatin1String(MainTablePath),
                                                                  QLatin1String(EffectTablePath),
                                                                  QLatin1String(WindowTablePath)});

    // The table's text for `english`; a null string when the tables hold none.
    QString Lookup(const QString& english) const;
    // The English wording whose translation `shown` is; a null string when none.
    QString EnglishFor(const QString& shown) const;

    // QTranslator
    QString translate(const char* context, const char* sourceText,
                      const char* disambiguation = nullptr, int n = -1) const override;
    bool isEmpty() const override { return exact_.isEmpty(); }
    // The column served: "GERMAN".
    const QString& Column() const { return column_; }

private:
    void LoadTable(const QString& path, const QString& column);

    QString column_;
    QHash<QString, QString> exact_; // English -> translation
    QHash<QString, QString> loose_; // English, mnemonics, blanks and case set aside -> translation
    QHash<QString, QString> reverse_; // translation, set aside likewise -> English
};

} // namespace pictomill
