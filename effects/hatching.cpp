// SPDX-License-Identifier: Apache-2.0
// Crosshatching: a pen drawing whose tone is built from layers of parallel strokes, as a pen
// artist builds it. The lightest tones get one layer of lines; darker ones add a second layer
// across it, then a third and a fourth between the two, and only in the deepest shadows do the
// lines grow heavier. Each layer's lines are thinned evenly where the tone lightens (every other
// line, then every fourth), so a stroke ends where its tone no longer needs it, and light tones
// keep evenly spaced lines rather than random ones.
//
// The strokes are laid in patches around the points of a jittered grid. Where the picture has
// form, each patch turns its layers to follow the smoothed structure tensor (the first layer runs
// along the form, the second across it); where it is flat, every patch takes the same fixed
// family of directions, so the hatching runs on unbroken. Each stroke varies a little in length,
// weight and waver, pressed at its start and lifting at its end, and where two patches meet
// their strokes interleave raggedly instead of ending on a seam. Outlines are coherent lines
// drawn along the form (coherent_lines.h). The paper stays pure white.
//
// Every stroke is a function of its position: a pixel finds which stroke of which patch covers
// it from integer names hashed (mark_hash.h), so any tile or thread draws the same picture.
//
// How the parameters feel:
//   T1 "Stroke length"    from short dashes to long strokes across the form.
//   T2 "Edge intensity"   how dark and bold the outlines are; 0 draws none.
//   T3 "Darken/Lighten"   the hatching's overall value: low darker, high lighter.
//   T4 "Line spacing"     from fine close hatching to broad open lines.
//   T5 "Sepia coloring"   from black ink to sepia.

#include "effects/hatching.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "effects/ink_drawing.h"
#include "effects/mark_hash.h"
#include "effects/structure_tensor.h"
#include "raster/parallel_rows.h"

