// SPDX-License-Identifier: Apache-2.0
#include "raster/turn.h"

#include <cmath>
#include <cstdint>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "raster/numeric.h"

namespace pictomill {

namespace {

constexpr int FractionBits = 32; // source positions are 32.32 fixed point
constexpr double One = 4294967296.0;

// cos and sin of an angle in degrees, exact for whole quarter turns so that a 90-degree turn
// keeps its sides (a bounding box of 49.9999 would truncate to 49).
void CosSin(double angle, double& c, double& s) {
    const double quarters = angle / 90.0;
    if (quarters == std::floor(quarters)) {
        static constexpr double cosines[4] = {1, 0, -1, 0};
        static constexpr double sines[4] = {0, 1, 0, -1};
        const int q = ((int(quarters) % 4) + 4) % 4;
        c = cosines[q];
        s = sines[q];
        return;
    }
    const double radians = angle * M_PI / 180.0;
    c = std::cos(radians);
    s = std::sin(radians);
}

std::int64_t Fixed(double v) {
    return std::llround(v * One);
}

// a + (b - a) x f / 256 in every channel at once, f in 0..256, truncated: red with blue and
// alpha with green travel in two 16-bit lanes each, whose products stay below 65536. Truncating
// both colour and alpha keeps every colour channel within its alpha.
TAlphaColor Lerp(TAlphaColor a, TAlphaColor b, std::uint32_t f) {
    const std::uint32_t g = 256 - f;
    const std::uint32_t rb = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    const std::uint32_t ag =
        (((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
    return rb | ag;
}

// Lerp(Lerp(top[0], top[1], fx), Lerp(bottom[0], bottom[1], fx), fy): the same truncated sums
// channel by channel, the four pixels' sixteen channels in the 16-bit lanes of two registers.
// No sum passes 255 x 256, so none leaves its lane.
TAlphaColor Bilinear(const TAlphaColor* top, const TAlphaColor* bottom, std::uint32_t fx,
                     std::uint32_t fy) {
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    auto weights = [](std::uint32_t f) { // (256 - f) in lanes 0..3, f in lanes 4..7
        const __m128i pair = _mm_cvtsi32_si128(int((256 - f) | (f << 16)));
        const __m128i doubled = _mm_unpacklo_epi16(pair, pair);
        return _mm_unpacklo_epi32(doubled, doubled);
    };
    const __m128i wx = weights(fx);
    const __m128i pixels =
        _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top)),
                           _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom)));
    const __m128i topProducts = _mm_mullo_epi16(_mm_unpacklo_epi8(pixels, zero), wx);
    const __m128i bottomProducts = _mm_mullo_epi16(_mm_unpackhi_epi8(pixels, zero), wx);
    // The top row's lerp in lanes 0..3, the bottom row's in lanes 4..7.
    const __m128i rows =
        _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(topProducts, bottomProducts),
                                     _mm_unpackhi_epi64(topProducts, bottomProducts)),
                       8);
    const __m128i products = _mm_mullo_epi16(rows, weights(fy));
    const __m128i sum = _mm_srli_epi16(_mm_add_epi16(products, _mm_srli_si128(products, 8)), 8);
    return TAlphaColor(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
#else
    return Lerp(Lerp(top[0], top[1], fx), Lerp(bottom[0], bottom[1], fx), fy);
#endif
}

} // namespace

