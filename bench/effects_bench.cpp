// SPDX-License-Identifier: Apache-2.0
// Effect benchmarks: kernels per pixel, previews, and full runs driven through TFilters exactly
// as the window drives them (worker thread, hand-overs served by this thread's event loop).

#include <QEventLoop>
#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include "effects/effect_catalogue.h"
#include "effects/host/filters.h"
#include "session/headless_view.h"
#include "effects/pen_and_ink1.h"
#include "effects/pencil_sketch1.h"
#include "effects/pencil_sketch2.h"
#include "effects/media/repository.h"
#include "raster/geometry.h"
#include "raster/picture_file.h"
#include "raster/rect.h"
#include "effects/cartoon.h"
#include "effects/hatching.h"
#include "effects/oil_painting.h"
#include "effects/painting1.h"
#include "effects/painting2.h"
#include "effects/pencil_sketch3.h"
#include "effects/stipple.h"

namespace pictomill {
namespace {

// Built on the first call and then shared by all the benchmarks. That first call comes while the
// benchmarks run, after main has created the application object; a global would be built before
// it.
const TRepository& Repository() {
    static const TRepository repository;
    return repository;
}

// The sample photograph scaled to the given size: real edges and flat areas, unlike noise.
TBitmap PhotoOfSize(int width, int height) {
    // Decoded and scaled afresh for each caller, which may then change its copy. The callers do
    // this ahead of their timed loops, so loading does not count in the results.
    TBitmap photo = LoadPicture(QLatin1String(SamplePicturePath));
    ResizeBitmapTo(photo, RectF(0, 0, width, height));
    return photo;
}

// Sliders stand at the effect's catalogue defaults, so that results of different runs can be
// compared. The id must be in the catalogue, as the result of FindEffect is used unchecked.
THeadlessSettings SettingsFor(EffectId id) {
    THeadlessSettings settings;
    settings.Sliders = FindEffect(id)->Defaults;
    return settings;
}

void BM_PencilSketchKernel(benchmark::State& state) {
    TBitmap source = PhotoOfSize(2000, 1500);
    source.Rotate(30);
    TBitmap dest;
    const TEffectParameters T =
        EffectParameters(PencilSketch1Effect.Id, FindEffect(PencilSketch1Effect.Id)->Defaults);
    for (auto _ : state)
        PencilSketchKernel(source, dest, T, Repository().PencilTexture(), TRunContext());
    // The size is read from the bitmap after the rotation, which may have changed it, and not
    // taken from the 2000 x 1500 asked for. One item is one pixel, so the reported rate is pixels
    // per second.
    state.SetItemsProcessed(state.iterations() * std::int64_t(source.Width()) * source.Height());
}
BENCHMARK(BM_PencilSketchKernel)->Unit(benchmark::kMillisecond);

// Times previews that are complete when Process returns; one that paints on a worker belongs in
// BM_PreviewOnWorker, or only its start would be measured. The view is declared before the filters
// that refer to it, so it is destroyed after them.
void BM_Preview(benchmark::State& state, EffectId id) {
    THeadlessView view(Repository(), PhotoOfSize(936, 811), SettingsFor(id));
    TFilters filters(view, Repository());
    // Must name the effect whose defaults went into the view, and be set before the first Process.
    filters.CurrentEffect = id;
    for (auto _ : state)
        filters.Process(true);
}
// The second argument only labels the case, giving the name BM_Preview/PencilSketch1 in the report
// and for the benchmark filter; the third is the id passed to the function.
BENCHMARK_CAPTURE(BM_Preview, PencilSketch1, PencilSketch1Effect.Id)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Preview, PencilSketch2, PencilSketch2Effect.Id)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Preview, PenAndInk1, PenAndInk1Effect.Id)->Unit(benchmark::kMillisecond);

// The stylised effects draw their marks at the scale of the whole picture: the preview of a
// 12-megapixel photograph is their slowest.
void BM_StylisedPreview(benchmark::State& state, EffectId id) {
    // Apart from the picture's size, this is the same measurement as BM_Preview.
    THeadlessView view(Repository(), PhotoOfSize(4000, 3000), SettingsFor(id));
    TFilters filters(view, Repository());
    filters.CurrentEffect = id;
    for (auto _ : state)
        filters.Process(true);
}
BENCHMARK_CAPTURE(BM_StylisedPreview, PencilSketch3, PencilSketch3Effect.Id)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StylisedPreview, OilPainting, OilPaintingEffect.Id)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StylisedPreview, Cartoon, CartoonEffect.Id)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StylisedPreview, Crosshatching, HatchingEffect.Id)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StylisedPreview, StippledInk, StippleEffect.Id)
    ->Unit(benchmark::kMillisecond);

