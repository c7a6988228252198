// SPDX-License-Identifier: Apache-2.0
// The three stylised effects' kernels: what each promises of a flat picture and of an edge, and
// what all three share (the same bytes on any number of threads and at a working resolution,
// cancel, pictures one pixel thin, transparent pixels).

#include <algorithm>
#include <atomic>
#include <cmath>
#include <complex>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

#include "effects/cartoon.h"
#include "effects/host/effect_random.h"
#include "effects/oil_painting.h"
#include "effects/pencil_sketch3.h"
#include "effects/style_planes.h"
#include "effects/stylised_run.h"
#include "raster/parallel_rows.h"
#include "support/bitmap_fixtures.h"
#include "support/gui_app.h"
#include "support/scenes.h"

namespace pictomill {
namespace {

using testing::MakeFilled;
using testing::MakeScene;
using testing::NearColor;
using testing::PixelAt;
using testing::SameBitmap;

struct TStyleCase {
    const char* name;
    TStyleKernel kernel;
    TEffectParameters defaults;
};

void PrintTo(const TStyleCase& c, std::ostream* out) {
    *out << c.name;
}

class StylisedKernelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testing::EnsureGuiApplication();
        repository = new TRepository();
    }
    static void TearDownTestSuite() { delete repository; }

    static TBitmap Run(TStyleKernel kernel, const TBitmap& picture, const TEffectParameters& T,
                       double scale = 1.0) {
        TBitmap out;
        EXPECT_TRUE(kernel(picture, out, T, scale, *repository, TRunContext{}));
        return out;
    }

    static inline TRepository* repository = nullptr;
};

class StylisedKernels : public StylisedKernelTest,
                        public ::testing::WithParamInterface<TStyleCase> {};

TEST_P(StylisedKernels, SameBytesOnOneTwoOrAllCores) {
    const TStyleCase& c = GetParam();
    // Over a million pixels, so that every pass shares its rows among cores; a scale that
    // makes the kernel measure the form at half resolution.
    const TBitmap scene = MakeScene(1400, 760);
    const TThreadBudget oneCore(1), twoCores(2);
    for (const double scale : {1.0, 3.5}) {
        TBitmap one;
        {
            const TThreadBudgetScope budget(&oneCore);
            one = Run(c.kernel, scene, c.defaults, scale);
        }
        {
            const TThreadBudgetScope budget(&twoCores);
            EXPECT_TRUE(SameBitmap(one, Run(c.kernel, scene, c.defaults, scale))) << scale;
        }
        EXPECT_TRUE(SameBitmap(one, Run(c.kernel, scene, c.defaults, scale))) << scale;
    }
}

TEST_P(StylisedKernels, CancelStopsTheRun) {
    const TStyleCase& c = GetParam();
    std::atomic<bool> cancel{true};
    TRunContext run;
    run.Cancel = &cancel;
    TBitmap out;
    EXPECT_FALSE(c.kernel(MakeScene(300, 200), out, c.defaults, 1.0, *repository, run));
}

