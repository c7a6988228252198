// SPDX-License-Identifier: Apache-2.0
#include "effects/stylised_run.h"

#include "effects/host/effect_host.h"
#include "effects/style_planes.h"
#include "raster/numeric.h"

namespace pictomill {

// Runs a stylised kernel either on the preview square, which its picture then replaces, or on the
// whole source, returning the picture with the kernel's finished flag. Both take the scale from
// the whole source, so the marks have the same size in each.
TEffectParameters StylisedParameters(const TSliderValues& p) {
    return {Floor(p[0]), Floor(p[1]), Floor(p[2]), Floor(p[3]), Floor(p[4])};
}

void StylisedPreview(TEffectHost& host, const TEffectParameters& T, TStyleKernel kernel) {
    TEffectView& view = host.View();
    const TBitmap& picture = view.SourcePicture();
    const double scale = StyleScale(picture.Width(), picture.Height());
    host.RefreshPreviewSquare();
    // The kernel reads the preview square while drawing, so it fills a separate bitmap.
    TBitmap styled;
    kernel(view.PreviewBitmap(), styled, T, scale, host.Repository(), host.PreviewContext());
    view.PreviewBitmap() = std::move(styled);
    view.RepaintPreview();
}

TRunOutcome StylisedFullRun(const TFullRunInput& input, TStyleKernel kernel) {
    const TBitmap& source = input.Source;
    TRunOutcome outcome;
    outcome.Finished =
        kernel(source, outcome.Picture, input.T, StyleScale(source.Width(), source.Height()),
               input.Repository, input.Run);
    return outcome;
}

} // namespace pictomill
