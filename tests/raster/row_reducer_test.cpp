// SPDX-License-Identifier: Apache-2.0
// Shrinking rows as they come: each output pixel is the exact mean of the area it covers.

#include <gtest/gtest.h>
#include <vector>

#include "raster/row_reducer.h"

namespace pictomill {
namespace {

std::vector<std::uint32_t> Reduce(QSize from, QSize to, const std::vector<std::uint32_t>& in) {
    std::vector<std::uint32_t> out(std::size_t(to.width() * to.height()), 0xDEADBEEFu);
    std::vector<int> asked;
    TRowReducer reducer(from, to, [&](int y) {
        asked.push_back(y);
        return &out[std::size_t(y * to.width())];
    });
    for (int y = 0; y < from.height(); ++y)
        reducer.AddRow(&in[std::size_t(y * from.width())]);
    EXPECT_EQ(reducer.RowsLeft(), 0);
    EXPECT_EQ(int(asked.size()), to.height());
    for (int y = 0; y < int(asked.size()); ++y)
        EXPECT_EQ(asked[std::size_t(y)], y);
    return out;
}

std::uint32_t Grey(unsigned level) {
    return 0xFF000000u | (level << 16) | (level << 8) | level;
}

TEST(RowReducer, AveragesTheAreaEachOutputPixelCovers) {
    const struct {
        const char* name;
        QSize from, to;
        std::vector<std::uint32_t> in, out;
    } cases[] = {
        {"same size", {2, 1}, {2, 1}, {Grey(10), Grey(20)}, {Grey(10), Grey(20)}},
        {"halves",
         {4, 2},
         {2, 1},
         {Grey(0), Grey(100), Grey(200), Grey(255), Grey(100), Grey(0), Grey(255), Grey(255)},
         {Grey(50), Grey(241)}},
        // Three pixels into two: the middle one is cut in half between them.
        {"thirds", {3, 1}, {2, 1}, {Grey(0), Grey(90), Grey(240)}, {Grey(30), Grey(190)}},
        {"a column", {1, 3}, {1, 2}, {Grey(0), Grey(90), Grey(240)}, {Grey(30), Grey(190)}},
        // Premultiplied: a transparent pixel lends no colour; half cover halves the alpha.
        {"transparency", {2, 1}, {1, 1}, {0x00000000u, 0xFFFF0000u}, {0x80800000u}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Reduce(c.from, c.to, c.in), c.out) << c.name;
}

TEST(RowReducer, KeepsAFlatPictureFlatAtAnyRatio) {
    for (const auto& [from, to] :
         {std::pair{QSize(9000, 301), QSize(8192, 273)}, std::pair{QSize(997, 13), QSize(3, 2)}}) {
        const std::vector<std::uint32_t> in(std::size_t(from.width() * from.height()), 0xFF336699u);
        for (const std::uint32_t pixel : Reduce(from, to, in))
            ASSERT_EQ(pixel, 0xFF336699u) << from.width();
    }
}

} // namespace
} // namespace pictomill
