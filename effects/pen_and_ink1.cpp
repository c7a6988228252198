// SPDX-License-Identifier: Apache-2.0
// Pen and Ink 1: the picture becomes a pure black-and-white ink drawing in a thin black frame.
// Pass 1 compares each pixel with the mean of its 9 x 9 neighbourhood, which gives white paper
// and the large black areas; pass 2 adds ink where a 5 x 5 sharpening filter finds fine dark
// detail.
//
// How the parameters feel:
//   T1 "Level of details"  higher inks more of the fine detail of pass 2.
//   T2 "Darken/Lighten"    higher raises the threshold of pass 1: more black.
//
// The 9 x 9 sums slide: each row's window adds one row of column sums and drops one, and each
// pixel's window adds one column sum and drops one, so a pixel costs the same whatever the window.

#include "effects/pen_and_ink1.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "effects/host/effect_host.h"
#include "raster/canvas.h"
#include "raster/numeric.h"
#include "raster/parallel_rows.h"
#include "raster/rect.h"

namespace pictomill {

namespace {

constexpr int Pad = 9;           // the input sits at (9, 9) of the padded copy
constexpr int PassOneRows = 350; // intermediate results every this many rows of pass 1
constexpr int PassTwoRows = 175; // and of pass 2
// A chunk of a few hundred thousand pixels already pays for a second thread.
constexpr long long ParallelChunkPixels = 1 << 16;

// The rows written since the last intermediate result was shown. Only a full run watches them;
// a preview converts the square it shows anyway.
class TDirtyRows {
public:
    explicit TDirtyRows(const TRunContext& run)
        : run_(run)
        , watched_(!run.Preview && run.ShowsChanges()) {}

