// SPDX-License-Identifier: Apache-2.0
#pragma once
// TDocument: what a menu command sees of the window. The pictures, the viewers and their zoom,
// the effect and its settings, the preview square, and how the window tells the user something.
// The main window's view (app/window/window_view.h) implements it; a command holds nothing else
// of the window, so a new command needs its own files and one line where the window's actions
// are made (app/window/main_actions.cpp).
//
// User-interface thread only.

#include <QString>

#include "effects/host/effect_view.h"

class QWidget;

namespace pictomill {

class TParametersPage;
class TPictureArea;
class TZoomControl;

class TDocument {
public:
    // The window: it owns the commands' actions and is the parent of their dialogs.
    virtual QWidget& Window() = 0;

    // The pictures. Opening a file or using a picture from elsewhere behaves exactly as the
    // open dialog does: size limit, viewers fitted afresh, preview following, one history pair.
    virtual TBitmap& ResultPicture() = 0;
    virtual void OpenNewPicture(QString file) = 0;
    // photoFile: the file the picture descends from, empty for none.
    virtual void UsePictureAsSource(TBitmap picture, const QString& photoFile) = 0;

    // The source and result viewers, and the zoom slider that zooms them both.
    virtual TPictureArea& Viewers() = 0;
    virtual TZoomControl& Zoom() = 0;

    // The chosen effect and its settings on the parameter page.
    virtual EffectId CurrentEffect() const = 0;
    // Chooses an effect as a click on its thumbnail does.
    virtual void EffectThumbnailClick(EffectId id) = 0;
    virtual TParametersPage& Parameters() = 0;
    virtual TSliderValues SliderValues() const = 0;
    virtual bool StartFromBlankCanvas() const = 0;
    virtual TBrushSet CheckedBrushSet() const = 0;

    // The preview square shows the source at its anchor again (after the source changed in
    // place); the preview is redrawn once the settings rest.
    virtual void InnerShadowMouseDown() = 0;
    virtual void EnableUpdatePreviewTimer() = 0;

    // A failure the user must acknowledge, and a short note in the status bar.
    virtual void ShowError(const QString& message) = 0;
    virtual void ShowStatusNote(const QString& text) = 0;

protected:
    ~TDocument() = default;
};

} // namespace pictomill
