#include "style_planes.h"

#include <algorithm>
#include <cmath>

#include "raster/parallel_rows.h"

namespace pictomill {

double StyleScale(int width, int height) {
    return std::max(1.0, std::sqrt(double(width) * double(height)) / 1000.0);
}

TFloatPlane ToneOf(const TBitmap& picture) {
    TFloatPlane tone(picture.Width(), picture.Height());
    if (picture.IsEmpty())
        return tone;
    const TScopedBitmapData data(picture);
    ForRowsInParallel(0, tone.Height, tone.Width, [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            const TAlphaColor* row = data.GetScanline(y);
            float* out = tone.Row(y);
            for (int x = 0; x < tone.Width; ++x) {
                // Premultiplied over white: each channel gains what the alpha leaves uncovered.
                const int white = 255 - AlphaOf(row[x]);
                const int luma = 299 * (RedOf(row[x]) + white) + 587 * (GreenOf(row[x]) + white) +
                                 114 * (BlueOf(row[x]) + white);
                out[x] = float(luma) * (1.0f / 255000.0f);
            }
        }
    });
    return tone;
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
            double sum = 0;
            for (int k = 0; k < 2 * r + 1; ++k)
                sum += line[std::size_t(k)];
            for (int x = 0; x < W; ++x) {
                row[x] = float(sum * scale);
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
    for (int k = -r; k <= r; ++k) {
        const float* row = plane.Row(std::clamp(k, 0, H - 1)) + x0;
        for (int i = 0; i < n; ++i)
            sums[std::size_t(i)] += row[i];
    }
    for (int y = 0; y < H; ++y) {
        float* row = plane.Row(y) + x0;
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
    ForRowsInParallel(0, plane.Width, plane.Height,
                      [&](int from, int to) { BlurColumns(plane, radius, from, to); });
}

void GaussianBlur(TFloatPlane& plane, double sigma) {
    if (sigma < 0.5)
        return;
    // Three boxes of width w have the variance 3 (w^2 - 1) / 12 = sigma^2.
    const int radius =
        std::max(1, int(std::lround((std::sqrt(4.0 * sigma * sigma + 1.0) - 1.0) / 2.0)));
    for (int pass = 0; pass < 3; ++pass)
        BoxBlur(plane, radius);
}

float SampleBilinear(const TFloatPlane& plane, float x, float y) {
    x = std::clamp(x, 0.0f, float(plane.Width - 1));
    y = std::clamp(y, 0.0f, float(plane.Height - 1));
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
