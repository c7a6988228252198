// SPDX-License-Identifier: Apache-2.0
#include "effects/direction_table.h"

#include <cmath>
#include <memory>

namespace pictomill {

namespace {

std::unique_ptr<TDirectionTable> FillDirectionTable() {
    auto table = std::make_unique<TDirectionTable>();
    for (int gx = -255; gx <= 255; ++gx) {
        for (int gy = -255; gy <= 255; ++gy) {
            const int i = TDirectionTable::Index(gx, gy);
            const float angle = gx == 0 ? 3.14159f : float(std::atan(double(gy) / gx) + 1.5707);
            table->Angle[std::size_t(i)] = angle;
            table->Cos[std::size_t(i)] = std::cos(double(angle));
            table->Sin[std::size_t(i)] = std::sin(double(angle));
        }
    }
    return table;
}

} // namespace

const TDirectionTable& DirectionTable() {
    // A function-local static is filled exactly once, even if two threads ask at once.
    static const std::unique_ptr<TDirectionTable> table = FillDirectionTable();
    return *table;
}

} // namespace pictomill
