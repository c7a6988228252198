// SPDX-License-Identifier: Apache-2.0
// Pencil Sketch 1: a colour photograph becomes a pencil drawing. Flat areas are filled with a
// scanned pencil-shading texture whose tone follows the brightness of the picture; edges are drawn
// as darkened copies of their left neighbour. The picture is turned by 30 degrees first, so the
// texture's horizontal strokes come out slanted, and turned back afterwards.
//
// How the parameters feel:
//   T1 "Edge threshold"     low: almost everything is an edge, a dark scratchy drawing;
//                           high: almost all texture, a soft shaded drawing.
//   T2 "Edge intensity"     how much darker the edges are drawn (by 2 x T2).
//   T3 "Darken/Lighten"     shifts the shading by 2 x (T3 - 127): below 127 darker.
//   T4 "Level of contrast"  stretches the shading around mid-grey.
//   T5 "Color intensity"    percentage of the picture's colour kept, the rest grey (0..99).

#include "effects/pencil_sketch1.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <memory>
#include <vector>

#include "effects/host/effect_host.h"
#include "effects/host/effect_random.h"
#include "effects/media/repository.h"
#include "raster/canvas.h"
#include "raster/geometry.h"
#include "raster/numeric.h"
#include "raster/parallel_rows.h"
#include "raster/rect.h"

namespace pictomill {

namespace {

constexpr float FitLimit = 5000.0f;
constexpr double TurnAngle = 30.0;

// The texture tone (R + G + B) div 3 of every texel, stored column by column. A pixel's three
// samples all come from one texel (their column offsets are Random(1) draws, always 0), and
// neighbouring pixels read the same column at random rows: column-major keeps those reads in a
// few cache lines instead of one line per row of the texture.
class TToneColumns {
public:
    explicit TToneColumns(const TBitmap& texture)
        : height_(texture.Height())
        , tones_(std::size_t(texture.Width()) * texture.Height()) {
        const TScopedBitmapData data(texture);
        if (!data.IsMapped())
            return;
        for (int y = 0; y < texture.Height(); ++y) {
            const TAlphaColor* row = data.GetScanline(y);
            for (int x = 0; x < texture.Width(); ++x)
                tones_[std::size_t(x) * height_ + y] =
                    std::uint8_t((RedOf(row[x]) + GreenOf(row[x]) + BlueOf(row[x])) / 3);
        }
    }
    const std::uint8_t* Column(int x) const { return tones_.data() + std::size_t(x) * height_; }

private:
    int height_;
    std::vector<std::uint8_t> tones_;
};

} // namespace

QSizeF FitWithin(int width, int height) {
    float w = float(width);
    float h = float(height);
    if (w > FitLimit) {
        w = FitLimit;
        h = float(double(height) * FitLimit / width);
    }
    if (h > FitLimit) {
        h = FitLimit;
        w = float(double(width) * FitLimit / height);
    }
    return QSizeF(w, h);
}

std::uint64_t PencilSketch1TurnedBytes(int width, int height) {
    constexpr double TurnedPictures = 2, PixelBytes = 4;
    const QSizeF fitted = FitWithin(width, height);
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    const double turnedW = fitted.width() * c + fitted.height() * s;
    const double turnedH = fitted.width() * s + fitted.height() * c;
    return std::uint64_t(TurnedPictures * turnedW * turnedH * PixelBytes);
}

namespace {

// The last two rows and columns take no sketch (a result lands up and left of its pixel).
void ClearUnsketchedBorder(TBitmapData& dst, int W, int H) {
    for (int y = 0; y < H; ++y) {
        TAlphaColor* row = dst.GetScanline(y);
        const int from = y >= H - 2 ? 0 : std::max(0, W - 2);
        std::fill(row + from, row + W, Colors::TransparentBlack);
    }
}

// What the source alone decides for a pixel: textured, with its brightness, or an edge, with the
// sum of its two edge strengths.
struct TPixelKind {
    bool Textured;
    int Value;
};
// Four kinds are written at once as (flag, value) pairs of 32-bit lanes.
static_assert(sizeof(TPixelKind) == 8 && offsetof(TPixelKind, Value) == 4 && sizeof(bool) == 1);

// The parameters and tables of one sketch, and the three steps that make a band of rows.
//
// Only the generator makes a pixel depend on the pixels before it, and it only decides, per
// pixel, whether the texture row is kept and which row is sampled. So a band is made in three
// steps: what the source decides (rows in parallel), the generator's draws (in order, a thin
// pass), and the colours (rows in parallel). The bytes are the same as walking pixel by pixel.
class TSketcher {
public:
    TSketcher(const TBitmapData& src, int W, const TEffectParameters& T, const TBitmap& texture)
        : src_(src)
        , W_(W)
        , T_(T)
        , tones_(texture)
        , texH_(texture.Height()) {
        random_.Reseed(EffectRandom::DefaultSeed);
    }

