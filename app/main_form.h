#pragma once
// TMainForm: the main window. It owns the pictures (the source and result viewers and the
// preview square's bitmap), the side panel with the effect gallery and the parameter page, the
// header bar with undo and redo, the status bar, and the edit history; and it is the effect
// host's view of the window.
//
// Everything here runs on the user-interface thread. The effect host reaches the window only
// through the TEffectView members below.

#include <QMainWindow>
#include <QPointF>
#include <QTimer>
#include <memory>

#include "edit_history.h"
#include "effects/effect_view.h"
#include "effects/filters.h"
#include "effects/repository.h"

class QLabel;
class QMenu;
class QProgressBar;
class QPropertyAnimation;

namespace pictomill {

class TBusyIndicator;
class TGalleryPage;
class THeaderButton;
class TImageViewer;
class TParametersPage;
class TSlidingStack;

class TMainForm : public QMainWindow, public TEffectView {
    Q_OBJECT

public:
    explicit TMainForm(TRepository& repository, QWidget* parent = nullptr);
    ~TMainForm() override;

    // TEffectView
    TBitmap& SourcePicture() override;
    TBitmap& ResultPicture() override;
    TBitmap& PreviewBitmap() override { return previewBitmap_; }
    QPointF PreviewAnchorPoint() const override { return PreviewAnchor; }
    TSliderValues SliderValues() const override;
    bool StartFromBlankCanvas() const override;
    TBrushSet CheckedBrushSet() const override;
    void InnerShadowMouseDown() override;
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

    // The window's parts, for its own wiring and for tests.
    TFilters& Filters() { return *filters_; }
    TEditHistory& History() { return history_; }
    TImageViewer* SourceImage() const { return sourceImage_; }
    TImageViewer* DestImage() const { return destImage_; }
    TGalleryPage* Gallery() const { return gallery_; }
    TParametersPage* ParametersPage() const { return parameters_; }
    TSlidingStack* TabControl1() const { return tabControl_; }
    THeaderButton* UndoButton() const { return undoButton_; }
    THeaderButton* RedoButton() const { return redoButton_; }
    QProgressBar* ProgressBar() const { return progressBar_; }
    QLabel* ProgressLabel() const { return progressLabel_; }
    QMenu* FileMenu() const { return fileMenu_; }
    QTimer& UpdatePreviewTimer() { return updatePreviewTimer_; }

    // The region of the source the preview square shows (top-left corner, source pixels).
    QPointF PreviewAnchor{180, 20};
    QPointF PreviewOldPoint{180, 20};
    bool CanDrag = false;

    // Handlers, named after the control and event they answer.
    void EffectThumbnailClick(EffectId id);
    void DrawButtonClick();
    void Back_ButtonClick();
    void UndoButtonClick();
    void RedoButtonClick();
    void UpdatePreviewTimerTimer();
    void UpdatePreview();
    void EnableUpdatePreviewTimer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildMenus();
    QWidget* BuildHeaderBar();
    QWidget* BuildPictureArea();
    void BuildStatusBar();
    void FormCreate();
    bool FormKeyDown(QKeyEvent* event);
    void RefreshGlows();
    void ShowHistoryPair(std::pair<TBitmap, TBitmap> pair);
    void PresentedScrollBox2MouseDown(QMouseEvent* event);
    void PresentedScrollBox2MouseMove(QMouseEvent* event);
    void PresentedScrollBox2MouseUp(QMouseEvent* event);
    bool InsideInnerShadow(QPointF at) const;
    void OpenSidePanel();

    TRepository& repository_;
    std::unique_ptr<TFilters> filters_;
    TEditHistory history_;
    TBitmap previewBitmap_;

    TImageViewer* sourceImage_ = nullptr;
    TImageViewer* destImage_ = nullptr;
    TBusyIndicator* busyIndicator_ = nullptr;
    QWidget* pictureArea_ = nullptr;
    TSlidingStack* tabControl_ = nullptr;
    TGalleryPage* gallery_ = nullptr;
    TParametersPage* parameters_ = nullptr;
    THeaderButton* undoButton_ = nullptr;
    THeaderButton* redoButton_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QLabel* progressLabel_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QTimer updatePreviewTimer_;
    QPropertyAnimation* panelAnimation_ = nullptr;
    bool panelOpened_ = false;
};

} // namespace pictomill
