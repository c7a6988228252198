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

// 40 oil strokes: flat, round, filbert and fan brushes; bristle streaks, a loaded head, pressure
// that swells and eases along the stroke, and a dry, broken tail where bristles run out of paint.
QImage MakeOilBrushes();
// 21 watercolour washes: a pale, uneven body, pigment pooled into a darker rim where the wash
// dried, granulation in the paper's hollows, and now and then a bloom or a soft, wet edge.
QImage MakeWatercolorBrushes();
// 29 pen hatchings: patches of slightly bowed parallel pen lines with pressed starts and lifted
// ends, in one direction or crossed by a second (and sometimes a third) set.
QImage MakeCrosshatchBrushes();
// 13 oil pastel strokes: wax that catches on the paper's tooth and skips its hollows, denser
// where the stick is pressed, with blunt, worn ends.
QImage MakeOilPastelBrushes();

} // namespace pictomill::tools
