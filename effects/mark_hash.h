// SPDX-License-Identifier: Apache-2.0
#pragma once
// MarkHash: the ink effects' stand-in for chance. A mark's length, weight, waver or place is a
// hash of the integers that name it (its layer, its line, its segment), so the same mark comes
// out the same whatever order, thread or tile draws it, and no generator state is shared.

#include <cstdint>

namespace pictomill {

// One integer mixed into a running hash (the finaliser of a well-known 32-bit mixer).
constexpr std::uint32_t MixIn(std::uint32_t h, std::int32_t v) {
    h ^= std::uint32_t(v) + 0x7F4A7C15u + (h << 6) + (h >> 2);
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

// A well-mixed 32-bit value of the integers given.
template <class... Ints> constexpr std::uint32_t MarkHash(Ints... values) {
    std::uint32_t h = 0x9E3779B9u;
    ((h = MixIn(h, std::int32_t(values))), ...);
    return h;
}

// The hash as a fraction in [0, 1), taking `shift` as which of its bytes to start from, so one
// hash gives a mark several independent-looking fractions.
constexpr float MarkFraction(std::uint32_t hash, int shift = 0) {
    return float((hash >> shift) & 0xFFFFu) * (1.0f / 65536.0f);
}

} // namespace pictomill
