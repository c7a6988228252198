// SPDX-License-Identifier: Apache-2.0
// Stippled ink: a technical-pen drawing whose outlines are coherent lines and whose tone is
// dots, many and close in the shadows, few and far apart in the half-lights, none in the light,
// so the paper itself is the picture's highlights.
//
// The dots are placed by weighted Voronoi stippling: each dot moves to the centroid of the
// darkness of the region nearer to it than to any other dot, a few times over, which spaces the
// dots evenly for their tone and draws them onto the dark side of every edge, so features read
// crisply in dots alone. Relaxing from a random start would take many rounds; here the dots
// start where a blue-noise threshold tile puts them (blue_noise.h), already evenly spread for
// their tone, and three rounds finish the job. The darkness is read smoothed over the dot
// spacing, so a gradient or an out-of-focus area thins out evenly instead of breaking into
// salt and pepper. Each dot is a round pen mark whose size varies a little, and in the deepest
// shadows the dots swell until they merge.
//
// Every dot is named by the cell of the threshold tile it started in and moved by integer sums,
// so the same dots come out whatever number of threads shares the work.
//
// How the parameters feel:
//   T1 "Dot size"         from fine dots close together to bold ones far apart.
//   T2 "Edge intensity"   how dark and bold the outlines are; 0 draws none.
//   T3 "Darken/Lighten"   the stippling's overall value: low darker, high lighter.
//   T4 "Edge threshold"   low: only the strongest edges are outlined; high: fine detail too.
//   T5 "Sepia coloring"   from black ink to sepia.

#include "effects/stipple.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "effects/blue_noise.h"
#include "effects/ink_drawing.h"
#include "effects/ink_outlines.h"
#include "effects/mark_hash.h"
#include "raster/parallel_rows.h"

namespace pictomill {

namespace {

// Below this darkness a place is left as paper.
constexpr float LightThreshold = 0.07f;
constexpr int Relaxations = 3;
// A dot's radius at ordinary tones, in candidate cells, and the area it covers in them.
constexpr float DotRadius = 0.84f;
constexpr float DotArea = std::numbers::pi_v<float> * DotRadius * DotRadius;
// Up to this darkness dots keep their size and only grow in number.
constexpr float SwellFrom = 0.55f;

// At a darkness: the share of candidate cells that hold a dot, and how much bigger than
// ordinary the dots are.
struct TDotTone {
    float Share = 0;
    float Size = 1;
};

TDotTone DotToneOf(float darkness) {
    if (darkness < LightThreshold)
        return {};
    if (darkness <= SwellFrom)
        return {darkness / DotArea, 1.0f};
    // Past it a few more dots and bigger ones, until they merge; bigger dots overlap more, which
    // the extra growth makes up for.
    const float share = SwellFrom / DotArea + (darkness - SwellFrom) * 0.3f;
    const float size =
        std::sqrt(darkness / (share * DotArea)) * (1.0f + 0.5f * (darkness - SwellFrom));
    return {share, size};
}

struct TDot {
    float X = 0, Y = 0;    // picture pixels
    std::int32_t Name = 0; // the candidate cell it started in, row by row
};

// Bilinear at picture point (x, y) of a plane at working resolution `step`.
float AtPoint(const TFloatPlane& plane, int step, float x, float y) {
    return SampleBilinear(plane, x / float(step) - 0.5f, y / float(step) - 0.5f);
}

// The dots where the threshold tile puts them: one candidate in every cell of `cell` pixels,
// jittered within it, kept where the tile's threshold is below the share its tone wants.
std::vector<TDot> InitialDots(const TFloatPlane& density, int step, int W, int H, float cell) {
    const int columns = int(std::ceil(float(W) / cell)), rows = int(std::ceil(float(H) / cell));
    std::vector<TDot> dots;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            const std::int32_t name = j * columns + i;
            const std::uint32_t h = MarkHash(name, 3);
            const float x = (float(i) + 0.2f + 0.6f * MarkFraction(h)) * cell;
            const float y = (float(j) + 0.2f + 0.6f * MarkFraction(h, 16)) * cell;
            if (x >= float(W) || y >= float(H))
                continue;
            if (BlueNoiseThreshold(i, j) < DotToneOf(AtPoint(density, step, x, y)).Share)
                dots.push_back({x, y, name});
        }
    return dots;
}

// The dots sorted into square buckets, for finding the dots near a point.
class TDotBuckets {
public:
    TDotBuckets(const std::vector<TDot>& dots, int W, int H, float side)
        : side_(side)
        , columns_(std::max(1, int(std::ceil(float(W) / side))))
        , rows_(std::max(1, int(std::ceil(float(H) / side))))
        , first_(std::size_t(columns_) * std::size_t(rows_) + 1, 0) {
        std::vector<int> bucket(dots.size());
        for (std::size_t d = 0; d < dots.size(); ++d) {
            bucket[d] = BucketOf(dots[d].X, dots[d].Y);
            ++first_[std::size_t(bucket[d]) + 1];
        }
        for (std::size_t b = 1; b < first_.size(); ++b)
            first_[b] += first_[b - 1];
        members_.resize(dots.size());
        std::vector<int> next(first_.begin(), first_.end() - 1);
        for (std::size_t d = 0; d < dots.size(); ++d) // in order: a bucket lists its dots by index
            members_[std::size_t(next[std::size_t(bucket[d])]++)] = int(d);
    }

