// SPDX-License-Identifier: Apache-2.0
#pragma once
// A TEffectView for host tests: holds the pictures, records what the host showed, and keeps the
// history pairs it was given.

#include <QString>
#include <functional>
#include <vector>

#include "effects/host/effect_view.h"
#include "effects/media/repository.h"

namespace pictomill::testing {

class RecordingView : public TEffectView {
public:
    RecordingView(const TRepository& repository, TBitmap source);

    TBitmap& SourcePicture() override { return source; }
    TBitmap& ResultPicture() override { return result; }
    TBitmap& PreviewBitmap() override { return preview; }
    QPointF PreviewAnchorPoint() const override { return anchor; }
    TSliderValues SliderValues() const override { return sliders; }
    bool StartFromBlankCanvas() const override { return blankCanvas; }
    TBrushSet CheckedBrushSet() const override { return brushSet; }

    void SetPreviewSquareVisible(bool visible) override { previewSquareVisible = visible; }
    void RepaintPreview() override { ++previewRepaints; }
    void SetProgressLabel(bool visible, const QString& text) override;
    void SetProgressBar(bool visible, double value) override;
    void SetBusy(bool isBusy) override { busy = isBusy; }
    void SetSourceImageVisible(bool visible) override { sourceVisible = visible; }
    void SetDestImageVisible(bool visible) override { destVisible = visible; }
    void RepaintResult() override { ++repaints; }
    void PushHistory(const TBitmap& source, const TBitmap& result) override;
    void ShowRunError(const QString& message) override { errors.push_back(message); }

    const TRepository& repository;
    TBitmap source, result, preview;
    QPointF anchor{180, 20};
    TSliderValues sliders{};
    bool blankCanvas = true;
    TBrushSet brushSet = TBrushSet::OilPainting;

    bool previewSquareVisible = true;
    bool labelVisible = false;
    QString labelText = QStringLiteral("0%");
    bool barVisible = false;
    double barValue = 0;
    bool busy = false;
    bool sourceVisible = true;
    bool destVisible = true;
    int repaints = 0;
    int previewRepaints = 0;
    std::vector<double> barValues; // every value the bar was set to while visible
    std::vector<std::pair<TBitmap, TBitmap>> history;
    std::vector<QString> errors;
    // Called on every progress bar update, e.g. to press Escape mid-run.
    std::function<void(double)> onProgress;
    // PushHistory fails as a snapshot that cannot be encoded would.
    bool historyFails = false;
};

} // namespace pictomill::testing
