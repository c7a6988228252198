// SPDX-License-Identifier: Apache-2.0
#include "effects/style_planes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "raster/parallel_rows.h"

namespace pictomill {

// Turns a bitmap into float planes of tone or colour, one cell per block of step x step pixels,
// and blurs, samples and enlarges such planes. ToneOf and ColoursOf both sum through ForBlocks,
// which splits the work by whole rows of blocks, so no two threads add into the same cell. The
// blurs change their plane in place, first along rows, then along columns, repeating the border
// pixel outwards. UpsampleRow goes back to picture size and needs the step the plane was made
// with.
double StyleScale(int width, int height) {
    return std::max(1.0, std::sqrt(double(width) * double(height)) / 1000.0);
}

// The quotient is cut to a whole number: a 4000 x 3000 picture has scale 3.46, and 3.46 / 1.6 =
// 2.16 gives blocks of 2 x 2.
int WorkingStep(double scale) {
    return std::max(1, int(scale / 1.6));
}

namespace {

// Calls add(x, y, r, g, b) for every pixel, channels 0..255 over white, and then store(X, Y, n)
// for each block of step x step pixels with the n pixels it held; block rows in parallel.
template <class Add, class Store>
void ForBlocks(const TBitmap& picture, int step, const Add& add, const Store& store) {
    const int W = picture.Width(), H = picture.Height();
    // Rounded up, so a leftover strip gets its own cell: 10 pixels at step 4 make (10 + 3) / 4 = 3
    // cells.
    const int w = (W + step - 1) / step, h = (H + step - 1) / step;
    const TScopedBitmapData data(picture);
    ForRowsInParallel(0, h, std::int64_t(w) * step * step, [&](int from, int to) {
        for (int Y = from; Y < to; ++Y) {
            const int y1 = std::min(H, (Y + 1) * step);
            for (int y = Y * step; y < y1; ++y) {
                const TAlphaColor* row = data.GetScanline(y);
                for (int x = 0; x < W; ++x) {
                    // Adding 255 - alpha lays a pixel with premultiplied channels over white:
                    // alpha 128 and red 64 give 64 + 127 = 191.
                    const int white = 255 - AlphaOf(row[x]);
                    add(x / step, Y, RedOf(row[x]) + white, GreenOf(row[x]) + white,
                        BlueOf(row[x]) + white);
                }
            }
            // Runs once all pixel rows of this block row are summed, so store may divide in place.
            // Clipped blocks divide by the pixels they really hold: at width 10 and step 4 the
            // last is 10 - 8 = 2 wide.
            for (int X = 0; X < w; ++X)
                store(X, Y, (std::min(W, (X + 1) * step) - X * step) * (y1 - Y * step));
        }
    });
}

} // namespace

TFloatPlane ToneOf(const TBitmap& picture, int step) {
    const int W = picture.Width(), H = picture.Height();
    TFloatPlane tone((W + step - 1) / step, (H + step - 1) / step);
    if (picture.IsEmpty())
        return tone;
    ForBlocks(
        picture, step,
        [&](int X, int Y, int r, int g, int b) {
            // The weights add up to 1000, so a white pixel adds 255000 and the mean comes out as
            // 1. Whole numbers stay exact in a float up to 2^24, which covers a white 8 x 8 block
            // (16320000).
            tone.Row(Y)[X] += float(299 * r + 587 * g + 114 * b);
        },
        [&](int X, int Y, int n) { tone.Row(Y)[X] /= 255000.0f * float(n); });
    return tone;
}

TColourPlane ColoursOf(const TBitmap& picture, int step) {
    const int W = picture.Width(), H = picture.Height();
    TColourPlane colours{(W + step - 1) / step, (H + step - 1) / step, {}};
    // The new floats start at zero, which the sums below rely on.
    colours.Values.resize(std::size_t(colours.Width) * colours.Height * 3);
    if (picture.IsEmpty())
        return colours;
    ForBlocks(
        picture, step,
        [&](int X, int Y, int r, int g, int b) {
            float* c = colours.Row(Y) + 3 * X;
            c[0] += float(r);
            c[1] += float(g);
            c[2] += float(b);
        },
        [&](int X, int Y, int n) {
            float* c = colours.Row(Y) + 3 * X;
            for (int k = 0; k < 3; ++k)
                c[k] /= 255.0f * float(n);
        });
    return colours;
}

void UpsampleRow(const TFloatPlane& plane, int step, int y, int width, float* out) {
    // At step 1 the plane has the picture's own size, so the row is copied; width must not exceed
    // the plane's.
    if (step == 1) {
        std::copy_n(plane.Row(y), width, out);
        return;
    }
    // Maps pixel centre to cell centre: at step 2, row 1 lies at 1.5 / 2 - 0.5 = 0.25, a quarter
    // of the way from cell 0 to cell 1. Row 0 would lie at -0.25 and is clamped to 0.
    const float v =
        std::clamp((float(y) + 0.5f) / float(step) - 0.5f, 0.0f, float(plane.Height - 1));
    const int v0 = int(v), v1 = std::min(v0 + 1, plane.Height - 1);
    const float fv = v - float(v0);
    const float* a = plane.Row(v0);
    const float* b = plane.Row(v1);
    for (int x = 0; x < width; ++x) {
        const float u =
            std::clamp((float(x) + 0.5f) / float(step) - 0.5f, 0.0f, float(plane.Width - 1));
        const int u0 = int(u), u1 = std::min(u0 + 1, plane.Width - 1);
        const float fu = u - float(u0);
        const float top = a[u0] + fu * (a[u1] - a[u0]);
        const float bottom = b[u0] + fu * (b[u1] - b[u0]);
        out[x] = top + fv * (bottom - top);
    }
}

namespace {

void BlurRows(TFloatPlane& plane, int r) {
    const int W = plane.Width;
    ForRowsInParallel(0, plane.Height, W, [&](int from, int to) {
        std::vector<float> line(std::size_t(W) + 2 * std::size_t(r));
        const double scale = 1.0 / (2 * r + 1);
        for (int y = from; y < to; ++y) {
            float* row = plane.Row(y);
            // The row with r copies of its border pixel on either side.
            std::fill_n(line.begin(), r, row[0]);
            std::copy_n(row, W, line.begin() + r);
            std::fill_n(line.begin() + r + W, r, row[W - 1]);
            // Each value is read from the padded copy, so writing the row cannot disturb the sum.
            // The sum is a double to keep rounding from building up along the row.
            double sum = 0;
            for (int k = 0; k < 2 * r + 1; ++k)
                sum += line[std::size_t(k)];
            for (int x = 0; x < W; ++x) {
                row[x] = float(sum * scale);
                // After the last pixel the next value to add would lie one past the end of line.
                if (x + 1 < W)
                    sum += double(line[std::size_t(x + 2 * r + 1)]) - line[std::size_t(x)];
            }
        }
    });
}

// Columns x0..x1-1, top to bottom with one running sum a column. A row is overwritten once the
// sums have read it; the r + 1 latest original rows are kept in a ring for the sums to subtract.
void BlurColumns(TFloatPlane& plane, int r, int x0, int x1) {
    const int H = plane.Height;
    const int n = x1 - x0;
    const double scale = 1.0 / (2 * r + 1);
    std::vector<double> sums(std::size_t(n), 0.0);
    std::vector<float> ring(std::size_t(n) * std::size_t(r + 1));
    auto original = [&](int y) -> const float* { // rows not yet overwritten, or in the ring
        return ring.data() + std::size_t(y % (r + 1)) * std::size_t(n);
    };
    // The window of row 0: rows above the top count as row 0, which therefore enters r + 1 times.
    for (int k = -r; k <= r; ++k) {
        const float* row = plane.Row(std::clamp(k, 0, H - 1)) + x0;
        for (int i = 0; i < n; ++i)
            sums[std::size_t(i)] += row[i];
    }
    for (int y = 0; y < H; ++y) {
        float* row = plane.Row(y) + x0;
        // Must come before the row is overwritten. With r = 2 the ring has three slots, and row 3
        // replaces row 0, last subtracted at y = 2.
        std::copy_n(row, n, ring.data() + std::size_t(y % (r + 1)) * std::size_t(n));
        for (int i = 0; i < n; ++i)
            row[i] = float(sums[std::size_t(i)] * scale);
        if (y + 1 == H)
            break;
        const int addY = std::min(y + r + 1, H - 1);
        const float* add = addY > y ? plane.Row(addY) + x0 : original(addY);
        const float* sub = original(std::max(y - r, 0));
        for (int i = 0; i < n; ++i)
            sums[std::size_t(i)] += double(add[i]) - sub[i];
    }
}

} // namespace

void BoxBlur(TFloatPlane& plane, int radius) {
    if (radius <= 0 || plane.Width == 0 || plane.Height == 0)
        return;
    BlurRows(plane, radius);
    // Each band of columns has its own sums and ring, so the bands share no state.
    ForRowsInParallel(0, plane.Width, plane.Height,
                      [&](int from, int to) { BlurColumns(plane, radius, from, to); });
}

namespace {

// A sampled Gaussian, radius 3 sigma, along rows then along columns (for small sigmas, which
// box sums would round to whole pixels).
void KernelBlur(TFloatPlane& plane, double sigma) {
    const int r = int(std::ceil(3 * sigma));
    std::vector<float> kernel(static_cast<std::size_t>(2 * r + 1));
    // Dividing by this sum makes the weights add up to 1, so a flat plane keeps its level.
    double sum = 0;
    for (int k = -r; k <= r; ++k)
        sum += std::exp(-k * k / (2 * sigma * sigma));
    for (int k = -r; k <= r; ++k)
        kernel[std::size_t(k + r)] = float(std::exp(-k * k / (2 * sigma * sigma)) / sum);
    const int W = plane.Width, H = plane.Height;
    ForRowsInParallel(0, H, W, [&](int from, int to) {
        std::vector<float> line(static_cast<std::size_t>(W + 2 * r));
        for (int y = from; y < to; ++y) {
            float* row = plane.Row(y);
            for (int x = -r; x < W + r; ++x)
                line[std::size_t(x + r)] = row[std::clamp(x, 0, W - 1)];
            for (int x = 0; x < W; ++x) {
                float v = 0;
                for (int k = 0; k <= 2 * r; ++k)
                    v += kernel[std::size_t(k)] * line[std::size_t(x + k)];
                row[x] = v;
            }
        }
    });
    // The column pass needs the row pass's result unchanged, while plane is being overwritten,
    // hence the copy.
    const TFloatPlane rows = plane;
    ForRowsInParallel(0, H, W, [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            float* out = plane.Row(y);
            std::fill_n(out, W, 0.0f);
            for (int k = -r; k <= r; ++k) {
                const float* in = rows.Row(std::clamp(y + k, 0, H - 1));
                const float w = kernel[std::size_t(k + r)];
                for (int x = 0; x < W; ++x)
                    out[x] += w * in[x];
            }
        }
    });
}

} // namespace

