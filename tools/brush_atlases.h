// SPDX-License-Identifier: Apache-2.0
#pragma once
// The four built-in brush atlases, drawn from scratch: 2048 pixels wide, cells of 256 x 256, 8 a
// row, count div 8 + 1 rows, each brush white with its shape and density in the alpha channel.
// Painting 2 turns a brush by a random angle, replaces its colour by the picture's and keeps only
// the alpha, so everything a stroke shows (bristles, rims, grain, pen lines) lives in the alpha.
// Every stroke is drawn horizontally, left to right, and keeps a clear margin inside its cell, so
// no turn of it shows a straight edge cut by the cell. Deterministic: the same pictures every run.

#include <QImage>

namespace pictomill::tools {

inline constexpr int BrushCell = 256;
// Fully transparent pixels kept between every brush and the edges of its cell.
inline constexpr int BrushMargin = 6;

// 40 oil strokes: flat, round, filbert and fan brushes, loaded and opaque, filling most of their
// cell's length, with bristle grooves 3 to 6 pixels wide and dry tails broken by the paper's tooth.
QImage MakeOilBrushes();
// 21 watercolour washes: elongated and irregular, translucent, heavier where the brush landed and
// streaked along the stroke, pigment settled in specks, soft edges laid wet into wet and crisp
// dried ones; no blooms or rims all round, which read as rings.
QImage MakeWatercolorBrushes();
// 29 pen hatchings: pen lines 2 to 4 pixels wide with pressed starts, lifted ends and a little
// wobble, unevenly spaced, in one direction or crossed by a second (and sometimes a third) set.
QImage MakeCrosshatchBrushes();
// 13 oil pastel strokes, at least as long as the oil ones: opaque wax with the paper's tooth
// breaking through in patches drawn out along the stroke, fuller where pressed, blunt worn ends.
QImage MakeOilPastelBrushes();

} // namespace pictomill::tools
