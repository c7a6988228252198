// SPDX-License-Identifier: Apache-2.0
#pragma once
// TRowReducer: shrinks a picture that arrives a row at a time, top to bottom, by averaging
// areas: each output pixel is the mean of the input area it covers, input pixels cut by its
// edges counted by the part inside. Only two output rows are held besides the output itself,
// so a decoder that gives rows one by one shrinks a 20000 x 20000 picture in the memory of its
// result.
//
// Pixels are premultiplied 0xAARRGGBB words, so that transparent pixels lend no colour to
// their neighbours; sums are exact integers, rounded once per output pixel.

#include <QSize>
#include <cstdint>
#include <functional>
#include <vector>

namespace pictomill {

class TRowReducer {
public:
    // `to` must be no larger than `from` on either side. `outRow(y)` gives the output row y to
    // fill, to.width() words; rows are asked for in order.
    TRowReducer(QSize from, QSize to, std::function<std::uint32_t*(int)> outRow);

    // The next input row, from.width() words.
    void AddRow(const std::uint32_t* row);

    // Rows still expected.
    int RowsLeft() const { return from_.height() - rowsIn_; }

private:
    struct TSpan {
        int first;            // the output index the input pixel or row falls in first
        std::uint32_t weight; // its share there; the rest of the whole goes to first + 1
    };
    static std::vector<TSpan> Spans(int from, int to);
    void Emit(int y);

    QSize from_, to_;
    std::function<std::uint32_t*(int)> outRow_;
    std::vector<TSpan> columns_, rows_;
    std::vector<std::uint64_t> across_;  // this input row, shrunk across: 2 words per column
    std::vector<std::uint64_t> current_; // the output row being gathered
    std::vector<std::uint64_t> next_;    // what input rows gave the row after it
    int rowsIn_ = 0;
};

} // namespace pictomill
