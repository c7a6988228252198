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

#include "pen_and_ink1.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "effect_host.h"
#include "raster/canvas.h"
#include "raster/numeric.h"
#include "raster/rect.h"

namespace pictomill {

namespace {

constexpr int Pad = 9;           // the input sits at (9, 9) of the padded copy
constexpr int PassOneRows = 350; // intermediate results every this many rows of pass 1
constexpr int PassTwoRows = 175; // and of pass 2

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

// The input padded by 9 on every side, built by four plain copies at (0, 0), (9, 0), (0, 9) and
// (9, 9): the left and top margins repeat the first columns and rows; the right and bottom
// margins hold what a new bitmap holds, transparent black.
TBitmap PaddedCopy(const TBitmap& input) {
    TBitmap padded(input.Width() + 2 * Pad, input.Height() + 2 * Pad);
    const QRect whole(0, 0, input.Width(), input.Height());
    for (auto [x, y] : {std::pair{0, 0}, {Pad, 0}, {0, Pad}, {Pad, Pad}})
        padded.CopyFromBitmap(input, whole, x, y);
    return padded;
}

// Pass 1 over rows y = 5 .. H + 3 of the padded copy: the window of columns u .. u + 8 and rows
// y .. y + 8 decides the input pixel (u - 5, y - 5) at its centre.
void AdaptiveThreshold(const TBitmap& padded, TBitmap& bitmap, int T2, TDirtyRows& dirty) {
    const int W = bitmap.Width();
    const int H = bitmap.Height();
    const int PW = padded.Width();
    const TScopedBitmapData pad(padded);
    // Closed while a partial result is shown, which reads the bitmap.
    std::optional<TScopedBitmapData> out(std::in_place, bitmap, TMapAccess::Write);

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
    const int firstRow = 5;
    const int lastRow = (H + 2 * Pad) - 15;
    if (firstRow <= lastRow)
        for (int r = firstRow; r < firstRow + 9; ++r)
            addRow(r, +1);

    for (int y = firstRow; y <= lastRow; ++y) {
        if (y > firstRow) {
            addRow(y - 1, -1);
            addRow(y + 8, +1);
        }
        if (y % PassOneRows == 0 && dirty.Watched()) {
            out.reset();
            dirty.Show(bitmap, std::pair{RoundHalfEven(y * 0.9), (H + 2 * Pad) - 15});
            out.emplace(bitmap, TMapAccess::Write);
        }
        const TAlphaColor* centreRow = pad.GetScanline(y + 4);
        TAlphaColor* result = out->GetScanline(y - 5);
        dirty.Add(y - 5);
        int SR = 0, SG = 0, SB = 0;
        for (int c = 5; c < 5 + 9; ++c) {
            SR += sumR[std::size_t(c)];
            SG += sumG[std::size_t(c)];
            SB += sumB[std::size_t(c)];
        }
        for (int u = 5; u <= (W + 2 * Pad) - 15; ++u) {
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

// Pass 2, bottom to top over y = H - 3 .. 2 and x = 2 .. W - 3: the kernel weighs every pixel of
// the 5 x 5 window -1, the centre 30 and the pixel two rows below it -5, so its response is
// 31 x centre - 4 x below - (sum of the window), on red + green + blue of the unchanged input.
void InkDetails(const TBitmap& input, TBitmap& bitmap, int T1, TDirtyRows& dirty) {
    const int W = bitmap.Width();
    const int H = bitmap.Height();
    if (W < 5 || H < 5)
        return;
    std::vector<int> v(std::size_t(W) * H); // red + green + blue of each input pixel
    {
        const TScopedBitmapData in(input);
        for (int y = 0; y < H; ++y) {
            const TAlphaColor* row = in.GetScanline(y);
            for (int x = 0; x < W; ++x)
                v[std::size_t(y) * W + x] = RedOf(row[x]) + GreenOf(row[x]) + BlueOf(row[x]);
        }
    }
    auto at = [&](int x, int y) { return v[std::size_t(y) * W + x]; };
    const int threshold = 5 * T1 - 75;

    std::optional<TScopedBitmapData> out(std::in_place, bitmap, TMapAccess::Write);
    std::vector<int> columns(
        static_cast<std::size_t>(W)); // each column's sum over rows y - 2 .. y + 2
    for (int y = H - 3; y >= 2; --y) {
        if (y % PassTwoRows == 0 && dirty.Watched()) {
            out.reset();
            dirty.Show(bitmap, std::nullopt);
            out.emplace(bitmap, TMapAccess::Write);
        }
        dirty.Add(y);
        for (int x = 0; x < W; ++x)
            columns[std::size_t(x)] =
                at(x, y - 2) + at(x, y - 1) + at(x, y) + at(x, y + 1) + at(x, y + 2);
        TAlphaColor* result = out->GetScanline(y);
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

} // namespace

void BWKernel(TBitmap& bitmap, int T1, int T2, const TRunContext& run) {
    if (bitmap.IsEmpty())
        return;
    TBitmap input;
    input.Assign(bitmap);
    const TBitmap padded = PaddedCopy(input);
    TDirtyRows dirty(run);
    AdaptiveThreshold(padded, bitmap, T2, dirty);
    dirty.Show(bitmap, std::pair{RoundHalfEven((bitmap.Height() + 4) * 0.9),
                                 (bitmap.Height() + 2 * Pad) - 30});
    InkDetails(input, bitmap, T1, dirty);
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

namespace {

// The conversion, then its frame and the end of the progress display on the user-interface
// thread, where the frame's canvas may be drawn.
void BW(TEffectHost& host, TBitmap& SourceBmp, const TEffectParameters& T, const TRunContext& run) {
    BWKernel(SourceBmp, T[0], T[1], run);
    host.Synchronize([&] {
        DrawInkFrame(SourceBmp);
        host.ReportProgress(101, 100);
    });
}

} // namespace

void PenAndInk1Preview(TEffectHost& host, const TEffectParameters& T) {
    host.RefreshPreviewSquare();
    BW(host, host.View().PreviewBitmap(), T, host.RunContext(true));
}

void PenAndInk1FullRun(TEffectHost& host, const TEffectParameters& T) {
    TEffectView& view = host.View();
    view.SetProgressLabel(true, QStringLiteral("0%"));
    view.ResultPicture().Assign(view.SourcePicture());
    auto picture = std::make_shared<TBitmap>();
    picture->Assign(view.ResultPicture());
    host.StartWorker(TWorker::FullRun, [&host, picture, T](const TRunContext& run) {
        TBitmap s = std::move(*picture);
        BW(host, s, T, run);
        host.Synchronize([&] {
            TEffectView& v = host.View();
            v.ResultPicture() = std::move(s);
            v.RepaintResult();
            v.PushHistory(v.SourcePicture(), v.ResultPicture());
        });
    });
}

} // namespace pictomill
