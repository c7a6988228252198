// SPDX-License-Identifier: Apache-2.0
#pragma once
// The working planes of the three stylised effects (Pencil Sketch 3, Oil Painting, Cartoon) and
// the few filters they share: one float a pixel, the picture's tone or one colour channel, and
// blurs made of running box sums.
//
// Determinism: every filter here computes each output from its own inputs in a fixed order, and
// splits only whole rows (or whole columns) among threads, so the bytes never depend on how many
// threads ran.

#include <cstddef>
#include <vector>

#include "raster/bitmap.h"

namespace pictomill {

struct TFloatPlane {
    int Width = 0;
    int Height = 0;
    std::vector<float> Pixels;

    TFloatPlane() = default;
    TFloatPlane(int width, int height)
        : Width(width)
        , Height(height)
        , Pixels(std::size_t(width) * std::size_t(height)) {}
    float* Row(int y) { return Pixels.data() + std::size_t(y) * std::size_t(Width); }
    const float* Row(int y) const { return Pixels.data() + std::size_t(y) * std::size_t(Width); }
    float At(int x, int y) const { return Row(y)[x]; }
};

// How many times bigger than a one-megapixel photograph the picture is, along a side (at least
// 1): the stylised effects grow their marks with it, so a 12-megapixel photograph seen whole
// looks like the sample seen whole. A preview passes the full picture's scale, so the square
// shows what the full run will paint there.
double StyleScale(int width, int height);

// The side, in picture pixels, of the working pixel the effects measure the picture's form in:
// 1 up to 2.5 megapixels, then growing with the scale, so big pictures cost little more than
// that and look the same, the marks themselves being drawn at full size.
int WorkingStep(double scale);

// The picture's tone, 0 (black) .. 1 (white), a transparent pixel read as white paper under it;
// with step > 1 the mean of each step x step block (the last ones clipped by the picture).
TFloatPlane ToneOf(const TBitmap& picture, int step = 1);

// The same picture's red, green and blue (0..1), three floats a pixel in a row, over white.
struct TColourPlane {
    int Width = 0;
    int Height = 0;
    std::vector<float> Values;

    float* Row(int y) { return Values.data() + std::size_t(y) * std::size_t(Width) * 3; }
    const float* Row(int y) const {
        return Values.data() + std::size_t(y) * std::size_t(Width) * 3;
    }
};
TColourPlane ColoursOf(const TBitmap& picture, int step = 1);

// Row y of a picture `width` pixels wide, read from a plane made with ToneOf(picture, step):
// bilinear between the centres of the working pixels.
void UpsampleRow(const TFloatPlane& plane, int step, int y, int width, float* out);

// A box blur of radius r (2r + 1 wide) along rows, then along columns; edges repeat the border
// pixel.
void BoxBlur(TFloatPlane& plane, int radius);
// A Gaussian of that standard deviation (pixels): sampled for small ones, three box blurs for
// the others; below 0.3 nothing.
void GaussianBlur(TFloatPlane& plane, double sigma);

// Bilinear sample with coordinates clamped to the plane.
float SampleBilinear(const TFloatPlane& plane, float x, float y);

} // namespace pictomill
