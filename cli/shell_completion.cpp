// SPDX-License-Identifier: Apache-2.0
#include "cli/shell_completion.h"

#include <QStringList>

#include "cli/option_table.h"
#include "effects/effect_catalogue.h"
#include "effects/media/brush_sets.h"
#include "session/picture_formats.h"

namespace pictomill {

namespace {

using enum TOptionValue;

// The short names --effect takes, with the surface drawing.
QStringList EffectNames() {
    QStringList names;
    for (const TEffectInfo& info : Effects())
        names << QLatin1String(info.ShortName);
    // The surface drawing is a switch of TRenderOptions, not an entry of the catalogue, so its
    // word is added by hand.
    return names << QStringLiteral("surface");
}

// The sets are written out one by one, so a set added to TBrushSet is offered in neither shell
// until it is listed here too.
QStringList BrushNames() {
    QStringList names;
    for (TBrushSet set : {TBrushSet::OilPainting, TBrushSet::Watercolor, TBrushSet::Crosshatching,
                          TBrushSet::OilPastel})
        names << QLatin1String(BrushSetName(set));
    return names;
}

// The words an option's value is chosen from, when it is one of a few.
QStringList Choices(TOptionValue value) {
    switch (value) {
    case Effect:
        return EffectNames();
    case Brushes:
        return BrushNames();
    case Format:
        return WritableExtensions();
    case Report:
        return {QStringLiteral("json")};
    case Completion:
        return {QStringLiteral("bash"), QStringLiteral("zsh")};
    default:
        return {};
    }
}

// The option's names as a bash case pattern: "--effect|-e".
QString BashNames(const TOptionSpec& option) {
    QString names = QLatin1String(option.Long);
    // Short is 0 for an option without a short name; the pattern is then the long name alone.
    if (option.Short != 0)
        names += QStringLiteral("|-") + QLatin1Char(option.Short);
    return names;
}

// What bash offers for an option's value.
QString BashValue(TOptionValue value) {
    switch (value) {
    case File:
    case PictureFiles:
        return QStringLiteral("COMPREPLY=($(compgen -f -- \"$cur\"))");
    case ParameterFile:
        // -X '!*.pmx' drops every name that does not end in .pmx, other folders included, so a
        // second compgen puts the folders back and the user can walk down into one.
        return QStringLiteral(
            "COMPREPLY=($(compgen -f -X '!*.pmx' -- \"$cur\") $(compgen -d -- \"$cur\"))");
    case Folder:
        return QStringLiteral("COMPREPLY=($(compgen -d -- \"$cur\"))");
    case Number:
    case Pattern:
        return QStringLiteral("COMPREPLY=()");
    // compgen -W splits its list at blanks, so no choice may contain one.
    default:
        return QStringLiteral("COMPREPLY=($(compgen -W \"%1\" -- \"$cur\"))")
            .arg(Choices(value).join(QLatin1Char(' ')));
    }
}

// One walk over the table fills both parts of the script: the long names, offered for a word that
// starts with '-', and a case branch for each option that takes a value. An option without a value
// gets no branch, so the word after it completes as a file or as another option.
QString BashScript() {
    QStringList longNames;
    QString cases;
    for (const TOptionSpec& option : RenderOptionTable()) {
        longNames << QLatin1String(option.Long);
        if (option.Value != None)
            cases += QStringLiteral("        %1)\n            %2\n            return ;;\n")
                         .arg(BashNames(option), BashValue(option.Value));
    }
    // With "--effect=pen" split into --effect, = and pen, the word before pen is '=', so the
    // option stands two back. Right after the '=' cur is emptied, and all choices are offered.
    // When the word comes unsplit, option is cut from cur first, while cur is still whole.
    // QString::arg leaves "%%" alone, so bash reads it as written.
    return QStringLiteral(
               "# bash completion for pictomill-render\n"
               "# Written by pictomill-render --completion bash.\n"
               "_pictomill_render()\n"
               "{\n"
               "    local cur=${COMP_WORDS[COMP_CWORD]} option=${COMP_WORDS[COMP_CWORD-1]}\n"
               "    # --option=value: bash splits the word at '='.\n"
               "    if [[ $cur == = ]]; then\n"
               "        cur=\n"
               "    elif [[ $option == = ]]; then\n"
               "        option=${COMP_WORDS[COMP_CWORD-2]}\n"
               "    else\n"
               "        [[ $cur == --*=* ]] && option=${cur%%=*} cur=${cur#*=}\n"
               "    fi\n"
               "    case $option in\n"
               "%1"
               "    esac\n"
               "    if [[ $cur == -* ]]; then\n"
               "        COMPREPLY=($(compgen -W \"%2\" -- \"$cur\"))\n"
               "        return\n"
               "    fi\n"
               "    COMPREPLY=($(compgen -f -- \"$cur\"))\n"
               "}\n"
               "complete -o filenames -F _pictomill_render pictomill-render\n")
        .arg(cases, longNames.join(QLatin1Char(' ')));
}

// Text inside a single-quoted _arguments spec: brackets and colons are its syntax.
QString ZshQuoted(const QString& text) {
    QString quoted = text;
    // Nothing can be escaped between single quotes, so a quote closes the string, adds an escaped
    // quote and opens it again: don't becomes don'\''t.
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    quoted.replace(QLatin1Char(':'), QLatin1String("\\:"));
    quoted.replace(QLatin1Char('['), QLatin1String("\\["));
    quoted.replace(QLatin1Char(']'), QLatin1String("\\]"));
    return quoted;
}

// The action that completes an option's value.
QString ZshValue(TOptionValue value) {
    switch (value) {
    case File:
        return QStringLiteral(":file:_files");
    case PictureFiles:
        return QStringLiteral(":picture:_files");
    case ParameterFile:
        return QStringLiteral(":parameter file:_files -g \"*.pmx\"");
    case Folder:
        return QStringLiteral(":folder:_directories");
    case Number:
        // A lone blank as the action makes zsh show the message and complete nothing.
        return QStringLiteral(":number: ");
    case Pattern:
        return QStringLiteral(":pattern such as {stem}-sketch: ");
    // The double parentheses hold pairs of word and description, so zsh shows the title beside
    // each name. The backslash keeps the pair's colon from ending the message or action part of
    // the spec.
    case Effect: {
        QStringList described;
        for (const TEffectInfo& info : Effects())
            described << QStringLiteral("%1\\:\"%2\"")
                             .arg(QLatin1String(info.ShortName), QLatin1String(info.Title));
        described << QStringLiteral("surface\\:\"the grey surface drawing\"");
        return QStringLiteral(":effect:((%1))").arg(described.join(QLatin1Char(' ')));
    }
    default:
        return QStringLiteral(":value:(%1)").arg(Choices(value).join(QLatin1Char(' ')));
    }
}

QString ZshSpec(const TOptionSpec& option) {
    const bool takesValue = option.Value != None;
    const QString summary = QStringLiteral("[%1]").arg(ZshQuoted(QLatin1String(option.Summary)));
    // ZshValue is not asked about None: its default branch would give a plain switch an empty list
    // of values.
    const QString value = takesValue ? ZshValue(option.Value) : QString();
    // Repeatable ones may come again; the others are offered once.
    const QString name =
        QLatin1String(option.Long) + (takesValue ? QStringLiteral("=") : QString());
    if (option.Short == 0)
        return QStringLiteral("    '%1%2%3'").arg(name, summary, value);
    // '+' after a short name, like '=' after a long one, lets the value be joined to the name or
    // follow as the next argument.
    const QString shortName = QStringLiteral("-") + QLatin1Char(option.Short) +
                              (takesValue ? QStringLiteral("+") : QString());
    // The braces stand outside the quotes, so zsh expands this into two specs with the same
    // summary and value, one for each name. The list in parentheses takes both names off the offer
    // once either is given. For --effect and -e it starts '(--effect -e)'{-e+,--effect=}.
    return QStringLiteral("    '(%1 -%2)'{%3,%4}'%5%6'")
        .arg(QLatin1String(option.Long), QString(QLatin1Char(option.Short)), shortName, name,
             summary, value);
}

QString ZshScript() {
    QStringList specs;
    for (const TOptionSpec& option : RenderOptionTable())
        specs << ZshSpec(option);
    // The '*' spec covers the arguments that are not options, however many there are, as a batch
    // takes any number of inputs.
    specs << QStringLiteral("    '*:picture:_files'");
    // With -S zsh offers no options after "--", where the parser takes only files.
    return QStringLiteral("#compdef pictomill-render\n"
                          "# zsh completion for pictomill-render\n"
                          "# Written by pictomill-render --completion zsh.\n"
                          "_arguments -S \\\n%1\n")
        .arg(specs.join(QStringLiteral(" \\\n")));
}

} // namespace

std::optional<QString> CompletionScript(const QString& shell) {
    // Names are matched exactly, so "Bash" gives nullopt like an unknown shell.
    if (shell == QLatin1String("bash"))
        return BashScript();
    if (shell == QLatin1String("zsh"))
        return ZshScript();
    return std::nullopt;
}

} // namespace pictomill
