// SPDX-License-Identifier: Apache-2.0
// TMainForm: building the window, the shared actions, the side panel and the keys.

#include "app/window/main_form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "app/commands/clipboard_commands.h"
#include "app/commands/parameter_file_commands.h"
#include "app/commands/print_command.h"
#include "app/commands/rotate_commands.h"
#include "app/commands/zoom_commands.h"
#include "app/panel/drawer_handle.h"
#include "app/window/form_layout.h"
#include "app/panel/gallery_page.h"
#include "app/window/header_bar.h"
#include "app/window/image_viewer.h"
#include "app/window/menu_bar.h"
#include "app/window/named_action.h"
#include "app/panel/parameters_page.h"
#include "app/window/picture_area.h"
#include "app/window/picture_dialogs.h"
#include "app/window/quit_question.h"
#include "raster/picture_file.h"
#include "app/panel/side_panel.h"
#include "app/window/status_note.h"
#include "widgets/fading_button.h"
#include "widgets/float_slider.h"
#include "widgets/header_button.h"
#include "widgets/panel_slider.h"
#include "widgets/scaled_content.h"
#include "widgets/sliding_stack.h"

namespace pictomill {

namespace {

constexpr int PreviewIntervalMs = 100;
// From the window's creation: the splash window hands over at 3.5 s.
constexpr int PanelOpensAfterMs = 3600;

} // namespace

TMainForm::TMainForm(TRepository& repository, QWidget* parent)
    : QMainWindow(parent)
    , repository_(repository) {
    // No platform frame: the menu bar carries the window's own buttons (see BuildFrame).
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(QLatin1String(Caption));
    resize(1200, 800);
    previewBitmap_.Assign(repository_.TransparentImage());
    filters_ = std::make_unique<TFilters>(*this, repository_);
    UseStandardDialogs();

    createActions();
    BuildCentralWidget();
    ConnectSidePanel();
    parameterFiles_ = new TParameterFileCommands(*this);
    BuildFrame();
    updatePreviewTimer_.setInterval(PreviewIntervalMs);
    connect(&updatePreviewTimer_, &QTimer::timeout, this, &TMainForm::UpdatePreviewTimerTimer);
    // Escape and Alt answer wherever the focus is in the window.
    qApp->installEventFilter(this);

    FormCreate();
    updateActions();
}

TMainForm::~TMainForm() {
    qApp->removeEventFilter(this);
    filters_.reset(); // ends a running worker while the pictures it reports to still exist
}

void TMainForm::UseStandardDialogs() {
    AskOpenFileName = [this] { return AskPictureToOpen(this); };
    AskSaveFileName = [this] { return AskPictureSaveName(this, photoFile_); };
    ReportError = [this](const QString& message) {
        QMessageBox::critical(this, tr("Pictomill"), message);
    };
    ShowHelpMessage = [this](const QString& text) {
        QMessageBox::information(this, tr("Pictomill"), text);
    };
    ShowAbout = [this] { ShowAboutForm(*this); };
    AskSaveBeforeQuit = [this] { return AskSaveDrawing(*this); };
}

// The menus and the pop-up menu offer the same actions, built once so that shortcuts and enabled
// states agree wherever they show. The actions also belong to the window itself, so that their
// shortcuts answer wherever the focus is in it.
void TMainForm::createActions() {
    openAct_ = MakeAction(this, tr("&Open image"), "OpenImageMenuItem", {Qt::CTRL | Qt::Key_O});
    connect(openAct_, &QAction::triggered, this, [this] { OpenNewPicture(QString()); });
    saveAct_ = MakeAction(this, tr("&Save image as..."), "SaveMenuItem", {Qt::CTRL | Qt::Key_S});
    connect(saveAct_, &QAction::triggered, this, &TMainForm::SavePicture);
    quitAct_ = MakeAction(this, tr("&Quit"), "QuitMenuItem", {Qt::CTRL | Qt::Key_Q});
    // Through the window's closing, which asks about a drawing not saved.
    connect(quitAct_, &QAction::triggered, this, &QWidget::close);
    resizeAct_ = MakeAction(this, tr("&Resize image"), "ResizeMenuItem", {Qt::CTRL | Qt::Key_R});
    connect(resizeAct_, &QAction::triggered, this, [this] {
        // A run's result would come back at the old size beside a resized source.
        if (filters_->FullRunActive())
            ShowStatusNote(tr("The picture cannot be resized while it is being drawn. Wait for "
                              "the drawing, or press Escape to stop it."));
        else if (resizeCommand_)
            resizeCommand_();
    });
    scalingAct_ = MakeAction(this, tr("Change application scale..."), "ScalingMenuItem");
    connect(scalingAct_, &QAction::triggered, this, [this] {
        if (scalingCommand_)
            scalingCommand_();
    });
    batchAct_ = MakeAction(this, tr("&Batch processing..."), "BatchMenuItem");
    connect(batchAct_, &QAction::triggered, this, [this] {
        if (batchCommand_)
            batchCommand_();
    });
    helpAct_ = MakeAction(this, tr("&Help"), "HelpMenuItem", {QKeySequence::HelpContents});
    connect(helpAct_, &QAction::triggered, this, &TMainForm::HelpMenuItemClick);
    aboutAct_ = MakeAction(this, tr("About Pictomill"), "AboutMenuItem");
    connect(aboutAct_, &QAction::triggered, this, [this] { ShowAbout(); });
    addActions({openAct_, saveAct_, quitAct_, resizeAct_, scalingAct_, helpAct_});
    createEditingActions();

    popupMenu_ = new QMenu(this);
    popupMenu_->setObjectName("PopupMenu1");
    popupMenu_->addActions({openAct_, saveAct_, print_->PrintAction()});
    popupMenu_->addSeparator();
    popupMenu_->addActions({undoAct_, redoAct_});
    popupMenu_->addSeparator();
    popupMenu_->addActions(
        {clipboard_->CopyAction(), clipboard_->PasteAction(), drawingAsSourceAct_});
    popupMenu_->addSeparator();
    popupMenu_->addActions({rotate_->RightAction(), rotate_->LeftAction()});
    popupMenu_->addSeparator();
    popupMenu_->addAction(quitAct_);
}

// The commands people bring from other picture programs, beside the window's own: the history
// from the keyboard, the clipboard, stacking effects, quarter turns, zoom keys and printing.
void TMainForm::createEditingActions() {
    // The same as the undo and redo buttons, whatever those do at the ends of the history.
    undoAct_ = MakeAction(this, tr("&Undo"), "UndoMenuItem", {QKeySequence::Undo});
    connect(undoAct_, &QAction::triggered, this, &TMainForm::UndoButtonClick);
    redoAct_ = MakeAction(this, tr("&Redo"), "RedoMenuItem",
                          {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Qt::CTRL | Qt::Key_Y});
    connect(redoAct_, &QAction::triggered, this, &TMainForm::RedoButtonClick);
    drawingAsSourceAct_ =
        MakeAction(this, tr("Use the drawing as source image"), "DrawingAsSourceMenuItem");
    connect(drawingAsSourceAct_, &QAction::triggered, this, &TMainForm::UseDrawingAsSource);
    clipboard_ = new TClipboardCommands(*this);
    rotate_ = new TRotateCommands(*this);
    zoom_ = new TZoomCommands(*this);
    print_ = new TPrintCommand(*this);
    addActions({undoAct_, redoAct_, drawingAsSourceAct_, clipboard_->CopyAction(),
                clipboard_->PasteAction(), rotate_->RightAction(), rotate_->LeftAction(),
                print_->PrintAction()});
    addActions(zoom_->Actions());
    pictureActs_ = {saveAct_,
                    print_->PrintAction(),
                    clipboard_->CopyAction(),
                    drawingAsSourceAct_,
                    rotate_->RightAction(),
                    rotate_->LeftAction()};
}

void TMainForm::updateActions() {
    // Opening is always possible, and so is saving while a full run works: what is saved is the
    // result as it stands. Only an empty result leaves nothing to save.
    for (QAction* action : pictureActs_)
        action->setEnabled(!ResultPicture().IsEmpty());
    resizeAct_->setEnabled(bool(resizeCommand_));
    scalingAct_->setEnabled(bool(scalingCommand_));
    batchAct_->setEnabled(bool(batchCommand_));
}

void TMainForm::SetResizeCommand(std::function<void()> command) {
    resizeCommand_ = std::move(command);
    updateActions();
}

void TMainForm::SetScalingCommand(std::function<void()> command) {
    scalingCommand_ = std::move(command);
    updateActions();
}

void TMainForm::SetCoffeeCommand(std::function<void()> command) {
    coffeeCommand_ = std::move(command);
}

void TMainForm::SetBatchCommand(std::function<void()> command) {
    batchCommand_ = std::move(command);
    updateActions();
}

void TMainForm::BuildCentralWidget() {
    mainLayout_ = new QWidget(this);
    mainLayout_->setObjectName("MainLayout");
    auto* column = new QVBoxLayout(mainLayout_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(BuildMenuBar());
    column->addWidget(BuildHeaderBar()); // before the picture area, which zooms through it
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(BuildPictureArea(), 1);
    row->addWidget(BuildSidePanel());
    column->addLayout(row, 1);
    column->addWidget(BuildStatusBar());
    // The header's shadow falls on the pictures and the panel: it lies over them.
    header_->raise();
    // The whole content can be drawn larger or smaller (the application scale) while the window
    // keeps its size.
    scaledContent_ = new TScaledContent(mainLayout_, this);
    scaledContent_->setObjectName("ScaledContent");
    setCentralWidget(scaledContent_);
}

QWidget* TMainForm::BuildHeaderBar() {
    header_ = new THeaderBar(mainLayout_); // its slider and shadow lie in the same content
    RefreshGlows();                        // grey: nothing to step to yet
    // Entering or leaving a header button re-reads the history's glows; leaving one also ends a
    // before/after comparison.
    connect(header_, &THeaderBar::ButtonEntered, this, &TMainForm::RefreshGlows);
    connect(header_, &THeaderBar::ButtonLeft, this, [this] {
        RefreshGlows();
        SetSourceImageVisible(false);
        SetDestImageVisible(true);
    });
    connect(UndoButton(), &THeaderButton::Clicked, this, &TMainForm::UndoButtonClick);
    connect(RedoButton(), &THeaderButton::Clicked, this, &TMainForm::RedoButtonClick);
    connect(header_->OpenButton(), &THeaderButton::Pressed, openAct_, &QAction::trigger);
    connect(header_->ShareButton(), &THeaderButton::Pressed, saveAct_, &QAction::trigger);
    connect(header_->HelpButton(), &THeaderButton::Clicked, this, &TMainForm::HelpButtonClick);
    connect(header_->CoffeeButton(), &THeaderButton::Pressed, this, [this] {
        if (coffeeCommand_)
            coffeeCommand_();
    });
    return header_;
}

THeaderButton* TMainForm::UndoButton() const {
    return header_->UndoButton();
}
THeaderButton* TMainForm::RedoButton() const {
    return header_->RedoButton();
}
THeaderButton* TMainForm::HelpButton() const {
    return header_->HelpButton();
}
THeaderButton* TMainForm::CoffeeButton() const {
    return header_->CoffeeButton();
}

TImageViewer* TMainForm::SourceImage() const {
    return pictureArea_->SourceImage();
}
TImageViewer* TMainForm::DestImage() const {
    return pictureArea_->DestImage();
}

QWidget* TMainForm::BuildPictureArea() {
    auto* area = pictureArea_ = new TPictureArea(*header_, this);
    connect(header_->ZoomButton2(), &THeaderButton::Clicked, area, &TPictureArea::ZoomButton2Click);
    connect(header_->BeforeAfterButton(), &THeaderButton::Pressed, area,
            &TPictureArea::BeforeAfterButtonMouseDown);
    connect(header_->BeforeAfterButton(), &THeaderButton::Released, area,
            &TPictureArea::BeforeAfterButtonMouseUp);
    connect(header_->CropButton(), &THeaderButton::Clicked, area, &TPictureArea::CropButtonClick);
    connect(header_->TrackBar1(), &TFloatSlider::Tracking, area, &TPictureArea::TrackBar1Tracking);
    connect(header_->TrackBar1(), &TFloatSlider::Changed, area, &TPictureArea::TrackBar1Change);
    connect(area, &TPictureArea::PopupMenuWanted, this,
            [this](QPoint at) { popupMenu_->popup(at); });
    connect(area, &TPictureArea::PictureDropped, this, &TMainForm::PictureAreaDrop);
    area->FullRunActive = [this] { return filters_->FullRunActive(); };
    connect(area, &TPictureArea::EditRefused, this, &TMainForm::ShowStatusNote);
    drawerHandle_ = new TDrawerHandle(area);
    connect(drawerHandle_, &TDrawerHandle::Clicked, this, &TMainForm::OpenDrawerCircleClick);
    return area;
}

QWidget* TMainForm::BuildSidePanel() {
    tabControl_ = new TSlidingStack(this);
    tabControl_->setObjectName("TabControl1");
    gallery_ = new TGalleryPage(tabControl_);
    gallery_->setObjectName("MainTab");
    auto resultSize = [this] { return QSize(ResultPicture().Width(), ResultPicture().Height()); };
    parameters_ = new TParametersPage(previewBitmap_, resultSize, tabControl_);
    parameters_->setObjectName("ParametersTab");
    tabControl_->addWidget(gallery_);
    tabControl_->addWidget(parameters_);
    return tabControl_;
}

void TMainForm::ConnectSidePanel() {
    connect(gallery_, &TGalleryPage::EffectChosen, this, &TMainForm::EffectThumbnailClick);
    connect(gallery_, &TGalleryPage::SurfaceDrawingChosen, this,
            [this] { filters_->SurfaceDrawing(); });
    TParametersPage* page = parameters_;
    connect(page, &TParametersPage::ParameterChanged, this, &TMainForm::EnableUpdatePreviewTimer);
    connect(page->DrawButton(), &QPushButton::clicked, this, &TMainForm::DrawButtonClick);
    connect(page->BackButton(), &QPushButton::clicked, this, &TMainForm::Back_ButtonClick);
    // Every click on "Custom brushes" runs the loader, also when it is already checked.
    connect(page->BrushButton(TBrushSet::Custom), &QRadioButton::clicked, this,
            &TMainForm::LoadBrushesButtonClick);
    connect(page->LoadBrushesButton(), &QPushButton::clicked, this,
            &TMainForm::LoadBrushesButtonClick);
    connect(page, &TParametersPage::PreviewAnchorMoved, this, &TMainForm::InnerShadowMouseDown);
    connect(page, &TParametersPage::PreviewDragReleased, this,
            &TMainForm::EnableUpdatePreviewTimer);

    panelSlider_ = new TPanelSlider(*tabControl_, *pictureArea_, *drawerHandle_, PanelWidth, this);
    for (TFadingButton* hide : {gallery_->HideTabButton(), page->HideParamTab()})
        connect(hide, &TFadingButton::Clicked, this, &TMainForm::HideTabButtonClick);
}

QWidget* TMainForm::BuildStatusBar() {
    statusBar_ = new QStatusBar(this);
    statusBar_->setObjectName("StatusBar");
    statusBar_->setFixedHeight(22);
    statusBar_->setSizeGripEnabled(false); // the window's own edges resize it
    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName("ProgressBar");
    progressBar_->setRange(0, 100);
    progressBar_->setTextVisible(false);
    progressBar_->setFixedWidth(240);
    progressBar_->setFixedHeight(12);
    progressBar_->hide();
    progressLabel_ = new QLabel(QStringLiteral("0%"), this);
    progressLabel_->setObjectName("ProgressLabel");
    progressLabel_->hide();
    statusBar_->addWidget(progressBar_);
    statusBar_->addWidget(progressLabel_);
    statusNote_ = new TStatusNote(this);
    statusBar_->addPermanentWidget(statusNote_);
    return statusBar_;
}

void TMainForm::FormCreate() {
    history_.UndoIndex = 0;
    // The side panel starts collapsed to nothing and slides open a little after the splash
    // window hands over.
    panelSlider_->SetWidth(0);
    panelSlider_->Run(0, PanelWidth, PanelOpensAfterMs);
    tabControl_->setCurrentWidget(gallery_);
    // Hidden until the splash window hands over.
    mainLayout_->hide();

    TBitmap sample = LoadPicture(QLatin1String(SamplePicturePath));
    TBitmap result;
    result.Assign(sample);
    pictureArea_->ShowPictures(std::move(sample), std::move(result));

    // Fire each slider's change handler once: the value labels show the design-time values and
    // the preview timer starts (with no effect chosen its first firing does nothing).
    for (int k = 0; k < 5; ++k)
        emit parameters_->Parameters(k)->Changed(parameters_->Parameters(k)->Value());

    // A snapshot that fails here is a failed start, reported by the program's main routine.
    history_.Push(SourcePicture(), ResultPicture());
    RefreshGlows();
    history_.UndoIndex = history_.Length();
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!fitted_) {
        fitted_ = true;
        // The viewers know their size only once shown and laid out.
        QTimer::singleShot(0, this, [this] { pictureArea_->FitToView(); });
    }
}

// --- Keys ---------------------------------------------------------------------------------

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    // Only keys meant for this window: an open menu or a dialog is a window of its own and keeps
    // its keys, so Escape closes it and Alt moves in it.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this && !QApplication::activePopupWidget())
        return FormKeyDown(static_cast<QKeyEvent*>(event));
    return QMainWindow::eventFilter(watched, event);
}

bool TMainForm::FormKeyDown(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Not consumed: the menu bar's keyboard mode also ends with Escape.
        filters_->Cancel = true;
        return false;
    }
    // Alt with another key opens the File menu, as a click on it would.
    if ((event->modifiers() & Qt::AltModifier) && event->key() != Qt::Key_Alt &&
        !event->isAutoRepeat()) {
        // Through the menu bar, so its title shows open and the arrow keys move to the others.
        menuBar_->setActiveAction(fileMenu_->menuAction());
        return true;
    }
    return false;
}

} // namespace pictomill
