// SPDX-License-Identifier: Apache-2.0
#pragma once
// TMainForm: the main window. It holds the picture area (the source and result viewers), the
// preview square's bitmap, the side panel with the effect gallery and the parameter page, the
// header bar with undo and redo, the menu bar with the File, Edit, Settings and Help menus and the
// pop-up menu with their shared actions, the status bar, and the edit history; and it is the
// effect host's view of the window.
//
// The window is frameless and wears its own chrome: the menu bar is its title bar, with its own
// minimise, maximise and close circles, and thin grips along its edges resize it. Everything
// below the window itself lies in MainLayout, which stays hidden from the window's creation until
// the splash window hands over; the hand-over (hand_over.h) also first shows the window.
//
// main_form.cpp builds the window; main_form_chrome.cpp holds the frame, the help, the side
// panel's collapsing and the resize handler; main_form_view.cpp serves the effect host and the
// history; main_form_pictures.cpp opens and saves pictures and loads brushes. The everyday
// editing commands (clipboard, quarter turns, zoom keys, printing, parameter files) are small
// classes of their own in commands/, whose actions the menus share; they see the window only as a
// TDocument.
//
// Everything here runs on the user-interface thread. The effect host reaches the window only
// through the TEffectView members below.

#include <QMainWindow>
#include <QPointF>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/commands/document.h"
#include "session/edit_history.h"
#include "effects/host/effect_view.h"
#include "effects/host/filters.h"
#include "effects/media/repository.h"

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QStatusBar;

namespace pictomill {

class TClipboardCommands;
class TDrawerHandle;
class TFormLayout;
class TGalleryPage;
class THeaderBar;
class THeaderButton;
class TImageViewer;
class TMenuBar;
class TPanelSlider;
class TPictureSaver;
class TParameterFileCommands;
class TParametersPage;
class TPictureArea;
class TPrintCommand;
class TRecentPictures;
class TRotateCommands;
class TScaledContent;
class TSlidingStack;
class TStatusNote;
class TZoomCommands;
struct TProgramSettings;

class TMainForm : public QMainWindow, public TEffectView, public TDocument {
    Q_OBJECT

public:
    explicit TMainForm(TRepository& repository, QWidget* parent = nullptr);
    ~TMainForm() override;

    static constexpr const char* Caption = "Pictomill 4.00";

    // TEffectView
    TBitmap& SourcePicture() override;
    TBitmap& ResultPicture() override;
    TBitmap& PreviewBitmap() override { return previewBitmap_; }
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
    QWidget& Window() override { return *this; }
    TPictureArea& Viewers() override { return *pictureArea_; }
    TZoomControl& Zoom() override;
    EffectId CurrentEffect() const override { return filters_->CurrentEffect; }
    TParametersPage& Parameters() override { return *parameters_; }
    void ShowError(const QString& message) override { ReportError(message); }

    // The window's parts, for its own wiring and for tests.
    TFilters& Filters() { return *filters_; }
    TEditHistory& History() { return history_; }
    TPictureArea* SourceImageContainer() const { return pictureArea_; }
    // The picture area's viewers; SourcePicture and ResultPicture are their bitmaps.
    TImageViewer* SourceImage() const;
    TImageViewer* DestImage() const;
    TGalleryPage* Gallery() const { return gallery_; }
    TParametersPage* ParametersPage() const { return parameters_; }
    TSlidingStack* TabControl1() const { return tabControl_; }
    TPanelSlider* PanelSlider() const { return panelSlider_; }
    TDrawerHandle* OpenDrawerCircle() const { return drawerHandle_; }
    THeaderBar* HeaderToolBar() const { return header_; }
    THeaderButton* UndoButton() const;
    THeaderButton* RedoButton() const;
    THeaderButton* HelpButton() const;
    THeaderButton* CoffeeButton() const;
    QWidget* MainLayout() const { return mainLayout_; }
    // Holds MainLayout and draws it at the application scale.
    TScaledContent* ScaledContent() const { return scaledContent_; }
    TMenuBar* MenuBar1() const { return menuBar_; }
    QMenu* PopupMenu1() const { return popupMenu_; }
    QStatusBar* StatusBar() const { return statusBar_; }
    QProgressBar* ProgressBar() const { return progressBar_; }
    QLabel* ProgressLabel() const { return progressLabel_; }
    QMenu* FileMenu() const { return fileMenu_; }
    QTimer& UpdatePreviewTimer() { return updatePreviewTimer_; }
    TStatusNote* StatusNote() const { return statusNote_; }
    TClipboardCommands* ClipboardCommands() const { return clipboard_; }
    TParameterFileCommands* ParameterFileCommands() const { return parameterFiles_; }