    // Calls visit(dot index) for every dot of the buckets within `reach` buckets of (x, y).
    template <class Visit> void Near(float x, float y, int reach, const Visit& visit) const {
        const int bx = std::clamp(int(x / side_), 0, columns_ - 1);
        const int by = std::clamp(int(y / side_), 0, rows_ - 1);
        for (int j = std::max(0, by - reach); j <= std::min(rows_ - 1, by + reach); ++j)
            for (int i = std::max(0, bx - reach); i <= std::min(columns_ - 1, bx + reach); ++i) {
                const std::size_t b = std::size_t(j) * columns_ + i;
                for (int k = first_[b]; k < first_[b + 1]; ++k)
                    visit(members_[std::size_t(k)]);
            }
    }

private:
    int BucketOf(float x, float y) const {
        const int bx = std::clamp(int(x / side_), 0, columns_ - 1);
        const int by = std::clamp(int(y / side_), 0, rows_ - 1);
        return by * columns_ + bx;
    }

    float side_;
    int columns_, rows_;
    std::vector<int> first_;   // each bucket's first member, and one past the last
    std::vector<int> members_; // dot indices, bucket after bucket
};

// One round of weighted Voronoi relaxation: the darkness is sampled every `spacing` pixels,
// each sample given to its nearest dot, and each dot moved to the weighted centroid of its
// samples. The sums are integers, so they do not depend on the order they are taken in.
void Relax(std::vector<TDot>& dots, const std::vector<std::uint16_t>& weights, int columns,
           int rows, float spacing, int W, int H) {
    const TDotBuckets buckets(dots, W, H, 4 * spacing);
    std::vector<int> owner(weights.size(), -1);
    ForRowsInParallel(0, rows, std::int64_t(columns) * 16, [&](int from, int to) {
        for (int b = from; b < to; ++b)
            for (int a = 0; a < columns; ++a) {
                const std::size_t s = std::size_t(b) * columns + a;
                if (weights[s] == 0)
                    continue;
                const float x = (float(a) + 0.5f) * spacing, y = (float(b) + 0.5f) * spacing;
                float nearest = 1e30f;
                int best = -1;
                buckets.Near(x, y, 2, [&](int d) {
                    const float dx = dots[std::size_t(d)].X - x, dy = dots[std::size_t(d)].Y - y;
                    const float distance = dx * dx + dy * dy;
                    if (distance < nearest || (distance == nearest && d < best)) {
                        nearest = distance;
                        best = d;
                    }
                });
                owner[s] = best;
            }
    });
    std::vector<std::int64_t> sum(dots.size()), sumX(dots.size()), sumY(dots.size());
    for (int b = 0; b < rows; ++b)
        for (int a = 0; a < columns; ++a) {
            const std::size_t s = std::size_t(b) * columns + a;
            if (owner[s] < 0)
                continue;
            const std::size_t d = std::size_t(owner[s]);
            sum[d] += weights[s];
            sumX[d] += std::int64_t(weights[s]) * a;
            sumY[d] += std::int64_t(weights[s]) * b;
        }
    for (std::size_t d = 0; d < dots.size(); ++d)
        if (sum[d] > 0) {
            dots[d].X = (float(double(sumX[d]) / double(sum[d])) + 0.5f) * spacing;
            dots[d].Y = (float(double(sumY[d]) / double(sum[d])) + 0.5f) * spacing;
        }
}

// A dot ready to draw: its centre and radius in picture pixels.
struct TMark {
    float X, Y, Radius;
};

} // namespace

