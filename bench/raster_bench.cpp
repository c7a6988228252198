// SPDX-License-Identifier: Apache-2.0
// Raster core benchmarks: the operations every full run pays for on large pictures.

#include <benchmark/benchmark.h>

#include "raster/bitmap.h"
#include "raster/canvas.h"
#include "raster/rect.h"

namespace pictomill {
namespace {

// An opaque picture with some variation, so no operation can take a flat-colour shortcut.
TBitmap MakePhotoLike(int width, int height) {
    TBitmap bitmap(width, height);
    TBitmapData data;
    bitmap.Map(TMapAccess::Write, data);
    for (int y = 0; y < height; ++y) {
        TAlphaColor* row = data.GetScanline(y);
        for (int x = 0; x < width; ++x)
            row[x] = MakeOpaqueColor((x * 7 + y) & 255, (x ^ y) & 255, (x * y >> 6) & 255);
    }
    bitmap.Unmap(data);
    return bitmap;
}

// Reported as items_per_second: pixels a second (its inverse is the time a pixel).
void SetPixelRate(benchmark::State& state, std::int64_t pixelsPerIteration) {
    state.SetItemsProcessed(state.iterations() * pixelsPerIteration);
}

void BM_Rotate30_5000x5000(benchmark::State& state) {
    const TBitmap source = MakePhotoLike(5000, 5000);
    TBitmap bitmap;
    for (auto _ : state) {
        state.PauseTiming();
        bitmap.Assign(source);
        state.ResumeTiming();
        bitmap.Rotate(30);
        benchmark::DoNotOptimize(bitmap.Image().constBits());
    }
    SetPixelRate(state, std::int64_t(bitmap.Width()) * bitmap.Height());
}
BENCHMARK(BM_Rotate30_5000x5000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawBitmapSmoothHalf_4000x3000(benchmark::State& state) {
    const TBitmap source = MakePhotoLike(4000, 3000);
    TBitmap target(2000, 1500);
    for (auto _ : state) {
        TCanvas canvas(target);
        canvas.BeginScene();
        canvas.DrawBitmap(source, RectF(0, 0, 4000, 3000), RectF(0, 0, 2000, 1500), 1.0, false);
        canvas.EndScene();
        benchmark::DoNotOptimize(target.Image().constBits());
    }
    SetPixelRate(state, 2000 * 1500);
}
BENCHMARK(BM_DrawBitmapSmoothHalf_4000x3000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScanlineFullScan_4000x3000(benchmark::State& state) {
    const TBitmap source = MakePhotoLike(4000, 3000);
    for (auto _ : state) {
        TBitmapData data;
        source.Map(TMapAccess::Read, data);
        std::uint64_t sum = 0;
        for (int y = 0; y < data.Height(); ++y) {
            const TAlphaColor* row = data.GetScanline(y);
            for (int x = 0; x < data.Width(); ++x)
                sum += RedOf(row[x]) + GreenOf(row[x]) + BlueOf(row[x]);
        }
        source.Unmap(data);
        benchmark::DoNotOptimize(sum);
    }
    SetPixelRate(state, 4000 * 3000);
}
BENCHMARK(BM_ScanlineFullScan_4000x3000)->Unit(benchmark::kMillisecond);

void BM_GetPixelFullScan_4000x3000(benchmark::State& state) {
    const TBitmap source = MakePhotoLike(4000, 3000);
    for (auto _ : state) {
        TBitmapData data;
        source.Map(TMapAccess::Read, data);
        std::uint64_t sum = 0;
        for (int y = 0; y < data.Height(); ++y)
            for (int x = 0; x < data.Width(); ++x)
                sum += GreenOf(data.GetPixel(x, y));
        source.Unmap(data);
        benchmark::DoNotOptimize(sum);
    }
    SetPixelRate(state, 4000 * 3000);
}
BENCHMARK(BM_GetPixelFullScan_4000x3000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace pictomill