namespace pictomill {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr int Layers = 4;
// Each layer's turn from the first: the second crosses it, the third and fourth halve the angles
// between those two.
constexpr std::array<float, Layers> LayerTurn = {0.0f, Pi / 2, Pi / 4, -Pi / 4};
// Where the picture is flat, the first layer rises to the right at 45 degrees, as a right hand
// hatches (y runs downwards).
constexpr float FixedAngle = -Pi / 4;
// The share of the paper one full layer inks.
constexpr float LayerCoverage = 0.3f;
// The mean share of a line's band that a stroke covers, for its width and gaps: the segment
// (0.88 of its length on average) times the mean of the pressure profile (0.87).
constexpr float StrokeFill = 0.766f;
// How much lighter than the middle of a stroke the tone may be where the stroke still runs on,
// in shares of the layer's strokes.
constexpr float Slack = 0.3f;

// The hatching's measures in picture pixels.
struct THatchMeasures {
    float Spacing; // between the centres of neighbouring lines of a layer
    float Length;  // of a stroke's segment, at most
    float Width;   // of a stroke at full pressure, on average
    float Waver;   // the most a stroke strays sideways
    float Patch;   // between the points of the patches' grid
};

THatchMeasures MeasuresOf(const TEffectParameters& T, double scale) {
    THatchMeasures m{};
    m.Spacing = float((2.2 + T[3] / 64.0) * scale);
    m.Length = m.Spacing * float(2.5 + T[0] / 26.0);
    m.Width = LayerCoverage * m.Spacing / StrokeFill;
    m.Waver = 0.1f * m.Spacing;
    m.Patch = std::max(m.Length * 0.8f, 4 * m.Spacing);
    return m;
}

// sin(2 pi t) within 0.002, for a stroke's waver.
float Wave(float t) {
    t -= std::floor(t);
    const float v = t < 0.5f ? 2 * t : 2 * t - 1;
    const float s = 16 * v * (1 - v) / (5 - 4 * v * (1 - v));
    return t < 0.5f ? s : -s;
}

// 0..7 with its three bits reversed: the order in which the lines of a group of eight are laid,
// each new one halfway between two already laid.
int EvenOrder(int line) {
    const int b = line & 7;
    return ((b & 1) << 2) | (b & 2) | ((b & 4) >> 2);
}

float Smoothstep(float low, float high, float x) {
    const float t = std::clamp((x - low) / (high - low), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// A patch: its centre and, per layer, the unit vector its strokes run along.
struct TPatch {
    float X = 0, Y = 0;
    std::array<float, Layers> AlongX{}, AlongY{};
};

// The patches on a jittered grid covering the picture, each turned by the form around it.
class TPatchGrid {
public:
    TPatchGrid(int width, int height, float spacing, const TFlowField& flow, int step)
        : spacing_(spacing)
        , columns_(int(std::ceil(float(width) / spacing)) + 1)
        , rows_(int(std::ceil(float(height) / spacing)) + 1)
        , patches_(std::size_t(columns_) * std::size_t(rows_)) {
        for (int j = 0; j < rows_; ++j)
            for (int i = 0; i < columns_; ++i) {
                const std::uint32_t h = MarkHash(i, j, 7);
                TPatch& p = patches_[std::size_t(j) * columns_ + i];
                p.X = (float(i) + 0.25f + 0.5f * MarkFraction(h)) * spacing;
                p.Y = (float(j) + 0.25f + 0.5f * MarkFraction(h, 16)) * spacing;
                const float angle = AngleAt(flow, p.X / float(step), p.Y / float(step));
                for (int k = 0; k < Layers; ++k) {
                    p.AlongX[std::size_t(k)] = std::cos(angle + LayerTurn[std::size_t(k)]);
                    p.AlongY[std::size_t(k)] = std::sin(angle + LayerTurn[std::size_t(k)]);
                }
            }
    }

    // The patch whose strokes cover picture point (x, y): the nearest of the four around it,
    // except that a stroke of a neighbour that lies nearly as near reaches over, stroke by
    // stroke, so the border between patches is ragged. `lineOf(patch)` names the stroke line of
    // the first layer that the point lies on in that patch.
    template <class LineOf> const TPatch& At(float x, float y, const LineOf& lineOf) const {
        const int i0 = std::clamp(int(std::floor(x / spacing_ - 0.5f)), 0, columns_ - 2);
        const int j0 = std::clamp(int(std::floor(y / spacing_ - 0.5f)), 0, rows_ - 2);
        std::array<float, 4> distance{};
        std::array<int, 4> index{};
        float nearest = 1e30f;
        const float norm = 1.0f / (spacing_ * spacing_);
        for (int c = 0; c < 4; ++c) {
            index[std::size_t(c)] = (j0 + (c >> 1)) * columns_ + i0 + (c & 1);
            const TPatch& p = patches_[std::size_t(index[std::size_t(c)])];
            const float dx = x - p.X, dy = y - p.Y;
            distance[std::size_t(c)] = (dx * dx + dy * dy) * norm;
            nearest = std::min(nearest, distance[std::size_t(c)]);
        }
        constexpr float Reach = 0.3f; // how far, in squared patch spacings, a stroke reaches over
        int best = 0;
        float bestScore = 1e30f;
        for (int c = 0; c < 4; ++c) {
            if (distance[std::size_t(c)] > nearest + Reach)
                continue;
            const TPatch& p = patches_[std::size_t(index[std::size_t(c)])];
            const float score = distance[std::size_t(c)] -
                                Reach * MarkFraction(MarkHash(index[std::size_t(c)], lineOf(p)));
            if (score < bestScore) {
                bestScore = score;
                best = c;
            }
        }
        return patches_[std::size_t(index[std::size_t(best)])];
    }

private:
    // The first layer's angle at working pixel (x, y): along the form where the picture has
    // some, the fixed family where it is flat, turned between the two by the doubled angles
    // (a direction and its opposite are one) and rounded to steps of 7.5 degrees, so that
    // neighbouring patches of nearly one direction share one and their lines run on.
    static float AngleAt(const TFlowField& flow, float x, float y) {
        const int ix = std::clamp(int(x), 0, flow.Width - 1);
        const int iy = std::clamp(int(y), 0, flow.Height - 1);
        const float form = Smoothstep(0.012f, 0.04f, flow.Strength.At(ix, iy)) *
                           Smoothstep(0.25f, 0.6f, flow.Coherence.At(ix, iy));
        const float tx = flow.Tx(ix, iy), ty = flow.Ty(ix, iy);
        const float cx = (1 - form) * std::cos(2 * FixedAngle) + form * (tx * tx - ty * ty);
        const float cy = (1 - form) * std::sin(2 * FixedAngle) + form * (2 * tx * ty);
        constexpr float Step = Pi / 24;
        return std::round(0.5f * std::atan2(cy, cx) / Step) * Step;
    }

    float spacing_;
    int columns_, rows_;
    std::vector<TPatch> patches_;
};

// How much of each layer a darkness needs: the layers fill one after the other to their
// coverage, and past the fourth every line grows heavier. Fraction: the share of a layer's
// strokes drawn; Weight: their width over the usual.
struct TLayerShare {
    std::array<float, Layers> Fraction{};
    float Weight = 1.0f;
};

TLayerShare ShareOf(float darkness) {
    TLayerShare share;
    float paper = 1.0f; // the share of paper the layers so far leave bare
    for (int k = 0; k < Layers; ++k) {
        // This layer's coverage c leaves paper x (1 - c) bare.
        const float needed = 1.0f - (1.0f - darkness) / paper;
        if (needed <= LayerCoverage) {
            share.Fraction[std::size_t(k)] = std::max(0.0f, needed) / LayerCoverage;
            return share;
        }
        share.Fraction[std::size_t(k)] = 1.0f;
        paper *= 1.0f - LayerCoverage;
    }
    const float each = 1.0f - std::pow(std::max(1.0f - darkness, 0.0f), 1.0f / Layers);
    share.Weight = each / LayerCoverage;
    return share;
}

// The ink of layer k's stroke at picture point (x, y) in `patch`: the share of the layer's
// strokes that the tone here draws is `fraction`. A stroke is drawn whole, or not at all, by
// the tone at its middle (`centreFraction` of the layer's strokes, for a point in picture pixels),
// so that small changes of tone do not break it into crumbs; only where the tone here is much
// lighter does it stop short.
template <class CentreFraction>
float StrokeInk(const TPatch& patch, int k, float x, float y, float fraction, float weight,
                const THatchMeasures& m, const CentreFraction& centreFraction) {
    const float ax = patch.AlongX[std::size_t(k)], ay = patch.AlongY[std::size_t(k)];
    // Across and along the layer, from the picture's corner, so patches of one direction share
    // their lines exactly.
    const float phase = (y * ax - x * ay) / m.Spacing + 0.618f * float(k);
    const float lineF = std::floor(phase);
    const int line = int(lineF);
    const std::uint32_t lineHash = MarkHash(k, line);
    const float along = (x * ax + y * ay) / m.Length + MarkFraction(lineHash);
    const float segmentF = std::floor(along);
    const std::uint32_t h = MarkHash(k, line, int(segmentF));
    // Lighter tones keep the lines of a group of eight in an even order, each stroke a little
    // earlier or later than its line.
    const float priority = (float(EvenOrder(line)) + MarkFraction(h)) * (1.0f / 8.0f);
    if (priority >= fraction + Slack)
        return 0.0f;
    const float start = 0.12f * MarkFraction(h, 8), end = 1.0f - 0.12f * MarkFraction(h, 16);
    const float a = along - segmentF;
    if (a <= start || a >= end)
        return 0.0f;
    const float t = (a - start) / (end - start);
    // The stroke's middle, back from across and along the layer to the picture.
    const float across = (lineF + 0.5f - 0.618f * float(k)) * m.Spacing;
    const float middle = (segmentF + 0.5f * (start + end) - MarkFraction(lineHash)) * m.Length;
    const float wanted = centreFraction(across * -ay + middle * ax, across * ax + middle * ay);
    const float local = fraction;
    fraction = std::min(fraction + Slack, wanted);
    if (priority >= fraction)
        return 0.0f;
    // Pressed on at the start, lifting off towards the end.
    const float pressure = 0.35f + 0.65f * std::min({1.0f, t / 0.15f, (1.0f - t) / 0.25f});
    const float fade = std::min(1.0f, (fraction - priority) * 8.0f) *
                       std::min(1.0f, 0.4f + (local + Slack - priority) * 4.0f);
    const float strokeWeight = 0.75f + 0.5f * MarkFraction(h, 4);
    const float halfWidth = std::min(0.5f * m.Width * weight * strokeWeight * pressure * fade,
                                     0.5f * m.Spacing - m.Waver - 0.5f);
    const float waver = m.Waver * Wave(1.1f * t + MarkFraction(lineHash, 12));
    const float distance = std::abs((phase - lineF - 0.5f) * m.Spacing - waver);
    return std::clamp(halfWidth + 0.5f - distance, 0.0f, 1.0f);
}

} // namespace

bool HatchingKernel(const TBitmap& source, TBitmap& dest, const TEffectParameters& T, double scale,
                    const TRepository&, const TRunContext& run) {
    const int W = source.Width(), H = source.Height();
    dest.SetSize(W, H);
    if (source.IsEmpty())
        return true;
    constexpr int Total = 4;
    run.ReportProgress(0, Total);

    // Tone, form and outlines at working resolution.
    const int step = WorkingStep(scale);
    const double ws = scale / step;
    const TFloatPlane tone = ToneOf(source, step);
    const TFloatPlane darkness = InkDarkness(tone, T[2], ws);
    run.ReportProgress(1, Total);
    if (run.CancelRequested())
        return false;
    const THatchMeasures m = MeasuresOf(T, scale);
    // The tone a stroke is chosen by, smoothed over a few lines.
    TFloatPlane strokeTone = darkness;
    GaussianBlur(strokeTone, 1.5 * m.Spacing / step);
    const TPatchGrid patches(W, H, m.Patch, FlowFieldOf(tone, 0.5 * m.Patch / step, 1.0 * ws),
                             step);
    run.ReportProgress(2, Total);
    if (run.CancelRequested())
        return false;
    const TFloatPlane outlines = InkOutlines(tone, T[1], 0.996f, ws);
    run.ReportProgress(3, Total);
    if (run.CancelRequested())
        return false;

    LayInk(source, dest, InkColourOf(T[4]), [&](int y, float* coverage) {
        std::vector<float> dark(static_cast<std::size_t>(W)), lines(static_cast<std::size_t>(W));
        UpsampleRow(darkness, step, y, W, dark.data());
        UpsampleRow(outlines, step, y, W, lines.data());
        const float fy = float(y) + 0.5f;
        for (int x = 0; x < W; ++x) {
            const float D = dark[std::size_t(x)];
            float ink = 0.0f;
            if (D > 0.002f) {
                const float fx = float(x) + 0.5f;
                const TLayerShare share = ShareOf(D);
                const TPatch& patch = patches.At(fx, fy, [&](const TPatch& p) {
                    return int(std::floor((fy * p.AlongX[0] - fx * p.AlongY[0]) / m.Spacing));
                });
                float paper = 1.0f;
                // A layer is looked at where the one before is mostly drawn: only there can
                // its strokes reach, from a darker middle.
                for (int k = 0;
                     k < Layers && (k == 0 || share.Fraction[std::size_t(k) - 1] >= 0.6f); ++k) {
                    const auto centre = [&](float cx, float cy) {
                        const float d = SampleBilinear(strokeTone, cx / float(step) - 0.5f,
                                                       cy / float(step) - 0.5f);
                        return ShareOf(d).Fraction[std::size_t(k)];
                    };
                    paper *= 1.0f - StrokeInk(patch, k, fx, fy, share.Fraction[std::size_t(k)],
                                              share.Weight, m, centre);
                }
                ink = 1.0f - paper;
            }
            coverage[x] = 1.0f - (1.0f - ink) * (1.0f - lines[std::size_t(x)]);
        }
    });
    run.ReportProgress(Total, Total);
    return true;
}

} // namespace pictomill
