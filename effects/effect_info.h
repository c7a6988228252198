#pragma once
// What the program knows of an effect: number, title, renderer name, slider labels and defaults,
// how the five slider values (floats, 0..255) become the integer parameters T1..T5 of the
// effect's pixel routine, and the effect's preview and full run. Each effect declares its entry
// beside its code; effect_catalogue.h lists them.

#include <array>

namespace pictomill {

class TEffectHost;

enum class EffectId : int {
    None = 0,
    PencilSketch1 = 1,
    Painting1 = 2,
    PencilSketch2 = 3,
    PenAndInk1 = 4,
    Painting2 = 5,
    // Effects of our own, beside the five.
    PencilSketch3 = 6,
    OilPainting = 7,
    Cartoon = 8,
};

using TSliderValues = std::array<double, 5>;  // P1..P5, 0..255, fractions allowed
using TEffectParameters = std::array<int, 5>; // T1..T5

struct TEffectInfo {
    EffectId Id;
    const char* Title;     // as the gallery shows it: "Pencil Sketch 1"
    const char* ShortName; // as the renderer accepts it: "pencil1"
    std::array<const char*, 5> ParamLabels;
    TSliderValues Defaults;
    bool ShowsBlankCanvasOption = false; // CheckBox1
    bool ShowsBrushSets = false;         // BrushesGroupBox
    // T1..T5 for the slider values. Products and quotients are taken in double precision
    // before Floor; integer division comes after Floor.
    TEffectParameters (*Parameters)(const TSliderValues& p) = nullptr;
    // The two modes, started by the host on the user-interface thread once it has marked the
    // run's start. A full run may return before it ends, leaving a worker.
    void (*Preview)(TEffectHost& host, const TEffectParameters& T) = nullptr;
    void (*FullRun)(TEffectHost& host, const TEffectParameters& T) = nullptr;
};

} // namespace pictomill
