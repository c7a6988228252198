// SPDX-License-Identifier: Apache-2.0
#pragma once
// Painting 1's view of the watercolour paper.

#include <cstdint>
#include <vector>

#include "raster/bitmap.h"

namespace pictomill {

// TextureTable: the red channel of the watercolour paper, read [column][row], and its mean red
// level (sum div width div height, at most 255). Built once; read-only afterwards, so drops on
// any thread may read it.
class TTextureTable {
public:
    TTextureTable() = default;
    explicit TTextureTable(const TBitmap& paper);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Mean() const { return mean_; }
    int At(int column, int row) const { return red_[std::size_t(row) * width_ + column]; }
    const std::uint8_t* Row(int row) const { return red_.data() + std::size_t(row) * width_; }

private:
    int width_ = 0;
    int height_ = 0;
    int mean_ = 0;
    std::vector<std::uint8_t> red_; // row by row, as drops are textured
};

} // namespace pictomill