TEST_P(StylisedKernels, ThinAndTinyPicturesKeepTheirSizeAndCover) {
    const TStyleCase& c = GetParam();
    for (const auto& [w, h] : {std::pair{1, 1}, {1, 60}, {60, 1}, {2, 3}, {3, 2}}) {
        const TBitmap out = Run(c.kernel, MakeScene(w, h), c.defaults);
        ASSERT_EQ(out.Width(), w);
        ASSERT_EQ(out.Height(), h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                EXPECT_EQ(AlphaOf(PixelAt(out, x, y)), 255) << w << " x " << h;
    }
    EXPECT_TRUE(Run(c.kernel, TBitmap(), c.defaults).IsEmpty());
}

TEST_P(StylisedKernels, TransparentPixelsStayTransparent) {
    const TStyleCase& c = GetParam();
    const TBitmap out = Run(c.kernel, MakeScene(160, 120, true), c.defaults);
    EXPECT_EQ(PixelAt(out, 0, 0), Colors::TransparentBlack);
    EXPECT_EQ(AlphaOf(PixelAt(out, 80, 60)), 255);
}

INSTANTIATE_TEST_SUITE_P(
    Kernels, StylisedKernels,
    ::testing::Values(TStyleCase{"PencilSketch3", &PencilSketch3Kernel, {128, 128, 128, 128, 0}},
                      TStyleCase{"OilPainting", &OilPaintingKernel, {128, 128, 128, 128, 150}},
                      TStyleCase{"Cartoon", &CartoonKernel, {128, 128, 128, 96, 150}}),
    [](const ::testing::TestParamInfo<TStyleCase>& c) { return c.param.name; });

// A picture of two flat halves meeting at x = width / 2.
TBitmap TwoHalves(int width, int height, TAlphaColor left, TAlphaColor right) {
    TBitmap picture = MakeFilled(width, height, left);
    picture.CopyFromBitmap(MakeFilled(width - width / 2, height, right),
                           QRect(0, 0, width - width / 2, height), width / 2, 0);
    return picture;
}

int Grey(TAlphaColor c) {
    return (RedOf(c) + GreenOf(c) + BlueOf(c)) / 3;
}

// A picture whose pixel (x, y) is colourAt(x, y).
TBitmap Painted(int width, int height, const std::function<TAlphaColor(int, int)>& colourAt) {
    TBitmap bitmap(width, height);
    TBitmapData data;
    if (!bitmap.Map(TMapAccess::Write, data))
        return bitmap;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            data.SetPixel(x, y, colourAt(x, y));
    bitmap.Unmap(data);
    return bitmap;
}

TAlphaColor GreyColour(double g) {
    const int v = std::clamp(int(std::lround(g)), 0, 255);
    return MakeOpaqueColor(v, v, v);
}

double MeanGrey(const TBitmap& picture) {
    double sum = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            sum += Grey(PixelAt(picture, x, y));
    return sum / (double(picture.Width()) * picture.Height());
}

// In-place radix-2 FFT of n (a power of two) values `stride` apart; inverse without the 1/n.
void Fft(std::complex<double>* v, int n, int stride, bool inverse) {
    for (int i = 1, j = 0; i < n; ++i) {
        int bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(v[i * stride], v[j * stride]);
    }
    for (int len = 2; len <= n; len <<= 1) {
        const double angle = (inverse ? 2 : -2) * std::numbers::pi / len;
        const std::complex<double> turn(std::cos(angle), std::sin(angle));
        for (int i = 0; i < n; i += len) {
            std::complex<double> w(1);
            for (int k = 0; k < len / 2; ++k, w *= turn) {
                const std::complex<double> a = v[(i + k) * stride];
                const std::complex<double> b = v[(i + k + len / 2) * stride] * w;
                v[(i + k) * stride] = a + b;
                v[(i + k + len / 2) * stride] = a - b;
            }
        }
    }
}

// The largest normalised autocorrelation of the picture's grey at a shift of at most `reach`
// pixels each way outside the central lobe (the shifts around no shift at all where it stays at
// or above `lobe`, which grain drawn in long strokes stretches along them): how strongly the
// picture repeats itself. Each shift is taken over the pixels it overlaps only (zero-padded FFT).
double StrongestRepeat(const TBitmap& picture, int reach, double lobe) {
    const int W = picture.Width(), H = picture.Height();
    int N = 1;
    while (N < std::max(W, H) + reach)
        N *= 2;
    std::vector<std::complex<double>> f(std::size_t(N) * N);
    const double mean = MeanGrey(picture);
    double variance = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const double d = Grey(PixelAt(picture, x, y)) - mean;
            f[std::size_t(y) * N + x] = d;
            variance += d * d;
        }
    variance /= double(W) * H;
    auto transform = [&](bool inverse) {
        for (int y = 0; y < N; ++y)
            Fft(&f[std::size_t(y) * N], N, 1, inverse);
        for (int x = 0; x < N; ++x)
            Fft(&f[std::size_t(x)], N, N, inverse);
    };
    transform(false);
    for (auto& c : f)
        c = std::norm(c);
    transform(true);
    const int side = 2 * reach + 1;
    std::vector<double> correlation(std::size_t(side) * side);
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const double overlap = double(W - std::abs(dx)) * (H - std::abs(dy));
            const double sum = f[std::size_t((dy + N) % N) * N + std::size_t((dx + N) % N)].real();
            correlation[std::size_t(dy + reach) * side + std::size_t(dx + reach)] =
                sum / (double(N) * N) / overlap / variance;
        }
    // The central lobe, filled out from no shift.
    std::vector<char> central(correlation.size(), 0);
    std::vector<std::size_t> pending{std::size_t(reach) * side + std::size_t(reach)};
    central[pending.back()] = 1;
    while (!pending.empty()) {
        const std::size_t at = pending.back();
        pending.pop_back();
        const int x = int(at % std::size_t(side)), y = int(at / std::size_t(side));
        for (int v = std::max(0, y - 1); v <= std::min(side - 1, y + 1); ++v)
            for (int u = std::max(0, x - 1); u <= std::min(side - 1, x + 1); ++u) {
                const std::size_t next = std::size_t(v) * side + std::size_t(u);
                if (!central[next] && correlation[next] >= lobe) {
                    central[next] = 1;
                    pending.push_back(next);
                }
            }
    }
    double strongest = 0;
    for (std::size_t i = 0; i < correlation.size(); ++i)
        if (!central[i])
            strongest = std::max(strongest, correlation[i]);
    return strongest;
}

