// SPDX-License-Identifier: Apache-2.0
#pragma once
// The numeric conventions every pixel routine shares. Floats become integers by Floor unless a
// routine says otherwise; rounding to nearest sends ties to the even integer; integer division
// truncates toward zero (which is what C++ '/' on int already does, so no helper is needed).

#include <cmath>
#include <cstdint>

namespace pictomill {

// Greatest integer not above v. Callers keep v within the 32-bit range.
inline std::int32_t Floor(double v) {
    return static_cast<std::int32_t>(std::floor(v));
}

// Nearest integer, ties to the even one (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
inline std::int32_t RoundHalfEven(double v) {
    const double r = std::floor(v);
    const double frac = v - r;
    if (frac > 0.5 || (frac == 0.5 && std::fmod(r, 2.0) != 0.0))
        return static_cast<std::int32_t>(r) + 1;
    return static_cast<std::int32_t>(r);
}

// Fraction dropped toward zero.
inline std::int32_t Trunc(double v) {
    return static_cast<std::int32_t>(std::trunc(v));
}

} // namespace pictomill
