// SPDX-License-Identifier: Apache-2.0
#include "raster/row_reducer.h"

#include <algorithm>

namespace pictomill {

// In units where an input pixel is `to` long and an output pixel `from` long, input pixel i
// spans [i * to, (i + 1) * to) and output pixel k spans [k * from, (k + 1) * from): every
// weight is a whole number and each output pixel's weights add up to `from`.
std::vector<TRowReducer::TSpan> TRowReducer::Spans(int from, int to) {
    std::vector<TSpan> spans(static_cast<std::size_t>(from));
    for (int i = 0; i < from; ++i) {
        const std::int64_t start = std::int64_t(i) * to;
        const int k = int(start / from);
        const std::int64_t edge = std::int64_t(k + 1) * from;
        const std::int64_t end = start + to;
        spans[std::size_t(i)] = {k, std::uint32_t(std::min(end, edge) - start)};
    }
    return spans;
}

TRowReducer::TRowReducer(QSize from, QSize to, std::function<std::uint32_t*(int)> outRow)
    : from_(from)
    , to_(to)
    , outRow_(std::move(outRow))
    , columns_(Spans(from.width(), to.width()))
    , rows_(Spans(from.height(), to.height()))
    , across_(std::size_t(to.width()) * 2 + 2)
    , current_(std::size_t(to.width()) * 4)
    , next_(std::size_t(to.width()) * 4) {}

void TRowReducer::AddRow(const std::uint32_t* row) {
    if (rowsIn_ >= from_.height())
        return;
    // Across: each input pixel into its column, and the part past the column's edge into the
    // next. Two channels share a 64-bit word in 32-bit lanes (alpha and red, green and blue):
    // an input pixel is `to` wide, so a lane's sum is at most 255 * from, far from overflowing.
    std::fill(across_.begin(), across_.end(), 0u);
    const std::uint64_t whole = std::uint64_t(to_.width());
    for (int x = 0; x < from_.width(); ++x) {
        const TSpan span = columns_[std::size_t(x)];
        const std::uint64_t pixel = row[x];
        const std::uint64_t alphaRed = ((pixel >> 24) << 32) | ((pixel >> 16) & 0xFF);
        const std::uint64_t greenBlue = (((pixel >> 8) & 0xFF) << 32) | (pixel & 0xFF);
        std::uint64_t* sum = &across_[std::size_t(span.first) * 2];
        sum[0] += alphaRed * span.weight;
        sum[1] += greenBlue * span.weight;
        if (span.weight < whole) {
            sum[2] += alphaRed * (whole - span.weight);
            sum[3] += greenBlue * (whole - span.weight);
        }
    }
    // Down: the same with the input row's share of the output rows, a channel a 64-bit sum.
    const TSpan span = rows_[std::size_t(rowsIn_)];
    const std::uint64_t rest = std::uint64_t(to_.height()) - span.weight;
    // The last two words only ever receive nothing: no pixel spills past the last column.
    for (std::size_t k = 0; k < std::size_t(to_.width()) * 2; ++k) {
        const std::uint64_t high = across_[k] >> 32, low = across_[k] & 0xFFFFFFFFu;
        current_[2 * k] += high * span.weight;
        current_[2 * k + 1] += low * span.weight;
        if (rest > 0) {
            next_[2 * k] += high * rest;
            next_[2 * k + 1] += low * rest;
        }
    }
    ++rowsIn_;
    // The output row is complete when this input row reaches its lower edge.
    const bool reachesEdge =
        std::int64_t(rowsIn_) * to_.height() >= std::int64_t(span.first + 1) * from_.height();
    if (reachesEdge) {
        Emit(span.first);
        std::swap(current_, next_);
        std::fill(next_.begin(), next_.end(), 0u);
    }
}

void TRowReducer::Emit(int y) {
    if (y >= to_.height())
        return;
    std::uint32_t* out = outRow_(y);
    const std::uint64_t area = std::uint64_t(from_.width()) * std::uint64_t(from_.height());
    // The rounded quotient by a multiplication, put right by one where the double was off.
    const double inverse = 1.0 / double(area);
    auto mean = [&](std::uint64_t sum) {
        const std::uint64_t rounded = sum + area / 2;
        std::uint64_t q = std::uint64_t(double(rounded) * inverse);
        if (q * area > rounded)
            --q;
        else if ((q + 1) * area <= rounded)
            ++q;
        return std::uint32_t(std::min<std::uint64_t>(q, 255));
    };
    for (int x = 0; x < to_.width(); ++x) {
        const std::uint64_t* sum = &current_[std::size_t(x) * 4];
        // current_ holds alpha, red, green, blue per column.
        std::uint32_t channels[4] = {mean(sum[0]), mean(sum[1]), mean(sum[2]), mean(sum[3])};
        // Rounding may leave a colour a step above its alpha; premultiplied colour never is.
        for (int c = 1; c < 4; ++c)
            channels[c] = std::min(channels[c], channels[0]);
        out[x] = (channels[0] << 24) | (channels[1] << 16) | (channels[2] << 8) | channels[3];
    }
}

} // namespace pictomill
