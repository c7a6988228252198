// SPDX-License-Identifier: Apache-2.0
#include "session/parameter_file.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>

#include "effects/effect_catalogue.h"

namespace pictomill {

namespace {

// Turns a TParameterSet into key = value text and back, and saves or loads that text as a file.
// Reading has two stages: ReadSettings checks the form of the lines and gathers them by key with
// their line numbers, then ParseParameterFile picks out each key and checks its value. Writer and
// reader share the key constants and ParameterKey, so a renamed key changes on both sides. Parsing
// errors carry no file name; LoadParameterFile adds it.
constexpr const char* FormatKey = "pictomill-parameters";
constexpr const char* EffectKey = "effect";
constexpr const char* BrushesKey = "brushes";
constexpr const char* BlankCanvasKey = "start-from-blank-canvas";
// Far more than any parameter file needs; a bigger file (a picture chosen by mistake) is not
// read whole.
constexpr qint64 LargestFileBytes = 64 * 1024;

// k counts from 0 but the keys from 1: 0 to 4 give parameter1 to parameter5.
QString ParameterKey(int k) {
    return QStringLiteral("parameter%1").arg(k + 1);
}

// The format key is left out on purpose: ReadSettings takes the first one before asking here, so a
// second one is refused as unknown. A new setting must be added here, or files holding it will not
// load.
bool IsKnownKey(const QString& key) {
    if (key == QLatin1String(EffectKey) || key == QLatin1String(BrushesKey) ||
        key == QLatin1String(BlankCanvasKey))
        return true;
    for (int k = 0; k < 5; ++k)
        if (key == ParameterKey(k))
            return true;
    return false;
}

// The shortest decimal that reads back as the same single-precision number.
QString SliderText(double value) {
    std::array<char, 32> text{};
    // Narrowing to float first keeps the text short: the double 25.100000381 is written as 25.1,
    // which from_chars reads back as the same float. Unlike locale-aware formatting, to_chars
    // writes a point as the decimal sign whatever the locale.
    const auto end = std::to_chars(text.data(), text.data() + text.size(), float(value)).ptr;
    return QString::fromLatin1(text.data(), end - text.data());
}

std::optional<float> SliderValue(const QString& text) {
    const QByteArray latin = text.toLatin1();
    float value = 0;
    const auto [end, error] = std::from_chars(latin.data(), latin.data() + latin.size(), value);
    // The number must use up the whole text, so "25.5x" and an empty value are refused. from_chars
    // also accepts "nan" and "inf"; the isfinite test is what stops a NaN, as both range
    // comparisons are false for it.
    if (error != std::errc() || end != latin.data() + latin.size() || !std::isfinite(value) ||
        value < 0 || value > 255)
        return std::nullopt;
    return value;
}

struct TSetting {
    QString Value;
    int Line;
};

QString NotAParameterFile() {
    return QStringLiteral("this is not a Pictomill parameter file");
}

// The settings after the format line, by key, checked for form, known keys and repeats.
std::map<QString, TSetting> ReadSettings(const QByteArray& text) {
    std::map<QString, TSetting> settings;
    bool formatRead = false;
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Counted from 1 with blank and comment lines included, so a message gives the line an
        // editor shows.
        const int lineNumber = int(i + 1);
        const QString line = QString::fromUtf8(lines[i]).trimmed(); // also drops a '\r'
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Only the first "=" splits the line; later ones stay in the value. Without any, equals is
        // -1 and both left and mid return the whole line, which is harmless because equals is
        // tested before key or value is used.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const QString key = line.left(equals).trimmed().toLower();
        const QString value = line.mid(equals + 1).trimmed();
        // Until the format line is found, any other setting means the file is something else, so
        // it gets that message rather than a complaint about one line.
        if (!formatRead) {
            if (equals < 0 || key != QLatin1String(FormatKey))
                throw ParameterFileError(QString(), NotAParameterFile());
            // Compared as text, so "01" or "1.0" is refused as well.
            if (value != QString::number(ParameterFileVersion))
                throw ParameterFileError(
                    QString(), QStringLiteral("it is in parameter file format \"%1\", and this "
                                              "Pictomill reads format %2 only")
                                   .arg(value)
                                   .arg(ParameterFileVersion));
            formatRead = true;
            continue;
        }
        if (equals < 0)
            throw ParameterFileError(
                QString(),
                QStringLiteral("line %1 is not a setting of the form key = value").arg(lineNumber));
        if (!IsKnownKey(key))
            throw ParameterFileError(
                QString(),
                QStringLiteral("line %1: unknown setting \"%2\"").arg(lineNumber).arg(key));
        if (settings.count(key))
            throw ParameterFileError(
                QString(),
                QStringLiteral("line %1: %2 is set a second time").arg(lineNumber).arg(key));
        settings[key] = {value, lineNumber};
    }
    // Reached by an empty file or one with nothing but blank lines and comments.
    if (!formatRead)
        throw ParameterFileError(QString(), NotAParameterFile());
    return settings;
}

QString BadValue(const TSetting& setting, const QString& key, const QString& expected) {
    // The three texts go in with a single arg call, so a "%1" typed in the file's value is not
    // taken for a place marker.
    return QStringLiteral("line %1: %2 must be %3, not \"%4\"")
        .arg(setting.Line)
        .arg(key, expected, setting.Value);
}

} // namespace

