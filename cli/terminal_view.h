#pragma once
// The renderer's stand-in for the main window: it holds the pictures and settings a run reads,
// and shows progress as a bar on a terminal's stderr.

#include <QString>

#include "effects/effect_view.h"
#include "effects/repository.h"
#include "render_options.h"

namespace pictomill {

class TTerminalView : public TEffectView {
public:
    // source becomes the source picture; the result picture starts as a copy of it.
    TTerminalView(const TRepository& repository, TBitmap source, const TRenderOptions& options);

    TBitmap& SourcePicture() override { return source_; }
    TBitmap& ResultPicture() override { return result_; }
    TBitmap& PreviewBitmap() override { return preview_; }
    QPointF PreviewAnchorPoint() const override { return options_.Anchor; }
    TSliderValues SliderValues() const override { return options_.Sliders; }
    bool StartFromBlankCanvas() const override { return options_.StartFromBlankCanvas; }
    TBrushSet CheckedBrushSet() const override { return options_.Brushes; }

    void SetPreviewSquareVisible(bool) override {}
    void RepaintPreview() override {}
    void SetProgressLabel(bool visible, const QString& text) override;
    void SetProgressBar(bool visible, double value) override;
    void SetBusy(bool) override {}
    void SetSourceImageVisible(bool) override {}
    void SetDestImageVisible(bool) override {}
    void RepaintResult() override {}
    // The renderer keeps no history; it writes the result picture once the run has ended.
    void PushHistory(const TBitmap&, const TBitmap&) override {}
    void ShowRunError(const QString& message) override { runError_ = message; }

    const QString& RunError() const { return runError_; }

private:
    void DrawBar();
    void ClearBar();

    const TRepository& repository_;
    TRenderOptions options_;
    TBitmap source_;
    TBitmap result_;
    TBitmap preview_;
    QString runError_;
    const bool showProgress_;
    int shownPercent_ = -1;
};

} // namespace pictomill
