// SPDX-License-Identifier: Apache-2.0
// What the documents around the program say of its effects, of the renderer's exit statuses and
// of the resolution stamp, written from the program's own tables, so the manual pages, the
// package description and the AppStream metadata cannot fall behind them:
//   pictomill_catalogue_text cmake          set() commands, one a fragment, that the build's
//                                           templates take (fill_template.cmake)
//   pictomill_catalogue_text effects        SHORT-NAME<tab>TITLE<tab>SUMMARY, one an effect
//   pictomill_catalogue_text exit-statuses  STATUS<tab>MEANING, one a status
// The two lists are for the tests that hold the built documents and --help to the tables.

#include <QString>
#include <QStringList>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <vector>

#include "cli/exit_status.h"
#include "effects/effect_catalogue.h"
#include "session/picture_formats.h"

namespace pictomill {
namespace {

struct TExitStatusMeaning {
    int Status;
    const char* Meaning; // a sentence; INPUT and OUTPUT are the arguments' names
};

// The renderer ends a run that a signal stopped as a shell reports a program that signal ended:
// 128 and the signal's number (cli/interrupt_watch.h).
constexpr int ExitHungUp = 128 + SIGHUP;
constexpr int ExitTerminated = 128 + SIGTERM;

// Every status the renderer exits with, in the order of their numbers: the numbers are the
// renderer's own (cli/exit_status.h), the words the manual page's.
const std::vector<TExitStatusMeaning>& ExitStatusMeanings() {
    static const std::vector<TExitStatusMeaning> meanings = {
        {ExitWritten, "The picture was written, or every picture of a batch was written or "
                      "skipped (or the usage was printed for --help)."},
        {ExitFailed, "The input could not be read, the output could not be written, or the "
                     "rendering failed (in a batch: for any picture); the message names the file "
                     "and the reason."},
        {ExitUsage, "A mistake in the command: an unknown option, a value out of range, an option "
                    "the effect does not take, an OUTPUT whose extension no format is written by, "
                    "OUTPUT - on a terminal, or an OUTPUT that is INPUT itself (it is left as it "
                    "was). The message is one line, followed by a pointer to --help."},
        {ExitHungUp, "The terminal went away (SIGHUP); as for Ctrl-C."},
        {ExitInterrupted, "The rendering was stopped with Ctrl-C (SIGINT); nothing was written (in "
                          "a batch, the pictures already finished are kept and nothing half-made "
                          "is left)."},
        {ExitTerminated, "The renderer was asked to end (SIGTERM), by kill or a process manager; "
                         "as for Ctrl-C."},
    };
    return meanings;
}

QString Text(const char* text) {
    return QString::fromUtf8(text); // null gives an empty text
}

// Text as roff reads it: a backslash is \e, an option's dashes are minus signs (\-\-help; the
// hyphens inside words stay hyphens), and a line never starts with a control character; INPUT
// and OUTPUT in italics, as the pages write arguments.
QString Roff(QString text) {
    text.replace(QLatin1Char('\\'), QStringLiteral("\\e"));
    text.replace(QStringLiteral("--"), QStringLiteral("\\-\\-"));
    for (const char* argument : {"INPUT", "OUTPUT"})
        text.replace(QLatin1String(argument), QStringLiteral("\\fI%1\\fP").arg(Text(argument)));
    if (text.startsWith(QLatin1Char('.')) || text.startsWith(QLatin1Char('\'')))
        text.prepend(QStringLiteral("\\&"));
    return text;
}

QString Xml(QString text) {
    text.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    text.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    text.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return text;
}

// "Pencil Sketch 1: shading from ...".
QString TitledSummary(const TEffectInfo& effect) {
    return QStringLiteral("%1: %2").arg(Text(effect.Title), Text(effect.Summary));
}

// "eight", for "eight effects".
QString CountWord(std::size_t count) {
    static const char* const words[] = {"no",    "one",   "two",  "three", "four",   "five",  "six",
                                        "seven", "eight", "nine", "ten",   "eleven", "twelve"};
    return count < std::size(words) ? Text(words[count]) : QString::number(count);
}

// "a, b and c".
QString Listed(const QStringList& items, const QString& last) {
    if (items.size() < 2)
        return items.join(QString());
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + last + items.last();
}

// The renderer's page: the --effect option's names, each with its title and summary.
QString RenderEffectList() {
    QStringList lines;
    for (const TEffectInfo& effect : Effects())
        lines << QStringLiteral(".TP") << QStringLiteral(".B ") + Roff(Text(effect.ShortName))
              << Roff(QStringLiteral("\"%1\": %2.").arg(Text(effect.Title), Text(effect.Summary)));
    return lines.join(QLatin1Char('\n'));
}

// A slider's default as the window shows it: whole numbers without a fraction.
QString SliderValue(double value) {
    return value == std::floor(value) ? QString::number(value, 'f', 0) : QString::number(value);
}

// The renderer's page: each effect's five sliders in the window's order with their defaults.
QString RenderSliderList() {
    QStringList lines;
    for (const TEffectInfo& effect : Effects()) {
        QStringList used;
        int unused = 0;
        for (std::size_t k = 0; k < effect.ParamLabels.size(); ++k) {
            const QString label = Text(effect.ParamLabels[k]);
            if (effect.ParamLabels[k] == nullptr || label == QLatin1String("N/A"))
                ++unused;
            else
                used << QStringLiteral("%1 (%2)").arg(label, SliderValue(effect.Defaults[k]));
        }
        QString text = used.join(QStringLiteral(", "));
        if (unused > 0)
            text += QStringLiteral("; the other %1 not used")
                        .arg(unused == 1 ? QStringLiteral("one is")
                                         : CountWord(std::size_t(unused)) + QStringLiteral(" are"));
        lines << QStringLiteral(".TP") << QStringLiteral(".B ") + Roff(Text(effect.ShortName))
              << Roff(text);
    }
    return lines.join(QLatin1Char('\n'));
}

QString RenderExitStatuses() {
    QStringList lines;
    for (const TExitStatusMeaning& meaning : ExitStatusMeanings())
        lines << QStringLiteral(".TP") << QStringLiteral(".B %1").arg(meaning.Status)
              << Roff(Text(meaning.Meaning));
    return lines.join(QLatin1Char('\n'));
}

// The window's page: the gallery's effects by title, each summary a sentence of its own.
QString WindowEffectList() {
    QStringList lines;
    for (const TEffectInfo& effect : Effects()) {
        QString sentence = Text(effect.Summary) + QLatin1Char('.');
        sentence[0] = sentence[0].toUpper();
        lines << QStringLiteral(".TP") << QStringLiteral(".B ") + Roff(Text(effect.Title))
              << Roff(sentence);
    }
    return lines.join(QLatin1Char('\n'));
}

QString AppStreamEffectList() {
    QStringList lines;
    for (const TEffectInfo& effect : Effects())
        lines << QStringLiteral("      <li>%1</li>").arg(Xml(TitledSummary(effect)));
    return lines.join(QLatin1Char('\n'));
}

// "JPEG, PNG, WebP or TIFF": the formats a drawing is saved in.
QString SavedFormats() {
    QStringList titles;
    for (TOutputFormat format : OutputFormats())
        titles << FormatOf(format).Title;
    return Listed(titles, QStringLiteral(" or "));
}

// "JPEG, PNG and TIFF files are stamped with 300 dots per inch; WebP has no field for it.": the
// stamp as the format table gives it, for the offered formats.
QString StampSentence() {
    QStringList stamped;
    QStringList unstamped;
    for (TOutputFormat format : OutputFormats())
        (FormatOf(format).ResolutionStamp ? stamped : unstamped) << FormatOf(format).Title;
    QString sentence = QStringLiteral("%1 files are stamped with 300 dots per inch")
                           .arg(Listed(stamped, QStringLiteral(" and ")));
    if (!unstamped.isEmpty())
        sentence +=
            QStringLiteral("; %1 %2 no field for it")
                .arg(Listed(unstamped, QStringLiteral(" and ")),
                     unstamped.size() == 1 ? QStringLiteral("has") : QStringLiteral("have"));
    return sentence + QLatin1Char('.');
}

// Words wrapped into lines of at most `width` columns; the first line begins with `first`, the
// others with `rest`.
QStringList Wrapped(const QString& text, int width, const QString& first, const QString& rest) {
    QStringList lines;
    QString line = first;
    bool lineEmpty = true;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!lineEmpty && line.size() + 1 + word.size() > width) {
            lines << line;
            line = rest;
            lineEmpty = true;
        }
        line += (lineEmpty ? QString() : QStringLiteral(" ")) + word;
        lineEmpty = false;
    }
    return lines << line;
}

