#include "row_reducer.h"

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
    , across_(std::size_t(to.width()) * 4)
    , current_(std::size_t(to.width()) * 4)
    , next_(std::size_t(to.width()) * 4) {}

void TRowReducer::AddRow(const std::uint32_t* row) {
    if (rowsIn_ >= from_.height())
        return;
    // Across: each input pixel into its column, and the part past the column's edge into the
    // next. An input pixel is `to` wide, so a column's sum is at most 255 * from.
    std::fill(across_.begin(), across_.end(), 0u);
    const std::uint32_t whole = std::uint32_t(to_.width());
    for (int x = 0; x < from_.width(); ++x) {
        const TSpan span = columns_[std::size_t(x)];
        const std::uint32_t pixel = row[x];
        std::uint32_t* sum = &across_[std::size_t(span.first) * 4];
        const std::uint32_t channels[4] = {pixel >> 24, (pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF,
                                           pixel & 0xFF};
        for (int c = 0; c < 4; ++c)
            sum[c] += channels[c] * span.weight;
        if (span.weight < whole)
            for (int c = 0; c < 4; ++c)
                sum[4 + c] += channels[c] * (whole - span.weight);
    }
    // Down: the same with the input row's share of the output rows.
    const TSpan span = rows_[std::size_t(rowsIn_)];
    const std::uint64_t rest = std::uint64_t(to_.height()) - span.weight;
    for (std::size_t k = 0; k < across_.size(); ++k) {
        current_[k] += std::uint64_t(across_[k]) * span.weight;
        next_[k] += std::uint64_t(across_[k]) * rest;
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
    for (int x = 0; x < to_.width(); ++x) {
        const std::uint64_t* sum = &current_[std::size_t(x) * 4];
        std::uint32_t channels[4];
        for (int c = 0; c < 4; ++c)
            channels[c] = std::uint32_t(std::min<std::uint64_t>((sum[c] + area / 2) / area, 255));
        // Rounding may leave a colour a step above its alpha; premultiplied colour never is.
        for (int c = 1; c < 4; ++c)
            channels[c] = std::min(channels[c], channels[0]);
        out[x] = (channels[0] << 24) | (channels[1] << 16) | (channels[2] << 8) | channels[3];
    }
}

} // namespace pictomill
