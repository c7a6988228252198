// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the ink effects (Crosshatching, Stippled ink) share besides their marks: how a
// photograph's tone becomes the amount of ink a place should hold, the ink's colour, and the
// last pass that lays ink coverage on pure white paper.

#include <functional>

#include "effects/style_planes.h"
#include "raster/bitmap.h"

namespace pictomill {

// The darkness the drawing should have at each working pixel: 0 is bare paper, 1 full ink.
// The photograph's light tones are left as paper, its darks are kept deep, and places darker
// than their surroundings are darkened further, so small dark details survive on light paper
// as a draughtsman keeps them. `lighten` is the Darken/Lighten slider (0..255, 128 neutral),
// `ws` the style scale at working resolution.
TFloatPlane InkDarkness(const TFloatPlane& tone, int lighten, double ws);

// The ink's colour, channels 0..1: black, warming towards sepia as `sepia` (0..255) grows.
struct TInkColour {
    float Red = 0, Green = 0, Blue = 0;
};
TInkColour InkColourOf(int sepia);

// Fills `coverage` (the width of the picture) with the ink, 0..1, of row y.
using TCoverageRow = std::function<void(int y, float* coverage)>;

// Makes dest (source's size) paper white (255, 255, 255) under no ink and the ink's colour under
// full ink; transparent pixels of source stay transparent. Rows are shared among threads, each
// asked of `row` once.
void LayInk(const TBitmap& source, TBitmap& dest, const TInkColour& ink, const TCoverageRow& row);

} // namespace pictomill
