// SPDX-License-Identifier: Apache-2.0
#pragma once
// TWindowView: the main window as the effect host and the menu commands see it. The pictures
// come from the document; progress, the busy indicator, the viewers and the preview square are
// the window's widgets; the edit history's buttons glow as the document's history allows.
//
// Made before the window's widgets (the commands need a window to belong to) and told of them
// once they are built (Attach); nothing but Window() is asked of it before that.
//
// User-interface thread only, as TEffectView's contract says.

#include <QCoreApplication>
#include <exception>

#include "app/commands/document.h"
#include "effects/host/effect_view.h"

class QLabel;
class QProgressBar;

namespace pictomill {

class TFilters;
class THeaderBar;
class TMainForm;
class TParametersPage;
class TPictureArea;
class TPictureDocument;
class TStatusNote;

// The widgets the view speaks through.
struct TViewWidgets {
    TPictureArea* Viewers = nullptr;
    THeaderBar* Header = nullptr;
    TParametersPage* Parameters = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QLabel* ProgressLabel = nullptr;
    TStatusNote* StatusNote = nullptr;
};

class TWindowView final : public TEffectView, public TDocument {
    Q_DECLARE_TR_FUNCTIONS(TWindowView)

public:
    TWindowView(TMainForm& form, TPictureDocument& document);
    void Attach(TFilters& filters, const TViewWidgets& widgets);

    // TEffectView
    TBitmap& SourcePicture() override;
    TBitmap& ResultPicture() override;
    TBitmap& PreviewBitmap() override;
    QPointF PreviewAnchorPoint() const override;
    TSliderValues SliderValues() const override;
    bool StartFromBlankCanvas() const override;
    TBrushSet CheckedBrushSet() const override;
    void SetPreviewSquareVisible(bool visible) override;
    void RepaintPreview() override;
    void SetProgressLabel(bool visible, const QString& text) override;
    void SetProgressBar(bool visible, double value) override;
    void SetBusy(bool busy) override;
    void SetSourceImageVisible(bool visible) override;
    void SetDestImageVisible(bool visible) override;
    void RepaintResult() override;
    void PushHistory(const TBitmap& source, const TBitmap& result) override;
    void ShowRunError(const QString& message) override;

    // TDocument, besides the pictures and settings above
    QWidget& Window() override;
    void OpenNewPicture(QString file) override;
    void UsePictureAsSource(TBitmap picture, const QString& photoFile) override;
    TPictureArea& Viewers() override { return *widgets_.Viewers; }
    TZoomControl& Zoom() override;
    EffectId CurrentEffect() const override;
    void EffectThumbnailClick(EffectId id) override;
    TParametersPage& Parameters() override { return *widgets_.Parameters; }
    void InnerShadowMouseDown() override;
    void EnableUpdatePreviewTimer() override;
    void ShowError(const QString& message) override;
    void ShowStatusNote(const QString& text) override;

    // The effect host's busy state; the indicator also turns while a save is written.
    bool RunBusy() const { return runBusy_; }

    // The edit history. Appends a pair and says whether it could be stored; when not, reports
    // whatFailed and why, and the pictures stay on show.
    bool AppendHistory(const TBitmap& source, const TBitmap& result, const QString& whatFailed);
    // Undo or Redo: shows the pair the history steps to, or reports why it could not.
    // step: TPictureDocument::Undo or Redo.
    void StepHistory(void (TPictureDocument::*step)());
    // The undo and redo icons glow white when there is a pair to step to, grey otherwise.
    void RefreshGlows();

private:
    static QString SnapshotError(const std::exception& error);

    TMainForm& form_;
    TPictureDocument& document_;
    TFilters* filters_ = nullptr;
    TViewWidgets widgets_;
    bool runBusy_ = false;
};

} // namespace pictomill
