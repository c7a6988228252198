// SPDX-License-Identifier: Apache-2.0
#pragma once
// TMainForm: the main window's shell. It builds the frame and its chrome (the menu bar that is
// the title bar, the header bar, the picture area, the side panel with the effect gallery and the
// parameter page, the status bar) and answers the controls with the handlers named after them.
// Its parts:
//   - the document (session/picture_document.h) holds the pictures, the file facts they came
//     with, the edit history and the unsaved state; the viewers show its pictures;
//   - the actions (main_actions.h): every action of the menus, pop-up menu and header, made in
//     one place and enabled in another;
//   - the view (window_view.h): the window as the effect host (TEffectView) and the menu
//     commands (TDocument) see it.
//
// The window is frameless and wears its own chrome: the menu bar is its title bar, with its own
// minimise, maximise and close circles, and thin grips along its edges resize it. Everything
// below the window itself lies in MainLayout, which stays hidden from the window's creation until
// the splash window hands over; the hand-over (hand_over.h) also first shows the window.
//
// main_form.cpp builds the window; main_form_chrome.cpp holds the frame, the help, the side
// panel's collapsing and closing; main_form_runs.cpp the handlers that start runs and previews
// and step through the history; main_form_pictures.cpp opens and saves pictures and loads
// brushes. Tests find the widgets by their object names, the control names used throughout.
//
// Everything here runs on the user-interface thread.

#include <QMainWindow>
#include <functional>
#include <memory>

#include "effects/host/effect_info.h"
#include "raster/bitmap.h"

class QLabel;
class QMenu;
class QProgressBar;
class QTimer;

namespace pictomill {

class TDrawerHandle;
class TFilters;
class TFormLayout;
class TGalleryPage;
class THeaderBar;
class TMainActions;
class TMenuBar;
class TPanelSlider;
class TParametersPage;
class TPictureArea;
class TPictureDocument;
class TPictureSaver;
class TRecentPictures;
class TRepository;
class TScaledContent;
class TSlidingStack;
class TStatusNote;
class TWindowView;
struct TProgramSettings;

class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    explicit TMainForm(TRepository& repository, QWidget* parent = nullptr);
    ~TMainForm() override;

    static constexpr const char* Caption = "Pictomill 4.00";

    // The window's parts.
    TPictureDocument& Document() { return *document_; }
    TMainActions& Actions() { return *actions_; }
    TWindowView& View() { return *view_; }
    TFilters& Filters() { return *filters_; }
    // MainLayout, hidden until the splash window hands over, and the widget that holds it and
    // draws it at the application scale.
    QWidget* MainLayout() const { return mainLayout_; }
    TScaledContent* ScaledContent() const { return scaledContent_; }
    // Where the language menu goes.
    QMenu* SettingsMenu() const { return settingsMenu_; }

    // How the window asks for file names and reports failures; tests replace them.
    std::function<QString()> AskOpenFileName;
    std::function<QString()> AskSaveFileName;
    std::function<void(const QString& message)> ReportError;
    // How the help text is shown; tests replace it.
    std::function<void(const QString& text)> ShowHelpMessage;
    // How "About Pictomill" is shown; tests replace it.
    std::function<void()> ShowAbout;

    // Quitting with a drawing that was made and not saved asks once; tests replace the question.
    enum class TQuitAnswer { Save, Discard, Cancel };
    std::function<TQuitAnswer()> AskSaveBeforeQuit;
    // Whether the window may close: true at once without an unsaved drawing, else as the user
    // answers (Save closes only once the drawing is saved).
    bool ConfirmQuit();
    // Returns once a save in progress has ended, serving events meanwhile.
    void WaitForSave();

    // Handlers, named after the control and event they answer.
    void EffectThumbnailClick(EffectId id);
    // Starts a full run; does nothing at all while one works.
    void DrawButtonClick();
    void Back_ButtonClick();
    void UndoButtonClick();
    void RedoButtonClick();
    void UpdatePreviewTimerTimer();
    // The preview region moved: the square shows the source at its anchor again.
    void InnerShadowMouseDown();
    void EnableUpdatePreviewTimer();
    // The custom-brush loader: asks for pictures and makes them the custom brush set. Returns
    // whether a new set was loaded.
    bool LoadBrushesButtonClick();

    // Opening and saving pictures. F: the file to open; empty asks for one.
    void OpenNewPicture(QString F);
    // Asks for a name and writes the drawing there on a worker thread, with the source's
    // metadata as the renderer writes it, the busy indicator and a running bar in the status
    // bar; the window stays responsive and nothing of it changes. A note says where the file
    // went, or an error why it did not.
    void SavePicture();
    // A save is being written.
    bool SavingPicture() const;
    // Makes a picture that comes from elsewhere than a file the source, exactly as opening a file
    // does, except that its history pair becomes the one on display, so Undo goes back to the
    // pictures before. photoFile: the file it descends from, whose name the save dialog
    // proposes; empty for none (a pasted picture carries no metadata).
    void UsePictureAsSource(TBitmap picture, const QString& photoFile);
    // "Use the drawing as source image": the result becomes the source, so that effects stack.
    void UseDrawingAsSource();

    // The frame and the side panel.
    void FormResize();
    void RepaintViewers();
    void HelpButtonClick();
    void HelpMenuItemClick();
    void HideTabButtonClick();
    void OpenDrawerCircleClick();
    // The panel's action: collapses the open panel, or opens the collapsed one with the focus in
    // it.
    void TogglePanel();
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
    // The help message: who to write to, and the signature under it.
    static QString HelpText(const TProgramSettings& settings);
    void UpdatePreview();
    // A picture dropped on the picture area.
    void PictureAreaDrop(const QString& file);
    // What follows a new source picture in every way of opening one.
    void PictureOpened();
    // The document's source came from elsewhere than a file: shown, and its pair on display.
    void SourceChanged();
    void PictureSaved(const QString& file, const QString& error);

    TRepository& repository_;
    // The document outlives the widgets that show its pictures (see the destructor).
    std::unique_ptr<TPictureDocument> document_;
    std::unique_ptr<TWindowView> view_;
    std::unique_ptr<TFilters> filters_;
    TMainActions* actions_ = nullptr;

    TScaledContent* scaledContent_ = nullptr;
    QWidget* mainLayout_ = nullptr;
    TMenuBar* menuBar_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QMenu* settingsMenu_ = nullptr;
    TRecentPictures* recent_ = nullptr;
    THeaderBar* header_ = nullptr;
    TPictureArea* pictureArea_ = nullptr;
    TDrawerHandle* drawerHandle_ = nullptr;
    TSlidingStack* tabControl_ = nullptr;
    TPanelSlider* panelSlider_ = nullptr;
    TGalleryPage* gallery_ = nullptr;
    TParametersPage* parameters_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QLabel* progressLabel_ = nullptr;
    TStatusNote* statusNote_ = nullptr;
    std::unique_ptr<TFormLayout> formLayout_;
    QTimer* updatePreviewTimer_ = nullptr;
    bool fitted_ = false;
    // The user has answered the quit question: the close events that follow do not ask again.
    bool quitConfirmed_ = false;
    // Made at the first save.
    TPictureSaver* saver_ = nullptr;
};

} // namespace pictomill