using PencilSketch3Test = StylisedKernelTest;

TEST_F(PencilSketch3Test, FlatPictureGetsShadingButNoStrokes) {
    const TBitmap flat = MakeFilled(200, 150, MakeOpaqueColor(150, 150, 150));
    EXPECT_TRUE(SameBitmap(Run(&PencilSketch3Kernel, flat, {128, 0, 128, 128, 0}),
                           Run(&PencilSketch3Kernel, flat, {128, 255, 128, 128, 0})));
}

TEST_F(PencilSketch3Test, AnEdgeGetsALineAlongItsWholeLength) {
    const TBitmap edge =
        TwoHalves(200, 160, MakeOpaqueColor(170, 170, 170), MakeOpaqueColor(235, 235, 235));
    const TBitmap out = Run(&PencilSketch3Kernel, edge, {128, 128, 128, 0, 0});
    for (int y = 10; y < 150; ++y) {
        int line = 255;
        for (int x = 96; x <= 104; ++x)
            line = std::min(line, Grey(PixelAt(out, x, y)));
        EXPECT_LT(line, Grey(PixelAt(out, 50, y)) - 40) << "row " << y;
        EXPECT_LT(line, Grey(PixelAt(out, 150, y)) - 40) << "row " << y;
    }
}

TEST_F(PencilSketch3Test, FlatGreysKeepTheirTone) {
    for (const int grey : {64, 128, 192}) {
        const TBitmap out = Run(&PencilSketch3Kernel, MakeFilled(300, 200, GreyColour(grey)),
                                {128, 128, 128, 128, 0});
        EXPECT_NEAR(MeanGrey(out), grey, 40) << grey;
    }
}

TEST_F(PencilSketch3Test, ShadingTextureDoesNotRepeat) {
    // Big enough to hold several of the pencil tile's repeats in every direction; light
    // enough for one layer of hatching, dark enough for its grain to show strongly.
    const TBitmap out =
        Run(&PencilSketch3Kernel, MakeFilled(640, 640, GreyColour(150)), {128, 128, 128, 128, 0});
    EXPECT_LT(StrongestRepeat(out, 320, 0.2), 0.2);
}

TEST_F(PencilSketch3Test, SmallSpotsGetNoRays) {
    // A dark spot and a bright one: each gets its contour, and nothing sticks out past it.
    struct TSpot {
        int x, y, radius;
        double grey;
    };
    const std::vector<TSpot> spots{{60, 60, 4, 40}, {140, 60, 3, 250}, {100, 130, 6, 70}};
    const TBitmap picture = Painted(200, 180, [&](int x, int y) {
        for (const TSpot& s : spots)
            if ((x - s.x) * (x - s.x) + (y - s.y) * (y - s.y) <= s.radius * s.radius)
                return GreyColour(s.grey);
        return GreyColour(170);
    });
    const TBitmap out = Run(&PencilSketch3Kernel, picture, {255, 255, 128, 0, 0});
    // A ray is a dark line pointing away from its spot: the picture is read along every
    // direction out of each spot, from just past its contour, and averaged, which evens out
    // the paper's grain.
    double paper = 0;
    for (int y = 150; y < 180; ++y)
        for (int x = 0; x < 40; ++x)
            paper += Grey(PixelAt(out, x, y)) / 1200.0;
    for (const TSpot& s : spots)
        for (int degrees = 0; degrees < 360; degrees += 2) {
            const double c = std::cos(degrees * std::numbers::pi / 180),
                         d = std::sin(degrees * std::numbers::pi / 180);
            double sum = 0;
            int n = 0;
            for (int r = s.radius + 5; r <= 24; ++r, ++n)
                sum += Grey(
                    PixelAt(out, int(std::lround(s.x + r * c)), int(std::lround(s.y + r * d))));
            EXPECT_GT(sum / n, paper - 15)
                << degrees << " degrees out of the spot at " << s.x << ", " << s.y;
        }
}