void GaussianBlur(TFloatPlane& plane, double sigma) {
    if (sigma < 0.3 || plane.Width == 0 || plane.Height == 0)
        return;
    // Whole-pixel boxes are too coarse for small sigmas: sigma 1 would round to radius 1, with
    // variance 2 instead of 1. At 2.5 the radius is 2 and the variance 6 against 6.25.
    if (sigma < 2.5) {
        KernelBlur(plane, sigma);
        return;
    }
    // Three boxes of radius r have the variance r (r + 1) = sigma^2.
    const int radius =
        std::max(1, int(std::lround((std::sqrt(4.0 * sigma * sigma + 1.0) - 1.0) / 2.0)));
    // Repeated boxes approach a Gaussian, and the running sums keep the cost per pixel independent
    // of the radius.
    for (int pass = 0; pass < 3; ++pass)
        BoxBlur(plane, radius);
}

float SampleBilinear(const TFloatPlane& plane, float x, float y) {
    x = std::clamp(x, 0.0f, float(plane.Width - 1));
    y = std::clamp(y, 0.0f, float(plane.Height - 1));
    // Stops at the last but one column, so x = 9 in a plane 10 wide gives x0 = 8 and fx = 1, which
    // reads column 9. A plane one pixel wide uses column 0 twice; an empty plane is not allowed.
    const int x0 = std::min(int(x), plane.Width - 2 < 0 ? 0 : plane.Width - 2);
    const int y0 = std::min(int(y), plane.Height - 2 < 0 ? 0 : plane.Height - 2);
    const int x1 = std::min(x0 + 1, plane.Width - 1);
    const int y1 = std::min(y0 + 1, plane.Height - 1);
    const float fx = x - float(x0), fy = y - float(y0);
    const float top = plane.At(x0, y0) + fx * (plane.At(x1, y0) - plane.At(x0, y0));
    const float bottom = plane.At(x0, y1) + fx * (plane.At(x1, y1) - plane.At(x0, y1));
    return top + fy * (bottom - top);
}

} // namespace pictomill
