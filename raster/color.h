// SPDX-License-Identifier: Apache-2.0
#pragma once
// Colours are 32-bit words 0xAARRGGBB: alpha in bits 31..24, then red, green, blue.
// Bitmaps store them premultiplied by alpha, so an opaque colour reads back exactly as written.
//
// None of the packing functions masks its inputs: callers pass channels already in 0..255, and a
// larger value spills into the neighbouring channel. That is deliberate: the effects' inner loops
// clamp once and must not pay for a second clamp here.

#include <cstdint>

namespace pictomill {

using TAlphaColor = std::uint32_t;

namespace Colors {
inline constexpr TAlphaColor White = 0xFFFFFFFFu;
inline constexpr TAlphaColor Grey = 0xFF808080u;
inline constexpr TAlphaColor Black = 0xFF000000u;
inline constexpr TAlphaColor TransparentBlack = 0x00000000u;
} // namespace Colors

constexpr TAlphaColor MakeOpaqueColor(std::int32_t r, std::int32_t g, std::int32_t b) {
    return 0xFF000000u | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b);
}

constexpr TAlphaColor MakeArgbColor(std::int32_t a, std::int32_t r, std::int32_t g,
                                    std::int32_t b) {
    return (std::uint32_t(a) << 24) | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) |
           std::uint32_t(b);
}

constexpr std::int32_t AlphaOf(TAlphaColor c) {
    return std::int32_t((c >> 24) & 0xFF);
}
constexpr std::int32_t RedOf(TAlphaColor c) {
    return std::int32_t((c >> 16) & 0xFF);
}
constexpr std::int32_t GreenOf(TAlphaColor c) {
    return std::int32_t((c >> 8) & 0xFF);
}
constexpr std::int32_t BlueOf(TAlphaColor c) {
    return std::int32_t(c & 0xFF);
}

// A channel value clamped to 0..255: the one clamp pixel code applies before packing.
constexpr std::int32_t Clamp255(std::int32_t v) {
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// |red difference| + |green difference| + |blue difference|, alpha ignored: 0..765.
constexpr std::int32_t ColorDifference(TAlphaColor c1, TAlphaColor c2) {
    auto distance = [](std::int32_t a, std::int32_t b) { return a > b ? a - b : b - a; };
    return distance(RedOf(c1), RedOf(c2)) + distance(GreenOf(c1), GreenOf(c2)) +
           distance(BlueOf(c1), BlueOf(c2));
}

// Straight (non-premultiplied) colour to the stored form: each colour channel becomes
// round(channel x alpha / 255), exact for every input; alpha 0 gives transparent black.
constexpr TAlphaColor PremultiplyColor(TAlphaColor c) {
    const std::uint32_t a = std::uint32_t(AlphaOf(c));
    if (a == 255)
        return c;
    auto scale = [a](std::uint32_t v) {
        // round(v * a / 255) for v, a in 0..255, by the usual exact divide-by-255 trick.
        const std::uint32_t t = v * a + 128;
        return (t + (t >> 8)) >> 8;
    };
    return (a << 24) | (scale(std::uint32_t(RedOf(c))) << 16) |
           (scale(std::uint32_t(GreenOf(c))) << 8) | scale(std::uint32_t(BlueOf(c)));
}

} // namespace pictomill