    static constexpr int BandRows = 32;
    // A band of a photograph's width is a few hundred thousand pixels: worth a second thread.
    static constexpr long long ParallelBandPixels = 1 << 16;

    // What the source decides for rows first..end-1 (all within 1..H-2), row y at band row
    // y - first.
    void Classify(int first, int end) {
        kinds_.resize(std::size_t(end - first) * W_);
        rows_.resize(kinds_.size());
        ForRowsInParallel(
            first, end, W_,
            [&](int from, int to) {
                for (int y = from; y < to; ++y)
                    ClassifyRow(y, &kinds_[std::size_t(y - first) * W_]);
            },
            ParallelBandPixels);
    }

    // The generator's walk over classified row y (band row bandRow), rows in order: row v of
    // the texture per textured pixel, with KeptRowFlag when the row is kept (which also
    // lightens it).
    static constexpr std::uint32_t KeptRowFlag = 0x80000000u;
    void Draw(int y, int bandRow) {
        const TPixelKind* kind = &kinds_[std::size_t(bandRow) * W_];
        std::uint32_t* row = &rows_[std::size_t(bandRow) * W_];
        const int keptTextureRow = (y % (texH_ - 2)) + 1;
        for (int x = 1; x <= W_ - 2; ++x) {
            if (random_.Random(100) >= 92)
                keepRow_ = random_.Random(100) > 50;
            if (kind[x].Textured) {
                row[x] = keepRow_ ? std::uint32_t(keptTextureRow) | KeptRowFlag
                                  : std::uint32_t(random_.Random(texH_ - 2) + 1);
                random_.Skip<3>(); // the Random(1) column offsets of the three samples
            } else {
                keepRow_ = random_.Random(100) > 50;
            }
        }
    }

    // The colours of the drawn rows into band, row y at band row y - first.
    void Colour(int first, int end, std::vector<TAlphaColor>& band) const {
        band.resize(kinds_.size());
        ForRowsInParallel(
            first, end, W_,
            [&](int from, int to) {
                for (int y = from; y < to; ++y) {
                    const std::size_t at = std::size_t(y - first) * W_;
                    ColourRow(y, &kinds_[at], &rows_[at], &band[at]);
                }
            },
            ParallelBandPixels);
    }

private:
    void ClassifyRow(int y, TPixelKind* kind) const {
        const TAlphaColor* above = src_.GetScanline(y - 1);
        const TAlphaColor* row = src_.GetScanline(y);
        const TAlphaColor* below = src_.GetScanline(y + 1);
        int x = 1;
#ifdef __SSE2__
        for (; x + 3 <= W_ - 2; x += 4)
            ClassifyFour(above + x, row + x, below + x, kind + x);
#endif
        for (; x <= W_ - 2; ++x) {
            const TAlphaColor C = row[x];
            const int edgeLeft =
                (ColorDifference(C, row[x - 1]) + ColorDifference(C, above[x - 1])) / 4;
            const int edgeUp =
                (ColorDifference(C, above[x]) + ColorDifference(C, below[x - 1])) / 4;
            if (edgeLeft < T_[0] && edgeUp < T_[0])
                kind[x] = {true, (3 * RedOf(C) + 6 * GreenOf(C) + BlueOf(C)) / 10};
            else
                kind[x] = {false, edgeLeft + edgeUp};
        }
    }

#ifdef __SSE2__
    // ClassifyRow's pixels x .. x + 3 (pointers at x), the same integers in the 32-bit lanes of
    // SSE2 registers: the channel distances as saturated differences either way, summed per
    // pixel; luma div 10 as (luma x 6554) >> 16, exact for luma <= 2550.
    void ClassifyFour(const TAlphaColor* above, const TAlphaColor* row, const TAlphaColor* below,
                      TPixelKind* kind) const {
        auto load = [](const TAlphaColor* p) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        };
        const __m128i lowBytes = _mm_set1_epi32(0x00FF00FF);
        const __m128i ones = _mm_set1_epi16(1);
        const __m128i C = load(row);
        auto difference = [&](__m128i other) { // ColorDifference per lane
            const __m128i d =
                _mm_and_si128(_mm_or_si128(_mm_subs_epu8(C, other), _mm_subs_epu8(other, C)),
                              _mm_set1_epi32(0x00FFFFFF));
            const __m128i pairs = _mm_add_epi16(_mm_and_si128(d, lowBytes),
                                                _mm_and_si128(_mm_srli_epi32(d, 8), lowBytes));
            return _mm_madd_epi16(pairs, ones);
        };
        const __m128i edgeLeft = _mm_srli_epi32(
            _mm_add_epi32(difference(load(row - 1)), difference(load(above - 1))), 2);
        const __m128i edgeUp =
            _mm_srli_epi32(_mm_add_epi32(difference(load(above)), difference(load(below - 1))), 2);
        const __m128i threshold = _mm_set1_epi32(T_[0]);
        const __m128i textured =
            _mm_and_si128(_mm_cmplt_epi32(edgeLeft, threshold), _mm_cmplt_epi32(edgeUp, threshold));
        const __m128i byte = _mm_set1_epi32(0xFF);
        const __m128i red = _mm_and_si128(_mm_srli_epi32(C, 16), byte);
        const __m128i green = _mm_and_si128(_mm_srli_epi32(C, 8), byte);
        const __m128i blue = _mm_and_si128(C, byte);
        const __m128i weighted = _mm_add_epi32(
            _mm_add_epi32(_mm_add_epi32(red, _mm_slli_epi32(red, 1)),
                          _mm_add_epi32(_mm_slli_epi32(green, 2), _mm_slli_epi32(green, 1))),
            blue);
        const __m128i luma = _mm_mulhi_epu16(weighted, _mm_set1_epi32(6554));
        const __m128i value =
            _mm_or_si128(_mm_and_si128(textured, luma),
                         _mm_andnot_si128(textured, _mm_add_epi32(edgeLeft, edgeUp)));
        const __m128i flag = _mm_and_si128(textured, _mm_set1_epi32(1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(kind), _mm_unpacklo_epi32(flag, value));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(kind + 2), _mm_unpackhi_epi32(flag, value));
    }
#endif

