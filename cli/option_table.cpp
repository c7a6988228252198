// SPDX-License-Identifier: Apache-2.0
#include "cli/option_table.h"

namespace pictomill {

namespace {

using enum TOptionValue;

// Holds the command-line options as one constant table and looks names up in it. RenderOptionTable
// hands out a view of the whole table, while FindRenderOption walks it from the top and returns a
// pointer to the matching row. Both refer to the same static data, so nothing is copied and a
// caller frees nothing. A row's value kind tells the parser whether the option takes a value at
// all.
constexpr TOptionSpec Table[] = {
    {"--params", 0, ParameterFile, "take the settings of a parameter file"},
    {"--effect", 'e', Effect, "the effect to run"},
    {"--p1", 0, Number, "the first slider, 0..255 or a percentage"},
    {"--p2", 0, Number, "the second slider"},
    {"--p3", 0, Number, "the third slider"},
    {"--p4", 0, Number, "the fourth slider"},
    {"--p5", 0, Number, "the fifth slider"},
    {"--preview", 0, None, "render only the preview square"},
    {"--anchor", 0, Number, "the preview square's corner X,Y"},
    {"--brushes", 0, Brushes, "the brush set to paint with"},
    {"--custom-brushes", 0, PictureFiles, "paint with brushes made from pictures"},
    {"--paint-over", 0, None, "paint over the picture"},
    {"--format", 0, Format, "the output format"},
    {"--quality", 0, Number, "JPEG and WebP quality 1..100"},
    {"--strip-location", 0, None, "leave the GPS position out of the drawing"},
    {"--strip-metadata", 0, None, "leave all EXIF and XMP out of the drawing"},
    {"--report", 0, Report, "one JSON object per picture"},
    {"--quiet", 'q', None, "no progress bar and no summary"},
    {"--timings", 0, None, "print the times of each stage"},
    {"--output-dir", 'o', Folder, "write one picture per INPUT into a folder"},
    {"--name", 0, Pattern, "name the outputs of a batch"},
    {"--recursive", 0, None, "walk INPUT folders"},
    {"--jobs", 'j', Number, "pictures rendered side by side"},
    {"--overwrite", 0, None, "replace files already there"},
    {"--save-params", 0, ParameterFile, "write the settings as a parameter file"},
    {"--list-effects", 0, None, "list the effects"},
    {"--sample", 0, None, "the built-in sample picture as INPUT"},
    {"--completion", 0, Completion, "print the shell completion script"},
    {"--version", 0, None, "print the version"},
    {"--help", 'h', None, "print the help"},
};

} // namespace

std::span<const TOptionSpec> RenderOptionTable() {
    return Table;
}

// Names are compared whole, so a value written into the word has to be cut off first, as
// ReadOptionWord does.
const TOptionSpec* FindRenderOption(const QString& name) {
    for (const TOptionSpec& option : Table) {
        if (name == QLatin1String(option.Long))
            return &option;
        // A Short of 0 means the row has no short name and must not match a word. "-e" has two
        // characters and 'e' second, which finds the --effect row.
        if (option.Short != 0 && name.size() == 2 && name[0] == QLatin1Char('-') &&
            name[1] == QLatin1Char(option.Short))
            return &option;
    }
    return nullptr;
}

} // namespace pictomill