    bool Watched() const { return watched_; }
    void Add(int row) {
        first_ = std::min(first_, row);
        last_ = std::max(last_, row);
    }
    // Shows the partial result, after a progress figure when the step has one, and starts a new
    // range.
    void Show(const TBitmap& bitmap, std::optional<std::pair<int, int>> progress) {
        if (watched_) {
            if (progress)
                run_.ReportProgress(progress->first, progress->second);
            run_.Show(bitmap,
                      first_ <= last_ ? RectI(0, first_, bitmap.Width(), last_ + 1) : QRect());
        }
        first_ = std::numeric_limits<int>::max();
        last_ = std::numeric_limits<int>::min();
    }

private:
    const TRunContext& run_;
    const bool watched_;
    int first_ = std::numeric_limits<int>::max();
    int last_ = std::numeric_limits<int>::min();
};

// The input padded by 9 on every side, as four plain copies at (0, 0), (9, 0), (0, 9) and (9, 9)
// would leave it: the left and top margins repeat the first columns and rows; the right and
// bottom margins hold what a new bitmap holds, transparent black. Each padded pixel is written
// once, from the input pixel the last of those copies put there.
TBitmap PaddedCopy(const TBitmap& input) {
    const int W = input.Width();
    const int H = input.Height();
    TBitmap padded(W + 2 * Pad, H + 2 * Pad);
    // The input line the last covering copy put at padded line p (-1: none).
    auto from = [](int p, int size) {
        return p >= Pad && p - Pad < size ? p - Pad : (p < size ? p : -1);
    };
    std::vector<int> columns(std::size_t(padded.Width()));
    for (int px = 0; px < padded.Width(); ++px)
        columns[std::size_t(px)] = from(px, W);
    const TScopedBitmapData in(input);
    TScopedBitmapData out(padded, TMapAccess::Write);
    ForRowsInParallel(0, padded.Height(), padded.Width(), [&](int first, int end) {
        for (int py = first; py < end; ++py) {
            TAlphaColor* row = out.GetScanline(py);
            const int sy = from(py, H);
            if (sy < 0) {
                std::fill(row, row + padded.Width(), Colors::TransparentBlack);
                continue;
            }
            const TAlphaColor* source = in.GetScanline(sy);
            for (int px = 0; px < padded.Width(); ++px) {
                const int sx = columns[std::size_t(px)];
                row[px] = sx < 0 ? Colors::TransparentBlack : source[sx];
            }
        }
    });
    return padded;
}

// Rows are independent in both passes, so each pass runs in chunks that end where a partial
// result is due, and a chunk's rows are shared among the cores.

// Pass 1 over rows y = 5 .. H + 3 of the padded copy: the window of columns u .. u + 8 and rows
// y .. y + 8 decides the input pixel (u - 5, y - 5) at its centre.
void ThresholdRows(const TBitmapData& pad, TBitmapData& out, int W, int T2, int first, int end) {
    const int PW = W + 2 * Pad;
    // Column sums of red, green and blue over the window's nine rows, one entry per column.
    std::vector<int> sumR(std::size_t(PW), 0), sumG(sumR), sumB(sumR);
    auto addRow = [&](int row, int sign) {
        const TAlphaColor* p = pad.GetScanline(row);
        for (int c = 0; c < PW; ++c) {
            sumR[std::size_t(c)] += sign * RedOf(p[c]);
            sumG[std::size_t(c)] += sign * GreenOf(p[c]);
            sumB[std::size_t(c)] += sign * BlueOf(p[c]);
        }
    };
    for (int r = first; r < first + 9; ++r)
        addRow(r, +1);
    for (int y = first; y < end; ++y) {
        if (y > first) {
            addRow(y - 1, -1);
            addRow(y + 8, +1);
        }
        const TAlphaColor* centreRow = pad.GetScanline(y + 4);
        TAlphaColor* result = out.GetScanline(y - 5);
        int SR = 0, SG = 0, SB = 0;
        for (int c = 5; c < 5 + 9; ++c) {
            SR += sumR[std::size_t(c)];
            SG += sumG[std::size_t(c)];
            SB += sumB[std::size_t(c)];
        }
        for (int u = 5; u <= PW - 15; ++u) {
            if (u > 5) {
                SR += sumR[std::size_t(u + 8)] - sumR[std::size_t(u - 1)];
                SG += sumG[std::size_t(u + 8)] - sumG[std::size_t(u - 1)];
                SB += sumB[std::size_t(u + 8)] - sumB[std::size_t(u - 1)];
            }
            const TAlphaColor centre = centreRow[u + 4];
            const int Rc = RedOf(centre), Gc = GreenOf(centre), Bc = BlueOf(centre);
            // The 80 neighbours' sums over 20, against per-channel offsets lowered by T2.
            const int tR = ((SR - Rc) / 20 + 308 - T2) / 6;
            const int tG = ((SG - Gc) / 20 + 341 - T2) / 6;
            const int tB = ((SB - Bc) / 20 + 261 - T2) / 6;
            result[u - 5] = (Rc + Gc + Bc > tR + tG + tB) ? Colors::White : Colors::Black;
        }
    }
}

void AdaptiveThreshold(const TBitmap& padded, TBitmap& bitmap, int T2, TDirtyRows& dirty) {
    const int W = bitmap.Width();
    const int H = bitmap.Height();
    const TScopedBitmapData pad(padded);
    const int firstRow = 5;
    const int lastRow = (H + 2 * Pad) - 15;
    for (int first = firstRow; first <= lastRow;) {
        const int end = std::min(lastRow + 1, (first / PassOneRows + 1) * PassOneRows);
        {
            // Closed before a partial result is shown, which reads the bitmap.
            TScopedBitmapData out(bitmap, TMapAccess::Write);
            ForRowsInParallel(
                first, end, W, [&](int from, int to) { ThresholdRows(pad, out, W, T2, from, to); },
                ParallelChunkPixels);
        }
        dirty.Add(first - 5);
        dirty.Add(end - 1 - 5);
        if (end <= lastRow && dirty.Watched())
            dirty.Show(bitmap, std::pair{RoundHalfEven(end * 0.9), (H + 2 * Pad) - 15});
        first = end;
    }
}

// Pass 2 over rows y = H - 3 .. 2 and x = 2 .. W - 3: the kernel weighs every pixel of the
// 5 x 5 window -1, the centre 30 and the pixel two rows below it -5, so its response is
// 31 x centre - 4 x below - (sum of the window), on red + green + blue of the unchanged input.
void InkRows(const std::vector<std::uint16_t>& v, TBitmapData& out, int W, int T1, int first,
             int end) {
    auto at = [&](int x, int y) { return int(v[std::size_t(y) * W + x]); };
    const int threshold = 5 * T1 - 75;
    std::vector<int> columns(
        static_cast<std::size_t>(W)); // each column's sum over rows y - 2 .. y + 2
    for (int y = first; y < end; ++y) {
        for (int x = 0; x < W; ++x)
            columns[std::size_t(x)] =
                at(x, y - 2) + at(x, y - 1) + at(x, y) + at(x, y + 1) + at(x, y + 2);
        TAlphaColor* result = out.GetScanline(y);
        int window = columns[0] + columns[1] + columns[2] + columns[3] + columns[4];
        for (int x = 2; x <= W - 3; ++x) {
            if (x > 2)
                window += columns[std::size_t(x + 2)] - columns[std::size_t(x - 3)];
            const int response = 31 * at(x, y) - 4 * at(x, y + 2) - window;
            if (response < threshold)
                result[x] = Colors::Black;
        }
    }
}

// Red + green + blue of every input pixel, from the padded copy's interior.
std::vector<std::uint16_t> ChannelSums(const TBitmap& padded, int W, int H) {
    std::vector<std::uint16_t> v(std::size_t(W) * H);
    const TScopedBitmapData pad(padded);
    ForRowsInParallel(0, H, W, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const TAlphaColor* row = pad.GetScanline(y + Pad) + Pad;
            for (int x = 0; x < W; ++x)
                v[std::size_t(y) * W + x] =
                    std::uint16_t(RedOf(row[x]) + GreenOf(row[x]) + BlueOf(row[x]));
        }
    });
    return v;
}

