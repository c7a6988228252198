// SPDX-License-Identifier: Apache-2.0
#pragma once
// Parameter files (.pmx): an effect with its five slider values and the painting options, kept
// as plain text so that a user can read, compare and hand-edit them.
//
// The format, version 1. UTF-8 text, one setting a line as "key = value"; spaces around the
// "=" and at either end of a line do not matter; blank lines and lines starting with "#" are
// ignored. The first setting must be the format line, which identifies the file:
//
//     # Pictomill parameter file
//     pictomill-parameters = 1
//     effect = Painting 2
//     parameter1 = 0
//     parameter2 = 152
//     parameter3 = 25.5
//     parameter4 = 64
//     parameter5 = 230
//     brushes = watercolor
//     start-from-blank-canvas = yes
//
// effect: a gallery title ("Pencil Sketch 1" ... "Painting 2") or a renderer name ("pencil1" ...
// "painting2"), in any case. parameter1..parameter5: the slider values, 0 to 255, as decimal
// numbers in single precision (the sliders' own), so a value read back is the value saved.
// brushes: oil-painting, watercolor, crosshatching, oil-pastel or custom (the custom brushes in
// force when the file is loaded: their pictures are not in the file); oil-painting when left
// out. start-from-blank-canvas: yes or no; yes when left out. The effect and the five parameters
// are required, every key appears at most once, and a key this version does not know is refused
// rather than ignored, since it is most likely a misspelt one.
//
// A later format that older programs cannot read raises the version; this one refuses any other.

#include <QByteArray>
#include <QString>
#include <stdexcept>

#include "effects/media/brush_sets.h"
#include "effects/host/effect_info.h"

namespace pictomill {

inline constexpr int ParameterFileVersion = 1;
// The name's ending, without the dot.
inline constexpr const char* ParameterFileSuffix = "pmx";

// What a parameter file holds.
struct TParameterSet {
    EffectId Effect = EffectId::None;
    TSliderValues Sliders{};
    TBrushSet Brushes = TBrushSet::OilPainting;
    bool StartFromBlankCanvas = true;

    bool operator==(const TParameterSet&) const = default;
};

// A file that is not a parameter file, or not a sound one. what() is one sentence naming the
// file (when there is one) and the problem, as a message box can show it.
class ParameterFileError : public std::runtime_error {
public:
    ParameterFileError(const QString& file, const QString& reason);
    const QString& Reason() const { return reason_; }

private:
    QString reason_;
};

// The file's text for a set. The effect must be one of the catalogue's.
QByteArray FormatParameterFile(const TParameterSet& set);
// The set a file's text holds. Raises ParameterFileError (with no file name) when the text is
// not a parameter file of this version, names an unknown effect, or holds a bad value.
TParameterSet ParseParameterFile(const QByteArray& text);

// The same for files; a failed save leaves any file already there untouched. Both raise
// ParameterFileError naming the file.
void SaveParameterFile(const TParameterSet& set, const QString& file);
TParameterSet LoadParameterFile(const QString& file);

} // namespace pictomill
