#pragma once
// The five effects as the rest of the program knows them: number, title, renderer name, slider
// labels and defaults, and how the five slider values (floats, 0..255) become the integer
// parameters T1..T5 that an effect's pixel routine takes. The window, the renderer and the tests
// all read this one table.

#include <QString>
#include <array>
#include <optional>
#include <span>

namespace pictomill {

enum class EffectId : int {
    None = 0,
    PencilSketch1 = 1,
    Painting1 = 2,
    PencilSketch2 = 3,
    PenAndInk1 = 4,
    Painting2 = 5,
};

using TSliderValues = std::array<double, 5>;  // P1..P5, 0..255, fractions allowed
using TEffectParameters = std::array<int, 5>; // T1..T5

struct TEffectInfo {
    EffectId Id;
    const char* Title;     // as the gallery shows it: "Pencil Sketch 1"
    const char* ShortName; // as the renderer accepts it: "pencil1"
    std::array<const char*, 5> ParamLabels;
    TSliderValues Defaults;
    bool ShowsBlankCanvasOption; // CheckBox1
    bool ShowsBrushSets;         // BrushesGroupBox
};

// Every effect, in gallery order.
std::span<const TEffectInfo> Effects();

// nullptr for EffectId::None or a value outside the table.
const TEffectInfo* FindEffect(EffectId id);
// By title or short name, case-insensitive.
const TEffectInfo* FindEffect(const QString& name);

// T1..T5 for an effect. Products and the quotient by 2.56 are taken in double precision before
// Floor; integer division comes after Floor. EffectId::None gives zeros.
TEffectParameters EffectParameters(EffectId id, const TSliderValues& p);

} // namespace pictomill
