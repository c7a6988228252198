// SPDX-License-Identifier: Apache-2.0
#include "support/recording_view.h"

#include "raster/raster_error.h"

namespace pictomill::testing {

// Stands in for an effect view by keeping what it is told in public fields for a test to read. The
// result starts out as the source picture, and the preview as the repository's transparent image.
RecordingView::RecordingView(const TRepository& repo, TBitmap picture)
    : repository(repo)
    , source(std::move(picture)) {
    result.Assign(source);
    preview.Assign(repository.TransparentImage());
}

void RecordingView::SetProgressLabel(bool visible, const QString& text) {
    labelVisible = visible;
    labelText = text;
}

void RecordingView::SetProgressBar(bool visible, double value) {
    barVisible = visible;
    barValue = value;
    barValues.push_back(value);
    // Called last, so the callback sees the bar's new state.
    if (onProgress)
        onProgress(value);
}

void RecordingView::PushHistory(const TBitmap& source_, const TBitmap& result_) {
    // Thrown before anything is stored, so a failed push adds no entry.
    if (historyFails)
        throw RasterError("cannot encode the history snapshot: not enough memory");
    std::pair<TBitmap, TBitmap> entry;
    entry.first.Assign(source_);
    entry.second.Assign(result_);
    history.push_back(std::move(entry));
}

} // namespace pictomill::testing
