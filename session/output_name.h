// SPDX-License-Identifier: Apache-2.0
#pragma once
// The names a batch gives its results, from a pattern: "{stem}-sketch" puts IMG_0042-sketch.jpg
// beside IMG_0042.jpeg. {stem} is the input's file name without its last extension, {effect}
// the effect's short name ("pencil1", "surface"), {ext} the output format's extension. A pattern
// may have a folder part ("sketches/{stem}"), taken from wherever the results go; one without
// {ext} gets ".{ext}" after it, so the name always says its format.

#include <QString>
#include <optional>

#include "session/picture_formats.h"

namespace pictomill {

// The pattern of a batch that is given none: the input's name with the format's extension.
inline constexpr const char* DefaultOutputNamePattern = "{stem}";

// Why a pattern cannot name a batch's results (a field it does not know, an absolute name, no
// {stem}, which would give every picture one name), or nothing when it can.
std::optional<QString> OutputNamePatternProblem(const QString& pattern);

// The result's name for `input` by a sound pattern, relative to the folder it goes into.
QString OutputNameByPattern(const QString& pattern, const QString& input, const QString& effect,
                            TOutputFormat format);

} // namespace pictomill