    void ColourRow(int y, const TPixelKind* kind, const std::uint32_t* rows,
                   TAlphaColor* out) const {
        const int T2 = T_[1], T3 = T_[2], T4 = T_[3], T5 = T_[4];
        const int shift = 2 * T3 - 254;
        const TAlphaColor* row = src_.GetScanline(y);
        for (int x = 1; x <= W_ - 2; ++x) {
            const TAlphaColor L = row[x - 1];
            if (AlphaOf(row[x]) == 0) {
                out[x - 1] = Colors::TransparentBlack;
            } else if (kind[x].Textured) {
                // The left neighbour rounded down to tens, shifted by brightness minus the tone
                // of the texture sample at column 2 x luma.
                const int luma = kind[x].Value;
                const bool kept = rows[x] & KeptRowFlag;
                const int tone = tones_.Column(2 * luma)[rows[x] & ~KeptRowFlag];
                const int Rq = (RedOf(L) / 10) * 10;
                const int Gq = (GreenOf(L) / 10) * 10;
                const int Bq = (BlueOf(L) / 10) * 10;
                int delta = luma - tone + shift;
                if (kept)
                    delta += luma / 2;
                delta += (luma * T4) / 64 - T4;
                const int grey = Clamp255((Rq + Gq + Bq) / 3 + delta);
                auto mix = [&](int q) {
                    return (Clamp255(q + delta) * T5 + grey * (100 - T5)) / 100;
                };
                out[x - 1] = MakeOpaqueColor(mix(Rq), mix(Gq), mix(Bq));
            } else {
                // The left neighbour darkened by 2 x T2 and by both edge strengths.
                const int darken = 255 - 2 * T2 - kind[x].Value;
                const int vR = Clamp255(RedOf(L) + darken);
                const int vG = Clamp255(GreenOf(L) + darken);
                const int vB = Clamp255(BlueOf(L) + darken);
                const int g3 = ((100 - T5) * (vR + vG + vB)) / 3;
                out[x - 1] = MakeOpaqueColor((T5 * vR + g3) / 100, (T5 * vG + g3) / 100,
                                             (T5 * vB + g3) / 100);
            }
        }
    }

