// SPDX-License-Identifier: Apache-2.0
#pragma once
// Every option pictomill-render takes, in one table: the parser finds options here (long and
// short names, whether a value follows), and the shell completions are written from it, so a
// new option is completed as soon as it is parsed.

#include <QString>
#include <span>

namespace pictomill {

// What an option's value is, for a shell to offer candidates.
enum class TOptionValue {
    None,          // a flag: no value
    Number,        // nothing to offer
    File,          // any file
    PictureFiles,  // picture files, several (--custom-brushes)
    ParameterFile, // a .pmx
    Folder,
    Effect,     // an effect's short name
    Brushes,    // a painted brush set's name
    Format,     // an output format's extension
    Report,     // "json"
    Pattern,    // an output name pattern
    Completion, // a shell's name
};

struct TOptionSpec {
    const char* Long; // "--effect"
    char Short = 0;   // 'e' for "-e"; 0 when there is none
    TOptionValue Value = TOptionValue::None;
    const char* Summary = ""; // a few words, as a completion menu shows them
};

std::span<const TOptionSpec> RenderOptionTable();

// The option a command-line word names ("--effect", "-e"), or null.
const TOptionSpec* FindRenderOption(const QString& name);

} // namespace pictomill
