#pragma once
// Pencil Sketch 1's pixel routine and sizing rule, for the host, the tests and the benchmarks.

#include <QSizeF>

#include "effect_catalogue.h"
#include "raster/bitmap.h"
#include "run_context.h"

namespace pictomill {

// A full run works on the picture fitted within 5000 x 5000 (aspect kept; computed in double
// precision and kept as single floats, as the sizes are everywhere else in this effect).
QSizeF FitWithin(int width, int height);

// Sketches source into dest (resized to source's size, cleared) with parameters T1..T5. Reseeds
// the calling thread's generator. Returns false if the run's cancel flag stopped it before a row;
// rows already done stay in dest.
bool PencilSketchKernel(const TBitmap& source, TBitmap& dest, const TEffectParameters& T,
                        const TBitmap& texture, const TRunContext& run);

} // namespace pictomill
