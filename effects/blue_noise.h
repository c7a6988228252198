// SPDX-License-Identifier: Apache-2.0
#pragma once
// A blue-noise threshold tile: 64 x 64 ranks, spread so that the cells under any threshold lie
// evenly apart with no clumps and no pattern, at every threshold. Comparing a tone with it
// places dots as evenly as a relaxation would, in one pass and with no error carried from
// pixel to pixel, so the dots of one place never depend on the picture elsewhere. Made by
// void and cluster (the tightest cluster of the set given up, the largest void filled),
// deterministically, once per process on first use; afterwards only read, from any thread.

#include <array>

namespace pictomill {

inline constexpr int BlueNoiseSide = 64;

// The threshold of cell (x, y), the tile repeated: (rank + 0.5) / 4096, in (0, 1).
float BlueNoiseThreshold(int x, int y);

} // namespace pictomill