bool StippleKernel(const TBitmap& source, TBitmap& dest, const TEffectParameters& T, double scale,
                   const TRepository&, const TRunContext& run) {
    const int W = source.Width(), H = source.Height();
    dest.SetSize(W, H);
    if (source.IsEmpty())
        return true;
    constexpr int Total = Relaxations + 4;
    run.ReportProgress(0, Total);

    const int step = WorkingStep(scale);
    const double ws = scale / step;
    const TFloatPlane tone = ToneOf(source, step);
    // The candidates' cell, in picture pixels; two cells make the spacing of the densest dots.
    const float cell = float((1.3 + T[0] / 128.0) * scale);
    TFloatPlane density = InkDarkness(tone, T[2], ws);
    GaussianBlur(density, 0.8 * cell / step);
    run.ReportProgress(1, Total);
    if (run.CancelRequested())
        return false;

    // The darkness sampled at half the cell, as whole numbers for the integer sums.
    const float spacing = 0.5f * cell;
    const int columns = std::max(1, int(std::ceil(float(W) / spacing)));
    const int rows = std::max(1, int(std::ceil(float(H) / spacing)));
    std::vector<std::uint16_t> weights(std::size_t(columns) * std::size_t(rows));
    for (int b = 0; b < rows; ++b)
        for (int a = 0; a < columns; ++a) {
            const float D =
                AtPoint(density, step, (float(a) + 0.5f) * spacing, (float(b) + 0.5f) * spacing);
            weights[std::size_t(b) * columns + a] =
                D < LightThreshold ? 0 : std::uint16_t(std::lround(std::min(D, 1.0f) * 1000.0f));
        }
    std::vector<TDot> dots = InitialDots(density, step, W, H, cell);
    for (int round = 0; round < Relaxations; ++round) {
        Relax(dots, weights, columns, rows, spacing, W, H);
        run.ReportProgress(2 + round, Total);
        if (run.CancelRequested())
            return false;
    }

    // Each dot's size from the tone it settled on, varied a little as a pen varies.
    std::vector<TMark> marks;
    marks.reserve(dots.size());
    float largest = 0;
    for (const TDot& dot : dots) {
        const float D = AtPoint(density, step, dot.X, dot.Y);
        const float size = DotToneOf(std::max(D, LightThreshold)).Size;
        // Never under a pixel across: a smaller dot would be a speck of grey, not a pen mark.
        const float radius = std::max(
            1.0f, DotRadius * cell * size * (0.88f + 0.24f * MarkFraction(MarkHash(dot.Name, 5))));
        marks.push_back({dot.X, dot.Y, radius});
        largest = std::max(largest, radius);
    }
    std::sort(marks.begin(), marks.end(),
              [](const TMark& a, const TMark& b) { return a.Y != b.Y ? a.Y < b.Y : a.X < b.X; });

    const TInkOutlines outlines(source, scale, T[1], 0.985f + float(T[3]) / 255.0f * 0.012f);
    run.ReportProgress(Total - 1, Total);
    if (run.CancelRequested())
        return false;

    LayInk(source, dest, InkColourOf(T[4]), [&](int y, float* coverage) {
        const float fy = float(y) + 0.5f;
        // The marks whose centres lie within reach of the row, by bisection in their order.
        const float reach = largest + 1.0f;
        auto first = std::lower_bound(marks.begin(), marks.end(), fy - reach,
                                      [](const TMark& m, float v) { return m.Y < v; });
        for (auto m = first; m != marks.end() && m->Y <= fy + reach; ++m) {
            const float dy = fy - m->Y;
            const float outer = m->Radius + 0.5f;
            if (std::abs(dy) >= outer)
                continue;
            const float half = std::sqrt(outer * outer - dy * dy);
            const int x0 = std::max(0, int(std::floor(m->X - half)));
            const int x1 = std::min(W - 1, int(std::ceil(m->X + half)));
            for (int x = x0; x <= x1; ++x) {
                const float dx = float(x) + 0.5f - m->X;
                const float ink =
                    std::clamp(m->Radius + 0.5f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                coverage[x] = std::max(coverage[x], ink);
            }
        }
        outlines.AddRow(y, coverage);
    });
    run.ReportProgress(Total, Total);
    return true;
}

} // namespace pictomill
