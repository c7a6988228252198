#pragma once
// Pencil Sketch 2's stroke engine, SobelFilter, for the host, Painting 1, tests and benchmarks.

#include "effect_catalogue.h"
#include "raster/bitmap.h"
#include "run_context.h"

namespace pictomill {

// Draws pencil strokes for source into dest (given source's size and overwritten completely),
// then tints the grey drawing with source's colours. Any integers are accepted as T1..T5
// (Painting 1 passes T2 = 300, T3 = 512). Draws from the calling thread's generator without
// reseeding it. Reports progress every 150 rows through run; the start and end reports are the
// caller's.
void SobelFilterKernel(const TBitmap& source, TBitmap& dest, const TEffectParameters& T,
                       const TRunContext& run);

} // namespace pictomill