// The reason is also kept without the file name, so that a caller can raise the error again with
// the name put in front once.
ParameterFileError::ParameterFileError(const QString& file, const QString& reason)
    : std::runtime_error(
          (file.isEmpty() ? reason : file + QStringLiteral(": ") + reason).toStdString())
    , reason_(reason) {}

QByteArray FormatParameterFile(const TParameterSet& set) {
    const TEffectInfo* effect = FindEffect(set.Effect);
    QStringList lines = {
        QStringLiteral("# Pictomill parameter file"),
        QStringLiteral("%1 = %2").arg(QLatin1String(FormatKey)).arg(ParameterFileVersion),
        QStringLiteral("%1 = %2").arg(QLatin1String(EffectKey),
                                      QLatin1String(effect ? effect->Title : ""))};
    for (int k = 0; k < 5; ++k) {
        // The slider's label above its value, as the parameter page shows them.
        if (effect)
            lines << QStringLiteral("# %1").arg(QLatin1String(effect->ParamLabels[std::size_t(k)]));
        lines << QStringLiteral("%1 = %2").arg(ParameterKey(k),
                                               SliderText(set.Sliders[std::size_t(k)]));
    }
    lines << QStringLiteral("%1 = %2").arg(QLatin1String(BrushesKey),
                                           QLatin1String(BrushSetName(set.Brushes)))
          << QStringLiteral("%1 = %2").arg(QLatin1String(BlankCanvasKey),
                                           set.StartFromBlankCanvas ? QStringLiteral("yes")
                                                                    : QStringLiteral("no"));
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

TParameterSet ParseParameterFile(const QByteArray& text) {
    const std::map<QString, TSetting> settings = ReadSettings(text);
    // The pointers lead into the settings map, which stays unchanged until the function returns.
    auto find = [&settings](const QString& key) -> const TSetting* {
        const auto at = settings.find(key);
        return at == settings.end() ? nullptr : &at->second;
    };

    TParameterSet set;
    const TSetting* effect = find(QLatin1String(EffectKey));
    if (!effect)
        throw ParameterFileError(QString(), QStringLiteral("it names no effect"));
    // Turns the text back into an effect; the titles FormatParameterFile writes must be among
    // those it finds.
    const TEffectInfo* info = FindEffect(effect->Value);
    if (!info)
        throw ParameterFileError(
            QString(),
            QStringLiteral("line %1: unknown effect \"%2\"").arg(effect->Line).arg(effect->Value));
    set.Effect = info->Id;

    for (int k = 0; k < 5; ++k) {
        const QString key = ParameterKey(k);
        const TSetting* setting = find(key);
        if (!setting)
            throw ParameterFileError(QString(), QStringLiteral("it gives no %1").arg(key));
        const std::optional<float> value = SliderValue(setting->Value);
        if (!value)
            throw ParameterFileError(
                QString(), BadValue(*setting, key, QStringLiteral("a number from 0 to 255")));
        set.Sliders[std::size_t(k)] = *value;
    }

    // When the key is missing, the initialiser in TParameterSet stands; the same goes for the
    // blank canvas below.
    if (const TSetting* brushes = find(QLatin1String(BrushesKey))) {
        const std::optional<TBrushSet> brushSet = FindBrushSet(brushes->Value);
        if (!brushSet)
            throw ParameterFileError(
                QString(), BadValue(*brushes, QLatin1String(BrushesKey),
                                    QStringLiteral("oil-painting, watercolor, crosshatching, "
                                                   "oil-pastel or custom")));
        set.Brushes = *brushSet;
    }

    if (const TSetting* blank = find(QLatin1String(BlankCanvasKey))) {
        // Keys were lowered by ReadSettings but values were not, so "Yes" needs this to be
        // accepted.
        const QString value = blank->Value.toLower();
        if (value != QLatin1String("yes") && value != QLatin1String("no"))
            throw ParameterFileError(QString(), BadValue(*blank, QLatin1String(BlankCanvasKey),
                                                         QStringLiteral("yes or no")));
        set.StartFromBlankCanvas = value == QLatin1String("yes");
    }
    return set;
}

void SaveParameterFile(const TParameterSet& set, const QString& file) {
    const QByteArray text = FormatParameterFile(set);
    // QSaveFile writes to a temporary file and puts it in place of the target only on commit.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        throw ParameterFileError(file, out.errorString());
    // A short write skips the commit, and the temporary file is dropped when out is destroyed.
    if (out.write(text) != text.size() || !out.commit())
        throw ParameterFileError(file, out.errorString());
}

TParameterSet LoadParameterFile(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw ParameterFileError(file, in.errorString());
    // One byte over the limit is enough to tell: a file of 65536 bytes passes, while 65537 bytes
    // read means it is too big.
    const QByteArray text = in.read(LargestFileBytes + 1);
    // Tested before parsing, so a failing disk is reported as such and not as a malformed file.
    if (in.error() != QFileDevice::NoError)
        throw ParameterFileError(file, in.errorString());
    if (text.size() > LargestFileBytes)
        throw ParameterFileError(file, NotAParameterFile());
    try {
        return ParseParameterFile(text);
    } catch (const ParameterFileError& error) {
        // Uses Reason() and not what(), the bare problem without any file prefix.
        throw ParameterFileError(file, error.Reason());
    }
}

} // namespace pictomill
