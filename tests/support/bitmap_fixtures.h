// SPDX-License-Identifier: Apache-2.0
#pragma once
// Small pictures built in code, and a comparison that names the first differing pixel.

#include <gtest/gtest.h>

#include "raster/bitmap.h"
#include "raster/color.h"

namespace pictomill::testing {

TBitmap MakeFilled(int width, int height, TAlphaColor color);

// Opaque, every pixel distinct for sides up to 256: red = x, green = y, blue = (x + y) & 255.
TBitmap MakeGradient(int width, int height);

// Opaque squares of `cell` pixels, a at the top-left, alternating with b.
TBitmap MakeCheckerboard(int width, int height, int cell, TAlphaColor a, TAlphaColor b);

TAlphaColor PixelAt(const TBitmap& bitmap, int x, int y);

// Equal size and every word equal; otherwise says where and how they first differ.
::testing::AssertionResult SameBitmap(const TBitmap& expected, const TBitmap& actual);

// Every channel of actual within tolerance of expected.
::testing::AssertionResult NearColor(TAlphaColor expected, TAlphaColor actual, int tolerance);

std::string ColorText(TAlphaColor color);

} // namespace pictomill::testing
