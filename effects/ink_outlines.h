// SPDX-License-Identifier: Apache-2.0
#pragma once
// The outlines of the ink effects: coherent lines along the form (coherent_lines.h), measured
// at about a megapixel whatever the picture's size, the way the picture is seen whole, and
// inked at full resolution from the smoothly upsampled line response, so they cost little on a
// big photograph and still have crisp edges at 1:1.

#include "effects/style_planes.h"
#include "raster/bitmap.h"

namespace pictomill {

class TInkOutlines {
public:
    // The outlines of `source` at style scale `scale`, as dark and bold as `intensity` (the Edge
    // intensity slider, 0..255; 0 draws none) makes them, down to edges as faint as
    // `sensitivity` (0.99: only strong ones .. 0.999: faint ones too).
    TInkOutlines(const TBitmap& source, double scale, int intensity, float sensitivity);

    // Adds the outlines' ink to `coverage`, row y of the picture (its width): the two inks
    // overlap as inks do, neither hiding the other.
    void AddRow(int y, float* coverage) const;

private:
    int step_ = 1;
    int width_ = 0;
    float sharpness_ = 0;
    float strength_ = 0;
    TFloatPlane response_;
};

} // namespace pictomill