// The rows go bottom to top, as the partial results show them.
void InkDetails(const TBitmap& padded, TBitmap& bitmap, int T1, TDirtyRows& dirty) {
    const int W = bitmap.Width();
    const int H = bitmap.Height();
    if (W < 5 || H < 5)
        return;
    const std::vector<std::uint16_t> v = ChannelSums(padded, W, H);
    for (int last = H - 3; last >= 2;) {
        if (last % PassTwoRows == 0 && dirty.Watched())
            dirty.Show(bitmap, std::nullopt);
        // Down to just above the next row where a partial result is due, or to row 2.
        const int first = std::max(2, ((last - 1) / PassTwoRows) * PassTwoRows + 1);
        {
            TScopedBitmapData out(bitmap, TMapAccess::ReadWrite);
            ForRowsInParallel(
                first, last + 1, W, [&](int from, int to) { InkRows(v, out, W, T1, from, to); },
                ParallelChunkPixels);
        }
        dirty.Add(first);
        dirty.Add(last);
        last = first - 1;
    }
}

} // namespace

void BWKernel(TBitmap& bitmap, int T1, int T2, const TRunContext& run) {
    if (bitmap.IsEmpty())
        return;
    // The padded copy is the only copy of the input: both passes read it, and the bitmap
    // becomes the drawing.
    const TBitmap padded = PaddedCopy(bitmap);
    TDirtyRows dirty(run);
    AdaptiveThreshold(padded, bitmap, T2, dirty);
    dirty.Show(bitmap, std::pair{RoundHalfEven((bitmap.Height() + 4) * 0.9),
                                 (bitmap.Height() + 2 * Pad) - 30});
    InkDetails(padded, bitmap, T1, dirty);
}

void DrawInkFrame(TBitmap& bitmap) {
    TCanvas canvas(bitmap);
    if (!canvas.BeginScene())
        return;
    canvas.Stroke.Color = Colors::Black;
    canvas.Stroke.Thickness = 3;
    canvas.DrawRect(RectF(0, 0, bitmap.Width() - 1, bitmap.Height() - 1), 1.0);
    canvas.EndScene();
}

TEffectParameters PenAndInk1Parameters(const TSliderValues& p) {
    return {Floor(p[0]), Floor(p[1]), 0, 0, 0};
}

void PenAndInk1Preview(TEffectHost& host, const TEffectParameters& T) {
    host.RefreshPreviewSquare();
    BWKernel(host.View().PreviewBitmap(), T[0], T[1], host.PreviewContext());
}

TRunOutcome PenAndInk1FullRun(const TFullRunInput& input) {
    TBitmap s = std::move(input.Canvas);
    BWKernel(s, input.T[0], input.T[1], input.Run);
    return TRunOutcome::Done(std::move(s));
}

} // namespace pictomill