// Painting 1's preview paints on a worker: one iteration runs until it has finished.
void BM_PreviewOnWorker(benchmark::State& state, EffectId id) {
    THeadlessView view(Repository(), PhotoOfSize(936, 811), SettingsFor(id));
    TFilters filters(view, Repository());
    filters.CurrentEffect = id;
    QEventLoop loop;
    QObject::connect(&filters, &TFilters::PreviewFinished, &loop, &QEventLoop::quit);
    for (auto _ : state) {
        filters.Process(true);
        // Process only starts the painting; the signal ends this loop. It has to arrive while the
        // loop runs: quit() on a loop that has not started does nothing, and exec() would then
        // wait for a signal already gone.
        loop.exec();
    }
}
// By default the library goes by the processor time of this thread, which mostly sleeps in the
// event loop while the worker paints. Real time makes the wait count.
BENCHMARK_CAPTURE(BM_PreviewOnWorker, Painting1, Painting1Effect.Id)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SobelFilterKernel(benchmark::State& state) {
    const TBitmap source = PhotoOfSize(2000, 1500);
    // Allocated once, outside the loop, so the kernel is timed without the cost of creating its
    // target.
    TBitmap dest(2000, 1500);
    const TEffectParameters T =
        EffectParameters(PencilSketch2Effect.Id, FindEffect(PencilSketch2Effect.Id)->Defaults);
    for (auto _ : state)
        SobelFilterKernel(source, dest, T, TRunContext());
    state.SetItemsProcessed(state.iterations() * 2000 * 1500);
}
BENCHMARK(BM_SobelFilterKernel)->Unit(benchmark::kMillisecond);

void BM_BWKernel(benchmark::State& state) {
    const TBitmap source = PhotoOfSize(2000, 1500);
    TBitmap bitmap;
    for (auto _ : state) {
        // The kernel changes the bitmap in place, so each iteration needs the photograph back;
        // otherwise all but the first would work on a picture already converted. The copy is part
        // of the measured time.
        bitmap.Assign(source);
        BWKernel(bitmap, 128, 128, TRunContext());
    }
    state.SetItemsProcessed(state.iterations() * 2000 * 1500);
}
BENCHMARK(BM_BWKernel)->Unit(benchmark::kMillisecond);

// One full run on a width x height photograph, from Draw to the history entry.
void BM_FullRun(benchmark::State& state, EffectId id) {
    // The two numbers of each Args pair below, width first.
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    THeadlessView view(Repository(), PhotoOfSize(width, height), SettingsFor(id));
    TFilters filters(view, Repository());
    filters.CurrentEffect = id;
    QEventLoop loop;
    QObject::connect(&filters, &TFilters::RunFinished, &loop, &QEventLoop::quit);
    for (auto _ : state) {
        filters.Process(false);
        // Asked after Process because a run that is already over has no RunFinished left to send,
        // and waiting for it would never end.
        if (filters.FullRunActive()) // Pencil Sketch 2 runs to its end inside Process
            loop.exec();
    }
    // At 4000 x 3000 one iteration counts 12,000,000 pixels, at 936 x 811 it counts 759,096; the
    // rate per pixel lets the two sizes be compared.
    state.SetItemsProcessed(state.iterations() * std::int64_t(width) * height);
}
// Each Args line makes a separate benchmark, so every effect is measured on a small and on a large
// picture. Real time is needed for the same reason as in BM_PreviewOnWorker: the work is done on
// another thread.
BENCHMARK_CAPTURE(BM_FullRun, PencilSketch1, PencilSketch1Effect.Id)
    ->Args({936, 811})
    ->Args({4000, 3000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_FullRun, Painting1, Painting1Effect.Id)
    ->Args({936, 811})
    ->Args({4000, 3000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_FullRun, Painting2, Painting2Effect.Id)
    ->Args({936, 811})
    ->Args({4000, 3000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// This effect does not need the event loop, but keeps the same sizes and clock so that its figures
// line up with the others.
BENCHMARK_CAPTURE(BM_FullRun, PencilSketch2, PencilSketch2Effect.Id)
    ->Args({936, 811})
    ->Args({4000, 3000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_FullRun, PenAndInk1, PenAndInk1Effect.Id)
    ->Args({936, 811})
    ->Args({4000, 3000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_FullRun, PencilSketch3, PencilSketch3Effect.Id)
    ->Args({936, 811})
    ->Args({4000, 3000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_FullRun, OilPainting, OilPaintingEffect.Id)
    ->Args({936, 811})
    ->Args({4000, 3000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_FullRun, Cartoon, CartoonEffect.Id)
    ->Args({936, 811})
    ->Args({4000, 3000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_FullRun, Crosshatching, HatchingEffect.Id)
    ->Args({936, 811})
    ->Args({4000, 3000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_FullRun, StippledInk, StippleEffect.Id)
    ->Args({936, 811})
    ->Args({4000, 3000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
} // namespace pictomill

int main(int argc, char** argv) {
    // Has to come before the application object, which picks its platform plugin while it is
    // constructed. With "offscreen" the benchmarks need no display; a value already in the
    // environment is replaced.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Qt has taken its own options out of argv by now, and this call takes out the library's.
    // Whatever is left is unknown to both, and the check below ends the program with status 1
    // instead of ignoring a mistyped option.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Runs on this thread while app exists, as the event loops inside the benchmarks require.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
