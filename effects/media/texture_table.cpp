// SPDX-License-Identifier: Apache-2.0
#include "effects/media/texture_table.h"

#include <algorithm>

namespace pictomill {

TTextureTable::TTextureTable(const TBitmap& paper)
    : width_(paper.Width())
    , height_(paper.Height())
    , red_(std::size_t(paper.Width()) * paper.Height()) {
    const TScopedBitmapData data(paper);
    // Without a mapping the table keeps its size, but its levels and mean stay 0.
    if (!data.IsMapped())
        return;
    // Wide enough for the built-in paper: 1562 x 1279 pixels at 255 sum to 509,438,490, below the
    // 2,147,483,647 limit.
    std::int32_t sum = 0;
    for (int q = 0; q < height_; ++q) {
        const TAlphaColor* row = data.GetScanline(q);
        for (int c = 0; c < width_; ++c) {
            red_[std::size_t(q) * width_ + c] = std::uint8_t(RedOf(row[c]));
            sum += RedOf(row[c]);
        }
    }
    mean_ = std::min(255, (sum / width_) / height_);
}

} // namespace pictomill