    const TBitmapData& src_;
    const int W_;
    const TEffectParameters T_;
    const TToneColumns tones_;
    const int texH_;
    EffectRandom::TLocalGenerator random_;
    bool keepRow_ = false;
    std::vector<TPixelKind> kinds_;
    std::vector<std::uint32_t> rows_;
};

// Sketches the W x H picture of src into dst, which may be the same pixels: a result lands one
// row up and one column left of the pixel it is made from. A band's results are written only
// after the band has been read, and land on rows no later band reads (the band from row y reads
// rows y - 1 and on, and the bands before it wrote up to row y - 2). Every pixel the sketch does
// not draw ends transparent black, as on a cleared bitmap.
bool Sketch(const TBitmapData& src, TBitmapData& dst, int W, int H, const TEffectParameters& T,
            const TBitmap& texture, const TRunContext& run) {
    TSketcher sketcher(src, W, T, texture);
    std::vector<TAlphaColor> band;
    for (int first = 1; first <= H - 2; first += TSketcher::BandRows) {
        const int end = std::min(first + TSketcher::BandRows, H - 1);
        sketcher.Classify(first, end);
        // The generator's pass is where the run spends its serial time: progress and cancel are
        // answered there, row by row, and the rows drawn before a cancel are still finished.
        int drawnEnd = first;
        for (; drawnEnd < end; ++drawnEnd) {
            if (drawnEnd % 50 == 0)
                run.ReportProgress(drawnEnd, H);
            if (run.CancelRequested())
                break;
            sketcher.Draw(drawnEnd, drawnEnd - first);
        }
        sketcher.Colour(first, drawnEnd, band);
        for (int y = first; y < drawnEnd; ++y)
            std::copy_n(&band[std::size_t(y - first) * W], W - 2, dst.GetScanline(y - 1));
        if (drawnEnd < end)
            return false;
    }
    ClearUnsketchedBorder(dst, W, H);
    return true;
}

} // namespace

bool PencilSketchKernel(const TBitmap& source, TBitmap& dest, const TEffectParameters& T,
                        const TBitmap& texture, const TRunContext& run) {
    dest.SetSize(source.Width(), source.Height());
    const TScopedBitmapData src(source);
    TScopedBitmapData dst(dest, TMapAccess::Write);
    return Sketch(src, dst, source.Width(), source.Height(), T, texture, run);
}

bool PencilSketchInPlace(TBitmap& picture, const TEffectParameters& T, const TBitmap& texture,
                         const TRunContext& run) {
    TScopedBitmapData pixels(picture, TMapAccess::ReadWrite);
    return Sketch(pixels, pixels, picture.Width(), picture.Height(), T, texture, run);
}

TEffectParameters PencilSketch1Parameters(const TSliderValues& p) {
    return {Floor(p[0]), Floor(p[1]), Floor(p[2]), Floor(p[3]), Floor(p[4] / 2.56)};
}

void PencilSketch1Preview(TEffectHost& host, const TEffectParameters& T) {
    TEffectView& view = host.View();
    TBitmap& preview = view.PreviewBitmap();
    const int a = preview.Width();
    const int b = preview.Height();
    host.RefreshPreviewSquare();
    view.SetPreviewSquareVisible(false);

    TBitmap sketch = std::move(preview);
    sketch.Rotate(TurnAngle);
    PencilSketchInPlace(sketch, T, host.Repository().PencilTexture(), host.PreviewContext());
    sketch.Rotate(-TurnAngle);

    preview.SetSize(a, b);
    TCanvas canvas(preview);
    if (canvas.BeginScene()) {
        canvas.DrawBitmap(sketch, CentreRect(QSize(sketch.Width(), sketch.Height()), QSizeF(a, b)),
                          RectF(0, 0, a, b), 1.0, false);
        canvas.EndScene();
    }
    view.SetPreviewSquareVisible(true);
}

TRunOutcome PencilSketch1FullRun(const TFullRunInput& input) {
    // Fitting and turning only touch the run's private copy, so they happen on the worker too
    // and the window stays responsive for big pictures.
    TBitmap SourceBmp = std::move(input.Canvas);
    const QSizeF fitted = FitWithin(SourceBmp.Width(), SourceBmp.Height());
    // A picture that already fits would only be redrawn one to one, an exact copy.
    if (fitted != QSizeF(SourceBmp.Width(), SourceBmp.Height()))
        ResizeBitmapTo(SourceBmp, RectF(0, 0, fitted.width(), fitted.height()));
    SourceBmp.Rotate(TurnAngle);
    if (!PencilSketchInPlace(SourceBmp, input.T, input.Repository.PencilTexture(), input.Run))
        return TRunOutcome::Stopped();
    TBitmap DestBmp = std::move(SourceBmp);
    DestBmp.RotateKeepingCentre(-TurnAngle, fitted);
    return TRunOutcome::Done(std::move(DestBmp));
}

} // namespace pictomill
