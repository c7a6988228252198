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
#include "effects/ink_outlines.h"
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
    float Widest;  // the most half a stroke's width may be, so it stays within its line's band
    float Patch;   // between the points of the patches' grid
};

THatchMeasures MeasuresOf(const TEffectParameters& T, double scale) {
    THatchMeasures m{};
    m.Spacing = float((2.2 + T[3] / 64.0) * scale);
    m.Length = m.Spacing * float(2.5 + T[0] / 26.0);
    m.Width = LayerCoverage * m.Spacing / StrokeFill;
    m.Waver = 0.1f * m.Spacing;
    m.Widest = std::max(0.5f, 0.5f * m.Spacing - m.Waver - 0.5f);
    m.Patch = std::max(m.Length * 0.8f, 4 * m.Spacing);
    return m;
}

// floor for the pixel loop: a plain conversion and a compare, where std::floor may be a call into
// the maths library on the baseline instruction set. For |v| below 2^31.
float FastFloor(float v) {
    const float t = float(int(v));
    return t > v ? t - 1.0f : t;
}

// A smooth wave of period 1 between -1 and 1, near sin(2 pi t) (within 0.06), for a stroke's
// waver: two arcs of a parabola.
float Wave(float t) {
    t -= FastFloor(t);
    const float v = t < 0.5f ? 2 * t : 2 * t - 1;
    const float s = 4 * v * (1 - v);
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
        const int i0 = std::clamp(int(FastFloor(x / spacing_ - 0.5f)), 0, columns_ - 2);
        const int j0 = std::clamp(int(FastFloor(y / spacing_ - 0.5f)), 0, rows_ - 2);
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
        constexpr float Reach = 0.2f; // how far, in squared patch spacings, a stroke reaches over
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

// ShareOf for 1025 darknesses 0..1, read at the nearest.
class TShareTable {
public:
    TShareTable() {
        for (int i = 0; i <= Steps; ++i)
            shares_[std::size_t(i)] = ShareOf(float(i) / Steps);
    }
    const TLayerShare& At(float darkness) const {
        return shares_[std::size_t(std::clamp(int(darkness * Steps + 0.5f), 0, Steps))];
    }

private:
    static constexpr int Steps = 1024;
    std::array<TLayerShare, Steps + 1> shares_;
};

// What one stroke keeps along its whole length, found once when a row first meets it.
struct TStroke {
    const TPatch* Patch = nullptr;
    int Line = 0, Segment = 0;
    std::uint32_t LineHash = 0; // its line's hash, 0 before the row meets a line
    float Priority = 1;         // below the share of its layer's strokes a tone draws, it is drawn
    float Start = 0, End = 0;   // where along its segment it starts and ends (0..1)
    float PerLength = 1;        // 1 / (End - Start)
    float Weight = 1;           // its width over the usual
    float WaverPhase = 0;       // where in its waver it starts
    float Wanted = 0;           // the share of its layer the tone at its middle draws
};

// The hatching of one row, layer by layer, remembering the stroke each layer was last on, as
// the next pixel is mostly on the same one.
class THatchRow {
public:
    THatchRow(const THatchMeasures& m, const TFloatPlane& strokeTone, int step,
              const TShareTable& shares)
        : m_(m)
        , strokeTone_(strokeTone)
        , step_(step)
        , shares_(shares)
        , perSpacing_(1.0f / m.Spacing)
        , perLength_(1.0f / m.Length) {}

    // How deep inside a stroke of layer k picture point (x, y) of `patch` lies, in pixels from
    // the stroke's edge (negative outside any), where the tone draws `fraction` of the layer's
    // strokes and widens them by `weight`. A stroke is drawn whole, or not at all, by the tone
    // at its middle, so that small changes of tone do not break it into crumbs; only where the
    // tone here is much lighter does it thin out and stop.
    float Depth(const TPatch& patch, int k, float x, float y, float fraction, float weight) {
        const float ax = patch.AlongX[std::size_t(k)], ay = patch.AlongY[std::size_t(k)];
        // Across and along the layer, from the picture's corner, so patches of one direction
        // share their lines exactly.
        const float phase = (y * ax - x * ay) * perSpacing_ + 0.618f * float(k);
        const float lineF = FastFloor(phase);
        const float offCentre = std::abs(phase - lineF - 0.5f) * m_.Spacing;
        // The widest a stroke here may be: its weight at most 1.25 times the usual.
        const float widest = std::min(0.625f * m_.Width * weight, m_.Widest);
        // Off any stroke: out by more than half a pixel, and farther the farther from a line,
        // so that depths read between pixels fall off smoothly.
        const float outside = -0.5f - offCentre;
        if (offCentre > widest + m_.Waver + 0.5f)
            return outside; // between the lines
        const int line = int(lineF);
        TStroke& stroke = strokes_[std::size_t(k)];
        if (stroke.Line != line || stroke.LineHash == 0) {
            stroke.LineHash = MarkHash(k, line) | 1u; // never 0, which marks no line yet
            stroke.Patch = nullptr;
        }
        const float along = (x * ax + y * ay) * perLength_ + MarkFraction(stroke.LineHash);
        const float segmentF = FastFloor(along);
        if (stroke.Patch != &patch || stroke.Line != line || stroke.Segment != int(segmentF))
            stroke = StrokeAt(patch, k, line, int(segmentF), stroke.LineHash);
        if (stroke.Priority >= fraction + Slack)
            return outside;
        const float a = along - segmentF;
        if (a <= stroke.Start || a >= stroke.End)
            return outside;
        const float drawn = std::min(fraction + Slack, stroke.Wanted);
        if (stroke.Priority >= drawn)
            return outside;
        const float t = (a - stroke.Start) * stroke.PerLength;
        // Pressed on at the start, lifting off towards the end.
        const float pressure =
            0.35f + 0.65f * std::min({1.0f, t * (1 / 0.15f), (1.0f - t) * (1 / 0.25f)});
        const float fade = std::min(1.0f, (drawn - stroke.Priority) * 8.0f) *
                           std::min(1.0f, 0.4f + (fraction + Slack - stroke.Priority) * 4.0f);
        const float halfWidth =
            std::min(0.5f * m_.Width * weight * stroke.Weight * pressure * fade, widest);
        const float waver = m_.Waver * Wave(1.1f * t + stroke.WaverPhase);
        const float distance = std::abs((phase - lineF - 0.5f) * m_.Spacing - waver);
        return halfWidth - distance;
    }

private:
    TStroke StrokeAt(const TPatch& patch, int k, int line, int segment,
                     std::uint32_t lineHash) const {
        const std::uint32_t h = MarkHash(k, line, segment);
        TStroke stroke;
        stroke.LineHash = lineHash;
        stroke.Patch = &patch;
        stroke.Line = line;
        stroke.Segment = segment;
        // Lighter tones keep the lines of a group of eight in an even order, each stroke a
        // little earlier or later than its line.
        stroke.Priority = (float(EvenOrder(line)) + MarkFraction(h)) * (1.0f / 8.0f);
        stroke.Start = 0.12f * MarkFraction(h, 8);
        stroke.End = 1.0f - 0.12f * MarkFraction(h, 16);
        stroke.PerLength = 1.0f / (stroke.End - stroke.Start);
        stroke.Weight = 0.75f + 0.5f * MarkFraction(h, 4);
        stroke.WaverPhase = MarkFraction(lineHash, 12);
        // The stroke's middle, back from across and along the layer to the picture.
        const float ax = patch.AlongX[std::size_t(k)], ay = patch.AlongY[std::size_t(k)];
        const float across = (float(line) + 0.5f - 0.618f * float(k)) * m_.Spacing;
        const float middle =
            (float(segment) + 0.5f * (stroke.Start + stroke.End) - MarkFraction(lineHash)) *
            m_.Length;
        const float cx = across * -ay + middle * ax, cy = across * ax + middle * ay;
        const float d =
            SampleBilinear(strokeTone_, cx / float(step_) - 0.5f, cy / float(step_) - 0.5f);
        stroke.Wanted = shares_.At(d).Fraction[std::size_t(k)];
        return stroke;
    }

    const THatchMeasures& m_;
    const TFloatPlane& strokeTone_;
    int step_;
    const TShareTable& shares_;
    float perSpacing_, perLength_;
    std::array<TStroke, Layers> strokes_{};
};

// How deep inside a stroke of each layer the centre of each working pixel lies (pixels of the
// picture, negative outside), `step` picture pixels a working pixel.
std::array<TFloatPlane, Layers> StrokeDepths(const TFloatPlane& darkness,
                                             const TFloatPlane& strokeTone,
                                             const TPatchGrid& patches, const THatchMeasures& m,
                                             int step) {
    const int w = darkness.Width, h = darkness.Height;
    std::array<TFloatPlane, Layers> depths;
    for (TFloatPlane& layer : depths) {
        layer = TFloatPlane(w, h);
        std::fill(layer.Pixels.begin(), layer.Pixels.end(), -m.Spacing);
    }
    const TShareTable shares;
    ForRowsInParallel(0, h, std::int64_t(w) * Layers, [&](int from, int to) {
        for (int Y = from; Y < to; ++Y) {
            THatchRow hatching(m, strokeTone, step, shares);
            const float fy = (float(Y) + 0.5f) * float(step);
            for (int X = 0; X < w; ++X) {
                const float D = darkness.At(X, Y);
                if (D <= 0.002f)
                    continue;
                const float fx = (float(X) + 0.5f) * float(step);
                const TLayerShare& share = shares.At(D);
                const TPatch& patch = patches.At(fx, fy, [&](const TPatch& p) {
                    return int(FastFloor((fy * p.AlongX[0] - fx * p.AlongY[0]) / m.Spacing));
                });
                // A layer is looked at where the one before is mostly drawn: only there can its
                // strokes reach, from a darker middle.
                for (int k = 0;
                     k < Layers && (k == 0 || share.Fraction[std::size_t(k) - 1] >= 0.6f); ++k)
                    depths[std::size_t(k)].Row(Y)[X] = hatching.Depth(
                        patch, k, fx, fy, share.Fraction[std::size_t(k)], share.Weight);
            }
        }
    });
    return depths;
}

} // namespace

