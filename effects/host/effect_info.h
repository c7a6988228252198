// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the program knows of an effect: number, title, renderer name, slider labels and defaults,
// how the five slider values (floats, 0..255) become the integer parameters T1..T5 of the
// effect's pixel routine, the effect's preview and full run with the facts in which its run
// frame differs (run_frame.h), the memory a full run holds, and where the gallery shows it with
// which thumbnail. Each effect declares its entry beside its
// code; effect_catalogue.h lists them.

#include <array>
#include <cstdint>

#include "effects/host/run_frame.h"

namespace pictomill {

class TEffectHost;

// An effect's number. Parameter files and settings store it, so an effect keeps its number for
// good and no number is given twice; each effect's header declares its own in its catalogue
// entry. 0 (None) is no effect.
class EffectId {
public:
    constexpr EffectId() = default;
    constexpr explicit EffectId(int number)
        : number_(number) {}
    constexpr explicit operator int() const { return number_; }
    friend constexpr bool operator==(EffectId, EffectId) = default;

    static const EffectId None;

private:
    int number_ = 0;
};

inline constexpr EffectId EffectId::None{};

using TSliderValues = std::array<double, 5>; // P1..P5, 0..255, fractions allowed

// The peak memory of a full run, for a batch to tell how many pictures fit side by side: the
// whole-picture bitmaps it holds at once (the decoded source, the result, the worker's copies
// and working buffers, the encoder's), measured as the renderer's peak on a 2000 x 1500
// photograph less that on a tiny one and rounded up by one or two, and the bytes of what does
// not scale with the picture as they do.
struct TRunMemory {
    double Pictures = 0;
    // Bytes besides those pictures for a picture decoded at width x height; null for none.
    std::uint64_t (*ExtraBytes)(int width, int height) = nullptr;
};

// The gallery's sections, top to bottom.
enum class TGallerySection { PencilSketch, PenAndInk, Painting, Stylized };

// Where the gallery shows the effect's thumbnail (resources/thumbnails/<ShortName>.png).
struct TGallerySlot {
    TGallerySection Section = TGallerySection::PencilSketch;
    // In its section, left to right, two to a row. Places 0 and 1 of the first three sections
    // are the gallery's fixed top rows; later places, and the stylized section, follow below
    // them.
    int Place = 0;
    const char* Hint = nullptr; // the thumbnail's tooltip ("Pencil sketch 1"); null for none
};

// Edges of a rectangle in pixels, right and bottom exclusive.
struct TEdges {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// How the thumbnail generator frames the effect so that its character survives the reduction
// to 120 x 120: fine marks run on a tight square of the sample's face reduced little; paintings,
// which lay a fixed number of drops or strokes, run on a wide part of the sample and show the
// face cut from that painting.
struct TThumbnailFraming {
    TEdges Rendered; // the part of the sample picture the effect runs on
    TEdges Shown;    // the square of that rendering reduced to the thumbnail
};

struct TEffectInfo {
    EffectId Id;
    const char* Title;     // as the gallery shows it: "Pencil Sketch 1"
    const char* ShortName; // as the renderer accepts it: "pencil1"
    // What the effect makes of a picture, in a few words without a final stop ("flat regions of
    // colour, ..."), for the manual pages, the package description and the software centres.
    const char* Summary = nullptr;
    std::array<const char*, 5> ParamLabels;
    TSliderValues Defaults;
    bool ShowsBlankCanvasOption = false; // CheckBox1
    bool ShowsBrushSets = false;         // BrushesGroupBox
    // T1..T5 for the slider values. Products and quotients are taken in double precision
    // before Floor; integer division comes after Floor.
    TEffectParameters (*Parameters)(const TSliderValues& p) = nullptr;
    // A preview, started by the host on the user-interface thread: it refreshes the preview
    // square and paints it there, or starts a preview worker (TRunFrame::PreviewOnWorker).
    void (*Preview)(TEffectHost& host, const TEffectParameters& T) = nullptr;
    // A full run's work: the picture for the result viewer, made from what the host handed it,
    // on the thread TRunFrame::Thread names. The frame around it is the host's.
    TRunOutcome (*FullRun)(const TFullRunInput& input) = nullptr;
    TRunFrame Frame;
    TRunMemory Memory;
    TGallerySlot Gallery;
    TThumbnailFraming Thumbnail;
};

} // namespace pictomill