TEST_F(PencilSketch3Test, ColorIntensityZeroIsGraphiteGrey) {
    const TBitmap out = Run(&PencilSketch3Kernel, MakeScene(120, 90), {128, 128, 128, 128, 0});
    for (int y = 0; y < 90; y += 7)
        for (int x = 0; x < 120; x += 7) {
            const TAlphaColor c = PixelAt(out, x, y);
            EXPECT_TRUE(RedOf(c) == GreenOf(c) && GreenOf(c) == BlueOf(c)) << x << ", " << y;
        }
}

using CartoonTest = StylisedKernelTest;

TEST_F(CartoonTest, FlatColourStaysFlatAndNearItsColour) {
    const TAlphaColor colour = MakeOpaqueColor(120, 160, 200);
    const TBitmap out = Run(&CartoonKernel, MakeFilled(150, 100, colour), {128, 128, 128, 96, 128});
    const TAlphaColor first = PixelAt(out, 0, 0);
    EXPECT_TRUE(NearColor(colour, first, 40));
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 150; ++x)
            ASSERT_EQ(PixelAt(out, x, y), first) << x << ", " << y;
}

TEST_F(CartoonTest, AnEdgeGetsAnOutlineOnItsDarkSide) {
    const TBitmap edge =
        TwoHalves(200, 120, MakeOpaqueColor(70, 70, 70), MakeOpaqueColor(210, 210, 210));
    const TBitmap out = Run(&CartoonKernel, edge, {128, 128, 128, 96, 128});
    for (int y = 5; y < 115; ++y) {
        int line = 255;
        for (int x = 94; x < 100; ++x)
            line = std::min(line, Grey(PixelAt(out, x, y)));
        EXPECT_LT(line, Grey(PixelAt(out, 40, y)) - 20) << "row " << y;
        EXPECT_GT(Grey(PixelAt(out, 102, y)), Grey(PixelAt(out, 40, y))) << "row " << y;
    }
}

TEST_F(CartoonTest, EdgeIntensityZeroDrawsNoOutline) {
    const TBitmap edge =
        TwoHalves(200, 120, MakeOpaqueColor(70, 70, 70), MakeOpaqueColor(210, 210, 210));
    const TBitmap out = Run(&CartoonKernel, edge, {128, 0, 128, 96, 128});
    for (int x = 0; x < 100; ++x)
        EXPECT_EQ(PixelAt(out, x, 60), PixelAt(out, 0, 60)) << x;
}

// The flat bands of a picture: the grey levels that are the most common within four levels
// either way and, with the two levels either side, hold at least 3 % of the pixels.
int FlatBands(const TBitmap& picture) {
    std::vector<int> histogram(256, 0);
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            ++histogram[std::size_t(Grey(PixelAt(picture, x, y)))];
    const int pixels = picture.Width() * picture.Height();
    int bands = 0;
    for (int g = 0; g < 256; ++g) {
        bool peak = histogram[std::size_t(g)] > 0;
        int near = 0;
        for (int d = -4; d <= 4 && peak; ++d) {
            const int h = g + d >= 0 && g + d < 256 ? histogram[std::size_t(g + d)] : 0;
            peak = d < 0 ? h < histogram[std::size_t(g)] : h <= histogram[std::size_t(g)];
            near += std::abs(d) <= 2 ? h : 0;
        }
        bands += peak && near * 100 >= 3 * pixels;
    }
    return bands;
}

TEST_F(CartoonTest, SoftPhotographGetsSeveralFlatBands) {
    // Hazy hills: soft swells of brightness between greys of about 105 and 150, with a tint.
    const TBitmap hazy = Painted(480, 360, [](int x, int y) {
        const double swell =
            std::sin(x / 70.0) * std::cos(y / 55.0) + 0.6 * std::sin((x + y) / 120.0);
        const int g = int(128 + 14 * swell);
        return MakeOpaqueColor(g + 6, g, g - 10);
    });
    const TBitmap out = Run(&CartoonKernel, hazy, {128, 0, 128, 96, 128});
    const int bands = FlatBands(out);
    EXPECT_GE(bands, 3);
    EXPECT_LE(bands, 5);
}

