// SPDX-License-Identifier: Apache-2.0
#pragma once
// The run frame the three stylised effects share (Pencil Sketch 3, Oil Painting, Cartoon): each
// is a kernel from a source picture to a new picture, run on the preview square on the
// user-interface thread, or on the whole picture on a worker with progress and Escape.

#include "effects/host/effect_info.h"
#include "effects/host/run_context.h"
#include "effects/media/repository.h"
#include "raster/bitmap.h"

namespace pictomill {

// Makes dest (source's size) from source with T1..T5 at the style scale `scale` (StyleScale of
// the whole picture). Returns false when the run's cancel flags stopped it; dest is then
// unfinished.
using TStyleKernel = bool (*)(const TBitmap& source, TBitmap& dest, const TEffectParameters& T,
                              double scale, const TRepository& repository, const TRunContext& run);

// T1..T5 are the sliders floored: the stylised effects take their sliders as they stand.
TEffectParameters StylisedParameters(const TSliderValues& p);

// The preview square refreshed from the source, then replaced by the kernel's picture of it,
// at the scale of the whole source picture.
void StylisedPreview(TEffectHost& host, const TEffectParameters& T, TStyleKernel kernel);
// The whole source, on a worker.
TRunOutcome StylisedFullRun(const TFullRunInput& input, TStyleKernel kernel);

// The two above for one kernel, as a catalogue entry points at them.
template <TStyleKernel Kernel>
void StylisedPreviewOf(TEffectHost& host, const TEffectParameters& T) {
    StylisedPreview(host, T, Kernel);
}
template <TStyleKernel Kernel> TRunOutcome StylisedFullRunOf(const TFullRunInput& input) {
    return StylisedFullRun(input, Kernel);
}

// Their frame: the result viewer shows the source until the picture is done; Escape leaves it
// so, records nothing and is answered by the run.
inline constexpr TRunFrame StylisedFrame{
    .ResultStartsAsSource = true, .AnswersCancel = true, .PreviewEndsProgress = true};

} // namespace pictomill
