// SPDX-License-Identifier: Apache-2.0
#pragma once
// TEffectView: everything the effect host may ask of the window it serves. The window's view
// (TWindowView) and the headless renderer each implement it, and tests drive the host through a
// recording one.
//
// Thread contract: the host calls every member on the user-interface thread (the thread that owns
// the TFilters object), never from a worker. The pictures it hands out belong to the view; the
// host reads and writes them there and nowhere else.

#include <QPointF>
#include <QString>

#include "effects/media/brush_sets.h"
#include "effects/host/effect_info.h"
#include "raster/bitmap.h"

namespace pictomill {

class TEffectView {
public:
    virtual ~TEffectView() = default;

    // The pictures: the source viewer's, the result viewer's, and the preview square's fill.
    virtual TBitmap& SourcePicture() = 0;
    virtual TBitmap& ResultPicture() = 0;
    virtual TBitmap& PreviewBitmap() = 0;
    // Top-left corner, in source pixels, of the region the preview square shows.
    virtual QPointF PreviewAnchorPoint() const = 0;

    // The five slider values P1..P5 and the two choices the paintings read.
    virtual TSliderValues SliderValues() const = 0;
    virtual bool StartFromBlankCanvas() const = 0;
    virtual TBrushSet CheckedBrushSet() const = 0;

    virtual void SetPreviewSquareVisible(bool visible) = 0;
    // PreviewBitmap changed: the preview square shows it anew.
    virtual void RepaintPreview() = 0;

    // The status bar: ProgressLabel and ProgressBar (0..100).
    virtual void SetProgressLabel(bool visible, const QString& text) = 0;
    virtual void SetProgressBar(bool visible, double value) = 0;
    // The busy indicator over the picture area (shown and spinning, or hidden and stopped).
    virtual void SetBusy(bool busy) = 0;

    virtual void SetSourceImageVisible(bool visible) = 0;
    virtual void SetDestImageVisible(bool visible) = 0;
    // The result picture changed outside a completion step: show it now.
    virtual void RepaintResult() = 0;

    // Appends (source, result) to the edit history and makes it the entry on display.
    virtual void PushHistory(const TBitmap& source, const TBitmap& result) = 0;

    // A full run failed on its worker; the host has already returned to Idle.
    virtual void ShowRunError(const QString& message) = 0;
};

} // namespace pictomill