using OilPaintingTest = StylisedKernelTest;

TEST_F(OilPaintingTest, FlatPictureIsCoveredInItsColourWithNoBareCanvas) {
    const TAlphaColor colour = MakeOpaqueColor(150, 100, 60);
    // No relief, so that only the paint's own colour is seen.
    const TBitmap out =
        Run(&OilPaintingKernel, MakeFilled(200, 150, colour), {128, 128, 128, 0, 128});
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_TRUE(NearColor(colour, PixelAt(out, x, y), 12)) << x << ", " << y;
}

TEST_F(OilPaintingTest, StrokesStopWhereTheColourChanges) {
    const TBitmap edge =
        TwoHalves(240, 160, MakeOpaqueColor(200, 40, 40), MakeOpaqueColor(40, 40, 200));
    const TBitmap out = Run(&OilPaintingKernel, edge, {128, 255, 128, 0, 128});
    for (int y = 0; y < 160; ++y) {
        for (int x = 0; x < 90; ++x)
            ASSERT_GT(RedOf(PixelAt(out, x, y)), BlueOf(PixelAt(out, x, y)) + 100)
                << x << ", " << y;
        for (int x = 150; x < 240; ++x)
            ASSERT_GT(BlueOf(PixelAt(out, x, y)), RedOf(PixelAt(out, x, y)) + 100)
                << x << ", " << y;
    }
}