bool HatchingKernel(const TBitmap& source, TBitmap& dest, const TEffectParameters& T, double scale,
                    const TRepository&, const TRunContext& run) {
    const int W = source.Width(), H = source.Height();
    dest.SetSize(W, H);
    if (source.IsEmpty())
        return true;
    constexpr int Total = 5;
    run.ReportProgress(0, Total);

    // Tone and form at working resolution.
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
    const TInkOutlines outlines(source, scale, T[1], 0.993f);
    run.ReportProgress(3, Total);
    if (run.CancelRequested())
        return false;

    // The strokes are laid out at working resolution, as how deep inside a stroke each working
    // pixel's centre lies, and drawn at full resolution from those depths read between the
    // centres: a big picture costs little more than one of 2.5 megapixels, and the strokes'
    // edges stay crisp.
    const std::array<TFloatPlane, Layers> depths =
        StrokeDepths(darkness, strokeTone, patches, m, step);
    run.ReportProgress(4, Total);
    if (run.CancelRequested())
        return false;
    LayInk(source, dest, InkColourOf(T[4]), [&](int y, float* coverage) {
        std::vector<float> depth(static_cast<std::size_t>(W));
        std::fill_n(coverage, W, 1.0f); // the paper left bare, layer after layer
        for (const TFloatPlane& layer : depths) {
            UpsampleRow(layer, step, y, W, depth.data());
            for (int x = 0; x < W; ++x)
                coverage[x] *= 1.0f - std::clamp(depth[std::size_t(x)] + 0.5f, 0.0f, 1.0f);
        }
        for (int x = 0; x < W; ++x)
            coverage[x] = 1.0f - coverage[x];
        outlines.AddRow(y, coverage);
    });
    run.ReportProgress(Total, Total);
    return true;
}

} // namespace pictomill
