// SPDX-License-Identifier: Apache-2.0
#include "app/languages/table_translator.h"

#include <QFile>

namespace pictomill {

namespace {

// A menu's "&File" and a label's "File " both read "file".
QString Loose(const QString& text) {
    QString plain;
    plain.reserve(text.size());
    for (qsizetype k = 0; k < text.size(); ++k) {
        // A lone "&" at the very end has no character after it and is kept as it stands.
        if (text[k] == QLatin1Char('&') && k + 1 < text.size()) {
            ++k; // "&&" is one ampersand; "&x" is x with a mnemonic
            plain += text[k];
            continue;
        }
        plain += text[k];
    }
    // "&Save image as... " comes out as "save image as...".
    return plain.trimmed().toCaseFolded();
}

} // namespace

TTableTranslator::TTableTranslator(QObject* parent)
    : QTranslator(parent) {}

bool TTableTranslator::Load(const QString& column, const QStringList& tables) {
    column_ = column;
    exact_.clear();
    loose_.clear();
    reverse_.clear();
    // The order matters: insert replaces an equal key, so a later table overrides an earlier one.
    for (const QString& path : tables)
        LoadTable(path, column);
    return !exact_.isEmpty();
}

void TTableTranslator::LoadTable(const QString& path, const QString& column) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return; // the tables beside the main one are optional
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (lines.isEmpty())
        return;
    // Trimming also removes the carriage return of a CRLF file, which would otherwise cling to the
    // last column's name and keep it from being found.
    const QStringList header = lines.first().trimmed().split(QLatin1Char('\t'));
    const qsizetype english = header.indexOf(QLatin1String("ENGLISH"));
    const qsizetype wanted = header.indexOf(column);
    if (english < 0 || wanted < 0)
        return;
    for (qsizetype r = 1; r < lines.size(); ++r) {
        // Only the carriage return is cut here. Trimming would also remove tabs around empty cells
        // at the line's start and shift the columns.
        QString line = lines[r];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QStringList fields = line.split(QLatin1Char('\t'));
        // The key column's numbers mark the texts; the credit rows above them are no texts.
        bool isText = false;
        fields.first().toInt(&isText);
        if (!isText || fields.size() <= std::max(english, wanted))
            continue;
        const QString& source = fields[english];
        const QString& translation = fields[wanted];
        if (source.trimmed().isEmpty() || translation.trimmed().isEmpty())
            continue;
        exact_.insert(source, translation);
        loose_.insert(Loose(source), translation);
        // If several translations share a loose form, the last one read decides the English
        // wording.
        reverse_.insert(Loose(translation), source);
    }
}

// The exact wording goes first, so texts that differ only in case or mnemonic can keep
// translations of their own.
QString TTableTranslator::Lookup(const QString& english) const {
    if (const auto found = exact_.constFind(english); found != exact_.cend())
        return *found;
    return loose_.value(Loose(english));
}

QString TTableTranslator::EnglishFor(const QString& shown) const {
    return reverse_.value(Loose(shown));
}

// The context is ignored, so the same English wording reads the same throughout the program. A
// null result makes Qt ask the next installed translator and finally use the source text.
QString TTableTranslator::translate(const char*, const char* sourceText, const char*, int) const {
    return sourceText ? Lookup(QString::fromUtf8(sourceText)) : QString();
}

} // namespace pictomill
