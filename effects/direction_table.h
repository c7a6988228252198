// SPDX-License-Identifier: Apache-2.0
#pragma once
// The DirectionTable of Pencil Sketch 2's edge strokes: 511 x 511 single-precision angles in
// radians, indexed [gx + 255][gy + 255] for Sobel gradients gx, gy in -255..255.
// Entry = arctan(gy / gx) + 1.5707 (not pi/2 to full precision), stored as a single; for gx = 0
// it is 3.14159 whatever gy.
//
// One table serves the whole program. It is filled once, on first use, which the host makes
// happen before any effect can run; afterwards it is only read, from any thread.

#include <array>

namespace pictomill {

inline constexpr int DirectionTableSide = 511;

struct TDirectionTable {
    std::array<float, DirectionTableSide * DirectionTableSide> Angle;
    // cos and sin of each angle widened to double, as the strokes use them.
    std::array<double, DirectionTableSide * DirectionTableSide> Cos;
    std::array<double, DirectionTableSide * DirectionTableSide> Sin;

    static int Index(int gx, int gy) { return (gx + 255) * DirectionTableSide + (gy + 255); }
};

const TDirectionTable& DirectionTable();

} // namespace pictomill