// The Debian package's long description: a paragraph, the effects as a list, and a closing
// line. Debian shows lines begun with two spaces as they are; CPack adds one space to every line
// but takes the indent off the last, which therefore is no list item.
QString PackageDescription() {
    const QString opening =
        QStringLiteral("Pictomill turns a photograph into a pencil sketch, a pen-and-ink drawing "
                       "or a painting, with %1 effects whose sliders are previewed live, an edit "
                       "history, cropping and resizing:")
            .arg(CountWord(Effects().size()));
    QStringList lines = Wrapped(opening, 79, QString(), QString());
    for (const TEffectInfo& effect : Effects())
        lines << Wrapped(TitledSummary(effect), 79, QStringLiteral(" * "), QStringLiteral("   "));
    lines << QStringLiteral("The pictomill-render command runs the same effects from a terminal.");
    return lines.join(QLatin1Char('\n'));
}

// A CMake bracket argument holding `text` as it is.
QString Bracketed(const QString& text) {
    QString equals = QStringLiteral("=");
    while (text.contains(QStringLiteral("]%1]").arg(equals)))
        equals += QLatin1Char('=');
    return QStringLiteral("[%1[\n%2]%1]").arg(equals, text);
}

void PrintCMake() {
    const std::pair<const char*, QString> fragments[] = {
        {"PICTOMILL_EFFECT_COUNT", CountWord(Effects().size())},
        {"PICTOMILL_RENDER_EFFECT_LIST", RenderEffectList()},
        {"PICTOMILL_RENDER_SLIDER_LIST", RenderSliderList()},
        {"PICTOMILL_RENDER_EXIT_STATUSES", RenderExitStatuses()},
        {"PICTOMILL_WINDOW_EFFECT_LIST", WindowEffectList()},
        {"PICTOMILL_APPSTREAM_EFFECT_LIST", AppStreamEffectList()},
        {"PICTOMILL_SAVED_FORMATS", SavedFormats()},
        {"PICTOMILL_STAMP_SENTENCE", StampSentence()},
        {"PICTOMILL_STAMP_SENTENCE_ROFF", Roff(StampSentence())},
        {"PICTOMILL_PACKAGE_DESCRIPTION", PackageDescription()},
    };
    std::printf("# Written by pictomill_catalogue_text from the program's tables.\n");
    for (const auto& [name, text] : fragments)
        std::printf("set(%s %s)\n", name, qPrintable(Bracketed(text)));
}

void PrintEffects() {
    for (const TEffectInfo& effect : Effects())
        std::printf("%s\t%s\t%s\n", effect.ShortName, effect.Title,
                    effect.Summary ? effect.Summary : "");
}

void PrintExitStatuses() {
    for (const TExitStatusMeaning& meaning : ExitStatusMeanings())
        std::printf("%d\t%s\n", meaning.Status, meaning.Meaning);
}

} // namespace
} // namespace pictomill

int main(int argc, char** argv) {
    const QString what = argc == 2 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (what == QLatin1String("cmake"))
        pictomill::PrintCMake();
    else if (what == QLatin1String("effects"))
        pictomill::PrintEffects();
    else if (what == QLatin1String("exit-statuses"))
        pictomill::PrintExitStatuses();
    else {
        std::fprintf(stderr, "usage: pictomill_catalogue_text cmake|effects|exit-statuses\n");
        return 2;
    }
    return 0;
}
