// SPDX-License-Identifier: Apache-2.0
#pragma once
// THeadlessView: a TEffectView with no window. It holds the pictures and the settings a run
// reads and shows nothing, for front ends without a display (the renderer builds its terminal
// view on it), tools and benchmarks. A failed run's message is kept for the caller to report.

#include <QString>

#include "effects/host/effect_view.h"
#include "effects/media/repository.h"

namespace pictomill {

struct THeadlessSettings {
    TSliderValues Sliders{};
    QPointF Anchor{180, 20}; // the preview square's top-left corner in the source
    bool StartFromBlankCanvas = true;
    TBrushSet Brushes = TBrushSet::OilPainting;
};

class THeadlessView : public TEffectView {
public:
    // source becomes the source picture; the result picture starts as a copy of it and the
    // preview square as the transparent template.
    THeadlessView(const TRepository& repository, TBitmap source, const THeadlessSettings& settings);

    TBitmap& SourcePicture() override { return source_; }
    TBitmap& ResultPicture() override { return result_; }
    TBitmap& PreviewBitmap() override { return preview_; }
    QPointF PreviewAnchorPoint() const override { return settings_.Anchor; }
    TSliderValues SliderValues() const override { return settings_.Sliders; }
    bool StartFromBlankCanvas() const override { return settings_.StartFromBlankCanvas; }
    TBrushSet CheckedBrushSet() const override { return settings_.Brushes; }

    void SetPreviewSquareVisible(bool) override {}
    void RepaintPreview() override {}
    void SetProgressLabel(bool, const QString&) override {}
    void SetProgressBar(bool, double) override {}
    void SetBusy(bool) override {}
    void SetSourceImageVisible(bool) override {}
    void SetDestImageVisible(bool) override {}
    void RepaintResult() override {}
    // Nothing is kept: the caller takes the result picture once the run has ended.
    void PushHistory(const TBitmap&, const TBitmap&) override {}
    void ShowRunError(const QString& message) override { runError_ = message; }

    const QString& RunError() const { return runError_; }

private:
    THeadlessSettings settings_;
    TBitmap source_;
    TBitmap result_;
    TBitmap preview_;
    QString runError_;
};

} // namespace pictomill
