// SPDX-License-Identifier: Apache-2.0
#include "session/output_name.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace pictomill {

namespace {

// Checks a batch's name pattern and expands it into a file name. Both functions find fields with
// the one expression below, so what the check accepts is what the expansion replaces.
// OutputNamePatternProblem has to pass a pattern first, since OutputNameByPattern reports no
// errors.
const QRegularExpression& Field() {
    static const QRegularExpression field(QStringLiteral("\\{([^{}]*)\\}"));
    return field;
}

bool IsKnownField(const QString& name) {
    return name == QLatin1String("stem") || name == QLatin1String("effect") ||
           name == QLatin1String("ext");
}

} // namespace

std::optional<QString> OutputNamePatternProblem(const QString& pattern) {
    if (pattern.isEmpty())
        return QStringLiteral("the name pattern is empty");
    if (pattern.startsWith(QLatin1Char('/')))
        return QStringLiteral("the name pattern %1 is an absolute name; it is taken from the "
                              "output folder, or from each picture's folder")
            .arg(pattern);
    // "{}" matches too, with an empty name, and is refused here as unknown.
    for (const QRegularExpressionMatch& match : Field().globalMatch(pattern))
        if (!IsKnownField(match.captured(1)))
            return QStringLiteral("the name pattern has an unknown field {%1}; it knows {stem}, "
                                  "{effect} and {ext}")
                .arg(match.captured(1));
    // Whatever brace is left once the whole fields are gone is unpaired or nested: "{a{stem}}"
    // leaves "{a}" and is refused.
    QString rest = pattern;
    rest.remove(Field());
    if (rest.contains(QLatin1Char('{')) || rest.contains(QLatin1Char('}')))
        return QStringLiteral("the name pattern %1 has a brace that closes no field").arg(pattern);
    if (!pattern.contains(QLatin1String("{stem}")))
        return QStringLiteral("the name pattern %1 has no {stem}: every picture would get the "
                              "same name")
            .arg(pattern);
    if (pattern.endsWith(QLatin1Char('/')))
        return QStringLiteral("the name pattern %1 names a folder, not a file").arg(pattern);
    return std::nullopt;
}

QString OutputNameByPattern(const QString& pattern, const QString& input, const QString& effect,
                            TOutputFormat format) {
    const QString extension = OutputSuffix(format);
    QString name = pattern;
    if (!name.contains(QLatin1String("{ext}")))
        name += QLatin1String(".{ext}");
    // One pass over the fields, so that a stem holding "{ext}" is not read as a field.
    QString result;
    // End of the last field copied; the text between fields is taken over from here.
    qsizetype at = 0;
    for (const QRegularExpressionMatch& match : Field().globalMatch(name)) {
        result += name.mid(at, match.capturedStart() - at);
        const QString field = match.captured(1);
        // Any field other than stem and effect becomes the extension, which is right only for a
        // checked pattern. completeBaseName drops just the last suffix: "a.tar.gz" gives "a.tar".
        result += field == QLatin1String("stem")     ? QFileInfo(input).completeBaseName()
                  : field == QLatin1String("effect") ? effect
                                                     : extension;
        at = match.capturedEnd();
    }
    // The text after the last field.
    return result + name.mid(at);
}

} // namespace pictomill