// The spread (standard deviation, grey levels) of a picture's grey less its own blur of sigma
// `blur` pixels, away from the borders: how much the marks stand out from the picture under them.
double SpreadAboveBlur(const TBitmap& picture, double blur) {
    const int W = picture.Width(), H = picture.Height();
    TFloatPlane grey(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            grey.Row(y)[x] = float(Grey(PixelAt(picture, x, y)));
    TFloatPlane blurred = grey;
    GaussianBlur(blurred, blur);
    const int margin = int(3 * blur);
    double sum = 0, squares = 0;
    int n = 0;
    for (int y = margin; y < H - margin; ++y)
        for (int x = margin; x < W - margin; ++x) {
            const double d = grey.At(x, y) - blurred.At(x, y);
            sum += d;
            squares += d * d;
            ++n;
        }
    return std::sqrt(squares / n - (sum / n) * (sum / n));
}

TEST_F(OilPaintingTest, SmoothSkyIsPaintedWithLowRelief) {
    // A clear sky, deep blue above to pale at the horizon, leaning a little across.
    const int W = 2000, H = 1500;
    const TBitmap sky = Painted(W, H, [](int x, int y) {
        const double t = (y + 0.2 * x) / 1900.0;
        return MakeOpaqueColor(int(60 + 110 * t), int(110 + 95 * t), int(190 + 50 * t));
    });
    const TBitmap out = Run(&OilPaintingKernel, sky, {128, 128, 128, 128, 150}, StyleScale(W, H));
    EXPECT_LE(SpreadAboveBlur(out, 20), 6.0);
}

bool NearWhite(TAlphaColor c) {
    return RedOf(c) >= 250 && GreenOf(c) >= 250 && BlueOf(c) >= 250;
}

TEST_F(OilPaintingTest, HighlightsStayBelowWhiteWhereThePhotographHasNone) {
    // A lit face: smooth skin with a bright cheek, dark eyes and brows, strands of hair, on a
    // busy background; one small white catchlight that may stay white.
    const int W = 900, H = 700;
    const TBitmap face = Painted(W, H, [](int x, int y) {
        const double fx = (x - 450) / 260.0, fy = (y - 350) / 320.0;
        if (fx * fx + fy * fy > 1) // background: stripes and checks
            return ((x / 9 + y / 13) % 3 == 0) ? MakeOpaqueColor(40, 70, 50)
                                               : MakeOpaqueColor(150, 170, 120 + (x * 7 % 40));
        if (std::abs(x - 380) < 3 && std::abs(y - 300) < 3)
            return MakeOpaqueColor(255, 255, 255); // the catchlight
        for (const int ex : {380, 520}) {
            const double dx = (x - ex) / 30.0, dy = (y - 300) / 14.0;
            if (dx * dx + dy * dy < 1)
                return MakeOpaqueColor(50, 35, 30);
            if (std::abs(y - 255 + 0.002 * (x - ex) * (x - ex)) < 4 && std::abs(x - ex) < 40)
                return MakeOpaqueColor(70, 50, 40);
        }
        if (y < 180 && (x + y / 3) % 11 < 2)
            return MakeOpaqueColor(60, 40, 30); // strands of hair
        // The skin: brightest on the upper left cheek, shaded away from it.
        const double lit = std::max(0.0, 1.0 - std::hypot(fx + 0.3, fy + 0.1) / 1.4);
        return MakeOpaqueColor(int(190 + 57 * lit), int(140 + 98 * lit), int(125 + 105 * lit));
    });
    const TBitmap out = Run(&OilPaintingKernel, face, {128, 128, 128, 128, 150});
    std::vector<char> whiteNearby(std::size_t(W) * H, 0);
    constexpr int Near = 6;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (NearWhite(PixelAt(face, x, y)))
                for (int v = std::max(0, y - Near); v <= std::min(H - 1, y + Near); ++v)
                    for (int u = std::max(0, x - Near); u <= std::min(W - 1, x + Near); ++u)
                        whiteNearby[std::size_t(v) * W + u] = 1;
    int clipped = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            clipped += NearWhite(PixelAt(out, x, y)) && !whiteNearby[std::size_t(y) * W + x];
    EXPECT_LE(clipped, W * H / 1000);
}

TEST_F(OilPaintingTest, ThinDarkDetailsStayUnbrokenLines) {
    // A leaf with an insect's thin legs on it: straight, slanted and curved, two pixels wide.
    const int W = 400, H = 300;
    struct TLeg {
        double x0, y0, dx, dy, bend; // from (x0, y0) along (dx, dy), bowing sideways by `bend`
    };
    const std::vector<TLeg> legs{{60, 60, 120, 0, 0},
                                 {60, 140, 90, 70, 0},
                                 {230, 60, 0, 110, 0},
                                 {250, 200, 120, -40, 18},
                                 {300, 60, 80, 90, -14}};
    auto centre = [](const TLeg& l, double t) {
        const double len = std::hypot(l.dx, l.dy);
        const double bow = l.bend * 4 * t * (1 - t);
        return std::pair{l.x0 + l.dx * t - l.dy / len * bow, l.y0 + l.dy * t + l.dx / len * bow};
    };
    std::vector<char> onLeg(std::size_t(W) * H, 0);
    for (const TLeg& l : legs)
        for (double t = 0; t <= 1; t += 0.001) {
            const auto [cx, cy] = centre(l, t);
            for (int y = int(cy - 1.5); y <= int(cy + 1.5); ++y)
                for (int x = int(cx - 1.5); x <= int(cx + 1.5); ++x)
                    if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= 1.0)
                        onLeg[std::size_t(y) * W + x] = 1;
        }
    const TBitmap leaf = Painted(W, H, [&](int x, int y) {
        return onLeg[std::size_t(y) * W + x] ? MakeOpaqueColor(25, 20, 15)
                                             : MakeOpaqueColor(110 + x / 10, 170 - y / 12, 70);
    });
    const TBitmap out = Run(&OilPaintingKernel, leaf, {128, 128, 128, 128, 150});
    for (const TLeg& l : legs)
        for (double t = 0.08; t <= 0.92; t += 0.01) {
            const auto [cx, cy] = centre(l, t);
            int darkest = 255;
            for (int y = int(cy) - 1; y <= int(cy) + 1; ++y)
                for (int x = int(cx) - 1; x <= int(cx) + 1; ++x)
                    darkest = std::min(darkest, Grey(PixelAt(out, x, y)));
            EXPECT_LT(darkest, 60) << "the leg from " << l.x0 << ", " << l.y0 << " at " << t;
        }
}

TEST_F(OilPaintingTest, ReseedsItsGenerator) {
    const TBitmap scene = MakeScene(200, 150);
    const TBitmap first = Run(&OilPaintingKernel, scene, {128, 128, 128, 128, 150});
    EffectRandom::SetRandomSeed(12345);
    EXPECT_TRUE(SameBitmap(first, Run(&OilPaintingKernel, scene, {128, 128, 128, 128, 150})));
}

} // namespace
} // namespace pictomill