    // The commands whose windows live elsewhere. "Resize image" and "Change application
    // scale..." stay disabled until given a command; the coffee button's press runs its own.
    void SetResizeCommand(std::function<void()> command);
    void SetScalingCommand(std::function<void()> command);
    void SetCoffeeCommand(std::function<void()> command);
    // "Batch processing..." in the File menu stays disabled until given a command.
    void SetBatchCommand(std::function<void()> command);

    // How the window asks for file names and reports failures; tests replace them.
    std::function<QString()> AskOpenFileName;
    std::function<QString()> AskSaveFileName;
    std::function<void(const QString& message)> ReportError;
    // How the help text is shown; tests replace it.
    std::function<void(const QString& text)> ShowHelpMessage;
    // The help message: who to write to, and the signature under it.
    static QString HelpText(const TProgramSettings& settings);
    // How "About Pictomill" is shown; tests replace it.
    std::function<void()> ShowAbout;

    // Quitting with a drawing that was made and not saved asks once; tests replace the question.
    enum class TQuitAnswer { Save, Discard, Cancel };
    std::function<TQuitAnswer()> AskSaveBeforeQuit;
    // A drawing was made (a full run finished) since the last save.
    bool DrawingUnsaved() const { return drawingUnsaved_; }
    // Whether the window may close: true at once without an unsaved drawing, else as the user
    // answers (Save closes only once the drawing is saved).
    bool ConfirmQuit();
    // Returns once a save in progress has ended, serving events meanwhile.
    void WaitForSave();

    QMenu* SettingsMenu() const { return settingsMenu_; }
    QMenu* HelpMenu() const { return helpMenu_; }
    TRecentPictures* RecentPictures() const { return recent_; }

    // Handlers, named after the control and event they answer.
    void EffectThumbnailClick(EffectId id) override;
    // Starts a full run; does nothing at all while one works.
    void DrawButtonClick();
    void Back_ButtonClick();
    void UndoButtonClick();
    void RedoButtonClick();
    void UpdatePreviewTimerTimer();
    void UpdatePreview();
    // The preview region moved: the square shows the source at its anchor again.
    void InnerShadowMouseDown() override;
    void EnableUpdatePreviewTimer() override;
    // The custom-brush loader: asks for pictures and makes them the custom brush set. Returns
    // whether a new set was loaded.
    bool LoadBrushesButtonClick();
    // Where the open dialogs start and what they offer.
    static QString PictureFilter();

    // Opening and saving pictures.
    void OpenNewPicture(QString F) override;
    // Asks for a name and writes the drawing there on a worker thread, with the busy indicator
    // and a running bar in the status bar; the window stays responsive and nothing of it
    // changes. A note says where the file went, or an error why it did not.
    void SavePicture();
    // A save is being written.
    bool SavingPicture() const;
    // Makes a picture that comes from elsewhere than a file the source, exactly as opening a file
    // does, except that its history pair becomes the one on display, so Undo goes back to the
    // pictures before. photoFile: the file it descends from, whose name the save dialog
    // proposes; empty for none.
    void UsePictureAsSource(TBitmap picture, const QString& photoFile) override;
    // "Use the drawing as source image": the result becomes the source, so that effects stack.
    void UseDrawingAsSource();
    // The picture file the source came from; empty for the sample or a pasted image.
    const QString& PhotoFile() const { return photoFile_; }
    // A short note in the status bar, such as where a file went.
    void ShowStatusNote(const QString& text) override;

