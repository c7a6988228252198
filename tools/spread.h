// SPDX-License-Identifier: Apache-2.0
#pragma once
// The mean and standard deviation of a set of values, which the generators use to bring their
// fields to a chosen contrast and the tests to judge a texture's grain.

#include <algorithm>
#include <cmath>
#include <vector>

namespace pictomill::tools {

struct TSpread {
    double Mean;
    double Deviation;
};

inline TSpread SpreadOf(const std::vector<double>& values) {
    double sum = 0, squares = 0;
    for (double v : values) {
        sum += v;
        squares += v * v;
    }
    const double mean = sum / double(values.size());
    // Rounding can leave a flat set's variance a hair below zero.
    return {mean, std::sqrt(std::max(0.0, squares / double(values.size()) - mean * mean))};
}

} // namespace pictomill::tools
