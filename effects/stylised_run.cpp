// SPDX-License-Identifier: Apache-2.0
#include "effects/stylised_run.h"

#include <memory>

#include "effects/host/effect_host.h"
#include "raster/numeric.h"
#include "effects/style_planes.h"

namespace pictomill {

TEffectParameters StylisedParameters(const TSliderValues& p) {
    return {Floor(p[0]), Floor(p[1]), Floor(p[2]), Floor(p[3]), Floor(p[4])};
}

void StylisedPreview(TEffectHost& host, const TEffectParameters& T, TStyleKernel kernel) {
    TEffectView& view = host.View();
    const TBitmap& picture = view.SourcePicture();
    const double scale = StyleScale(picture.Width(), picture.Height());
    host.RefreshPreviewSquare();
    TBitmap styled;
    kernel(view.PreviewBitmap(), styled, T, scale, host.Repository(), host.RunContext(true));
    view.PreviewBitmap() = std::move(styled);
    host.ReportProgress(101, 100);
    view.RepaintPreview();
}

void StylisedFullRun(TEffectHost& host, const TEffectParameters& T, TStyleKernel kernel) {
    TEffectView& view = host.View();
    view.SetProgressLabel(true, QStringLiteral("0%"));
    view.ResultPicture().Assign(view.SourcePicture());
    auto source = std::make_shared<TBitmap>();
    source->Assign(view.SourcePicture());
    host.StartWorker(TWorker::FullRun, [&host, source, T, kernel](const TRunContext& run) {
        TBitmap styled;
        const bool finished =
            kernel(*source, styled, T, StyleScale(source->Width(), source->Height()),
                   host.Repository(), run);
        host.Synchronize([&] {
            TEffectView& v = host.View();
            host.EndRunDisplay();
            if (!finished) {
                host.CancelFlag() = false; // answered: the result viewer keeps the picture
                v.RepaintResult();
                return;
            }
            v.ResultPicture() = std::move(styled);
            v.RepaintResult();
            v.PushHistory(v.SourcePicture(), v.ResultPicture());
        });
    });
}

} // namespace pictomill