    // The frame and the side panel.
    void FormResize();
    void RepaintViewers();
    void HelpButtonClick();
    void HelpMenuItemClick();
    void HideTabButtonClick();
    void OpenDrawerCircleClick();
    void Circle1Click();
    void Circle2Click();
    void Circle3Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Building the window.
    void UseStandardDialogs();
    void createActions();
    void createEditingActions();
    // Enables the actions that have something to act on.
    void updateActions();
    void BuildCentralWidget();
    QWidget* BuildMenuBar();
    QWidget* BuildHeaderBar();
    QWidget* BuildPictureArea();
    QWidget* BuildSidePanel();
    void ConnectSidePanel();
    QWidget* BuildStatusBar();
    void BuildFrame();
    void FormCreate();

    bool FormKeyDown(QKeyEvent* event);
    // Appends a pair and says whether it could be stored; when not, reports whatFailed and why.
    bool AppendHistory(const TBitmap& source, const TBitmap& result, const QString& whatFailed);
    static QString SnapshotError(const std::exception& error);
    void StepHistory(std::pair<TBitmap, TBitmap> (TEditHistory::*step)());
    void RefreshGlows();
    void ShowHistoryPair(std::pair<TBitmap, TBitmap> pair);
    // A picture dropped on the picture area.
    void PictureAreaDrop(const QString& file);
    // What follows a new source picture in every way of opening one.
    void PictureOpened();

    TRepository& repository_;
    std::unique_ptr<TFilters> filters_;
    TEditHistory history_;
    TBitmap previewBitmap_;

    TScaledContent* scaledContent_ = nullptr;
    QWidget* mainLayout_ = nullptr;
    TMenuBar* menuBar_ = nullptr;
    TPictureArea* pictureArea_ = nullptr;
    TDrawerHandle* drawerHandle_ = nullptr;
    TSlidingStack* tabControl_ = nullptr;
    TPanelSlider* panelSlider_ = nullptr;
    TGalleryPage* gallery_ = nullptr;
    TParametersPage* parameters_ = nullptr;
    THeaderBar* header_ = nullptr;
    std::unique_ptr<TFormLayout> formLayout_;
    QAction* openAct_ = nullptr;
    QAction* saveAct_ = nullptr;
    QAction* quitAct_ = nullptr;
    QAction* resizeAct_ = nullptr;
    QAction* scalingAct_ = nullptr;
    QAction* helpAct_ = nullptr;
    QAction* aboutAct_ = nullptr;
    QAction* undoAct_ = nullptr;
    QAction* redoAct_ = nullptr;
    QAction* drawingAsSourceAct_ = nullptr;
    QAction* batchAct_ = nullptr;
    TClipboardCommands* clipboard_ = nullptr;
    TRotateCommands* rotate_ = nullptr;
    TZoomCommands* zoom_ = nullptr;
    TPrintCommand* print_ = nullptr;
    TParameterFileCommands* parameterFiles_ = nullptr;
    // The actions that need a result picture to act on.
    QList<QAction*> pictureActs_;
    QString photoFile_;
    std::function<void()> resizeCommand_;
    std::function<void()> scalingCommand_;
    std::function<void()> coffeeCommand_;
    std::function<void()> batchCommand_;
    QMenu* fileMenu_ = nullptr;
    QMenu* settingsMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    TRecentPictures* recent_ = nullptr;
    bool drawingUnsaved_ = false;
    // The user has answered the quit question: the close events that follow do not ask again.
    bool quitConfirmed_ = false;
    QMenu* popupMenu_ = nullptr;
    QStatusBar* statusBar_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QLabel* progressLabel_ = nullptr;
    TStatusNote* statusNote_ = nullptr;
    QTimer updatePreviewTimer_;
    bool fitted_ = false;
    // Made at the first save.
    TPictureSaver* saver_ = nullptr;
    // The effect host's busy state; the indicator also turns while a save is written.
    bool runBusy_ = false;
    void PictureSaved(const QString& file, const QString& error);
};

} // namespace pictomill