TTurn::TTurn(int width, int height, double angle)
    : width_(width)
    , height_(height) {
    double c, s;
    CosSin(angle, c, s);
    const double boundsW = width * std::abs(c) + height * std::abs(s);
    const double boundsH = width * std::abs(s) + height * std::abs(c);
    turnedSize_ = QSize(Trunc(boundsW), Trunc(boundsH));
    // Inverse of q = R (p - source centre) + bounds centre, with R turning clockwise on screen:
    // p = R^T (q - bounds centre) + source centre, at the turned pixel's centre (X + 0.5,
    // Y + 0.5), shifted by half a pixel so that source pixel i sits at i.
    ux_ = Fixed(c);
    uy_ = Fixed(s);
    u0_ = Fixed(c * 0.5 + s * 0.5 - c * boundsW / 2 - s * boundsH / 2 + width / 2.0 - 0.5);
    vx_ = Fixed(-s);
    vy_ = Fixed(c);
    v0_ = Fixed(-s * 0.5 + c * 0.5 + s * boundsW / 2 - c * boundsH / 2 + height / 2.0 - 0.5);
}

TAlphaColor TTurn::Sample(const TBitmapData& source, std::int64_t u, std::int64_t v) const {
    const std::int64_t x0 = u >> FractionBits; // arithmetic shift: floor
    const std::int64_t y0 = v >> FractionBits;
    if (x0 < -1 || y0 < -1 || x0 >= width_ || y0 >= height_)
        return 0;
    const std::uint32_t fx = std::uint32_t((u >> (FractionBits - 8)) & 0xFF);
    const std::uint32_t fy = std::uint32_t((v >> (FractionBits - 8)) & 0xFF);
    const int x = int(x0);
    const int y = int(y0);
    if (x >= 0 && y >= 0 && x + 1 < width_ && y + 1 < height_) {
        const TAlphaColor* top = source.GetScanline(y) + x;
        const TAlphaColor* bottom = source.GetScanline(y + 1) + x;
        return Lerp(Lerp(top[0], top[1], fx), Lerp(bottom[0], bottom[1], fx), fy);
    }
    // At the edge: what lies beyond the source is transparent black.
    auto at = [&](int px, int py) -> TAlphaColor {
        return (px < 0 || py < 0 || px >= width_ || py >= height_) ? 0 : source.GetPixel(px, py);
    };
    return Lerp(Lerp(at(x, y), at(x + 1, y), fx), Lerp(at(x, y + 1), at(x + 1, y + 1), fx), fy);
}

int TTurn::Alpha(const TBitmapData& source, int X, int Y) const {
    return AlphaAt(source, u0_ + ux_ * X + uy_ * Y, v0_ + vx_ * X + vy_ * Y);
}

TAlphaColor TTurn::Pixel(const TBitmapData& source, int X, int Y) const {
    return Sample(source, u0_ + ux_ * X + uy_ * Y, v0_ + vx_ * X + vy_ * Y);
}

void TTurn::FillRow(const TBitmapData& source, TAlphaColor* out, int Y, int first, int last) const {
    // Stepping adds exactly what Pixel multiplies: integer arithmetic, so the same bytes.
    std::int64_t u = u0_ + ux_ * first + uy_ * Y;
    std::int64_t v = v0_ + vx_ * first + vy_ * Y;
    // Most of a row samples well inside the source: that case is Sample's first branch, kept
    // here in the loop with one unsigned comparison per axis; the edges go through Sample.
    const auto innerWidth = std::uint64_t(width_ - 1);
    const auto innerHeight = std::uint64_t(height_ - 1);
    for (int X = first; X <= last; ++X, u += ux_, v += vx_) {
        const std::int64_t x0 = u >> FractionBits;
        const std::int64_t y0 = v >> FractionBits;
        if (std::uint64_t(x0) < innerWidth && std::uint64_t(y0) < innerHeight) {
            const std::uint32_t fx = std::uint32_t((u >> (FractionBits - 8)) & 0xFF);
            const std::uint32_t fy = std::uint32_t((v >> (FractionBits - 8)) & 0xFF);
            const TAlphaColor* top = source.GetScanline(int(y0)) + x0;
            const TAlphaColor* bottom = source.GetScanline(int(y0) + 1) + x0;
            out[X - first] = Bilinear(top, bottom, fx, fy);
        } else {
            out[X - first] = Sample(source, u, v);
        }
    }
}

} // namespace pictomill
