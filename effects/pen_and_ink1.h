#pragma once
// Pen and Ink 1's conversion, BW, for the host, tests and benchmarks.

#include <functional>
#include <optional>

#include "effect_catalogue.h"
#include "raster/bitmap.h"

namespace pictomill {

// Where a full run shows its intermediate result: the bitmap as converted so far, the rows
// written since the previous show (first..last, inclusive; empty when first > last), and a
// progress figure (done, total) when the step has one.
struct TPartialResult {
    const TBitmap& Bitmap;
    int FirstRow;
    int LastRow;
    std::optional<std::pair<int, int>> Progress;
};
using TShowPartial = std::function<void(const TPartialResult&)>;

// Converts bitmap in place to black and white: pass 1 thresholds every pixel against the mean of
// its 9 x 9 neighbourhood (T2 darkens or lightens), pass 2 inks fine dark details found by a
// 5 x 5 sharpening kernel (T1 sets how many). Draws no random numbers. show, when set, is called
// every 350 rows of pass 1, once after it and every 175 rows of pass 2. The frame is the caller's.
void BWKernel(TBitmap& bitmap, int T1, int T2, const TShowPartial& show);

// The 3-unit black frame centred on the outline (0, 0, W - 1, H - 1).
void DrawInkFrame(TBitmap& bitmap);

} // namespace pictomill
