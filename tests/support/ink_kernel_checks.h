// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the ink effects' tests measure in a drawing: how much ink it holds, its pure paper, the
// smallest separate mark, and the kernel contract every stylised kernel keeps (the same bytes
// on one core or two, cancel, tiny pictures, transparency).

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <vector>

#include "effects/stylised_run.h"
#include "raster/parallel_rows.h"
#include "support/bitmap_fixtures.h"
#include "support/gui_app.h"
#include "support/scenes.h"

namespace pictomill::testing {

class InkKernelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        EnsureGuiApplication();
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

// The darkness of a pixel, 0 (white) .. 1 (black), from its mean channel.
inline float DarknessAt(const TBitmap& picture, int x, int y) {
    const TAlphaColor c = PixelAt(picture, x, y);
    return 1.0f - float(RedOf(c) + GreenOf(c) + BlueOf(c)) / (3.0f * 255.0f);
}

inline float MeanDarkness(const TBitmap& picture) {
    double sum = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            sum += DarknessAt(picture, x, y);
    return float(sum / (double(picture.Width()) * picture.Height()));
}

inline bool IsPaperWhite(TAlphaColor c) {
    return c == MakeOpaqueColor(255, 255, 255);
}

// A grey ramp from black at the left to white at the right, the same in every row.
inline TBitmap HorizontalRamp(int width, int height) {
    TBitmap picture = MakeFilled(width, height, MakeOpaqueColor(0, 0, 0));
    TScopedBitmapData data(picture, TMapAccess::Write);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int v = x * 255 / std::max(1, width - 1);
            data.GetScanline(y)[x] = MakeOpaqueColor(v, v, v);
        }
    return picture;
}

// The sizes, in pixels, of the separate marks of a drawing: the 8-connected groups of pixels
// darker than `ink` (0..1 darkness).
inline std::vector<int> MarkSizes(const TBitmap& picture, float ink) {
    const int W = picture.Width(), H = picture.Height();
    std::vector<int> label(std::size_t(W) * H, -1);
    std::vector<int> sizes;
    std::vector<int> stack;
    for (int start = 0; start < W * H; ++start) {
        if (label[std::size_t(start)] >= 0 || DarknessAt(picture, start % W, start / W) <= ink)
            continue;
        const int id = int(sizes.size());
        sizes.push_back(0);
        stack.push_back(start);
        label[std::size_t(start)] = id;
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            ++sizes.back();
            const int px = p % W, py = p / W;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = px + dx, y = py + dy;
                    if (x < 0 || y < 0 || x >= W || y >= H)
                        continue;
                    const std::size_t q = std::size_t(y) * W + x;
                    if (label[q] < 0 && DarknessAt(picture, x, y) > ink) {
                        label[q] = id;
                        stack.push_back(int(q));
                    }
                }
        }
    }
    return sizes;
}

// The contract of a stylised kernel, checked on `kernel` with parameters T.
inline void ExpectTheSameBytesOnOneOrTwoCores(TStyleKernel kernel, const TEffectParameters& T,
                                              TRepository& repository) {
    // Over a million pixels, so that every pass shares its rows among cores; a scale that
    // makes the kernel measure the form at half resolution.
    const TBitmap scene = MakeScene(1400, 760);
    const TThreadBudget oneCore(1), twoCores(2);
    for (const double scale : {1.0, 3.5}) {
        TBitmap one, two;
        {
            const TThreadBudgetScope budget(&oneCore);
            ASSERT_TRUE(kernel(scene, one, T, scale, repository, TRunContext{}));
        }
        {
            const TThreadBudgetScope budget(&twoCores);
            ASSERT_TRUE(kernel(scene, two, T, scale, repository, TRunContext{}));
        }
        EXPECT_TRUE(SameBitmap(one, two)) << "scale " << scale;
    }
}

inline void ExpectTheKernelContract(TStyleKernel kernel, const TEffectParameters& T,
                                    TRepository& repository) {
    {
        std::atomic<bool> cancel{true};
        TRunContext run;
        run.Cancel = &cancel;
        TBitmap out;
        EXPECT_FALSE(kernel(MakeScene(300, 200), out, T, 1.0, repository, run)) << "cancel";
    }
    for (const auto& [w, h] : {std::pair{1, 1}, {1, 60}, {60, 1}, {2, 3}, {3, 2}}) {
        TBitmap out;
        ASSERT_TRUE(kernel(MakeScene(w, h), out, T, 1.0, repository, TRunContext{}));
        ASSERT_EQ(out.Width(), w);
        ASSERT_EQ(out.Height(), h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                EXPECT_EQ(AlphaOf(PixelAt(out, x, y)), 255) << w << " x " << h;
    }
    {
        TBitmap out;
        ASSERT_TRUE(kernel(TBitmap(), out, T, 1.0, repository, TRunContext{}));
        EXPECT_TRUE(out.IsEmpty());
    }
    {
        TBitmap out;
        ASSERT_TRUE(kernel(MakeScene(160, 120, true), out, T, 1.0, repository, TRunContext{}));
        EXPECT_EQ(PixelAt(out, 0, 0), Colors::TransparentBlack);
        EXPECT_EQ(AlphaOf(PixelAt(out, 80, 60)), 255);
    }
}

} // namespace pictomill::testing
