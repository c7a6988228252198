// SPDX-License-Identifier: Apache-2.0
// TMainForm: building the window and its side panel, and the keys.

#include "app/window/main_form.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "app/commands/parameter_file_commands.h"
#include "app/panel/drawer_handle.h"
#include "app/panel/gallery_page.h"
#include "app/panel/parameters_page.h"
#include "app/panel/side_panel.h"
#include "app/window/form_layout.h"
#include "app/window/header_bar.h"
#include "app/window/main_actions.h"
#include "app/window/menu_bar.h"
#include "app/window/picture_area.h"
#include "app/window/picture_dialogs.h"
#include "app/window/quit_question.h"
#include "app/window/status_note.h"
#include "app/window/window_view.h"
#include "effects/host/filters.h"
#include "effects/media/repository.h"
#include "raster/picture_file.h"
#include "session/picture_document.h"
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
    , repository_(repository)
    , document_(std::make_unique<TPictureDocument>())
    , view_(std::make_unique<TWindowView>(*this, *document_)) {
    // No platform frame: the menu bar carries the window's own buttons (see BuildFrame).
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(QLatin1String(Caption));
    resize(1200, 800);
    document_->PreviewBitmap().Assign(repository_.TransparentImage());
    filters_ = std::make_unique<TFilters>(*view_, repository_);
    UseStandardDialogs();
    updatePreviewTimer_ = new QTimer(this);
    updatePreviewTimer_->setObjectName("UpdatePreviewTimer");
    updatePreviewTimer_->setInterval(PreviewIntervalMs);
    connect(updatePreviewTimer_, &QTimer::timeout, this, &TMainForm::UpdatePreviewTimerTimer);

    actions_ = new TMainActions(*this, *view_);
    BuildCentralWidget();
    view_->Attach(*filters_,
                  {pictureArea_, header_, parameters_, progressBar_, progressLabel_, statusNote_});
    ConnectSidePanel();
    (new TParameterFileCommands(*view_))->setObjectName("ParameterFileCommands");
    BuildFrame();
    // Escape and Alt answer wherever the focus is in the window.
    qApp->installEventFilter(this);

    FormCreate();
    actions_->UpdateActions();
}

TMainForm::~TMainForm() {
    qApp->removeEventFilter(this);
    filters_.reset(); // ends a running worker while the pictures it reports to still exist
    // The viewers show the document's pictures: they go before it does.
    delete takeCentralWidget();
}

void TMainForm::UseStandardDialogs() {
    AskOpenFileName = [this] { return AskPictureToOpen(this); };
    AskSaveFileName = [this] { return AskPictureSaveName(this, document_->PhotoFile()); };
    ReportError = [this](const QString& message) {
        QMessageBox::critical(this, tr("Pictomill"), message);
    };
    ShowHelpMessage = [this](const QString& text) {
        QMessageBox::information(this, tr("Pictomill"), text);
    };
    ShowAbout = [this] { ShowAboutForm(*this); };
    AskSaveBeforeQuit = [this] { return AskSaveDrawing(*this); };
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
    // Entering or leaving a header button re-reads the history's glows; leaving one also ends a
    // before/after comparison.
    connect(header_, &THeaderBar::ButtonEntered, this, [this] { view_->RefreshGlows(); });
    connect(header_, &THeaderBar::ButtonLeft, this, [this] {
        view_->RefreshGlows();
        pictureArea_->SetSourceImageVisible(false);
        pictureArea_->SetDestImageVisible(true);
    });
    connect(header_->UndoButton(), &THeaderButton::Clicked, this, &TMainForm::UndoButtonClick);
    connect(header_->RedoButton(), &THeaderButton::Clicked, this, &TMainForm::RedoButtonClick);
    connect(header_->OpenButton(), &THeaderButton::Pressed, actions_->Open(), &QAction::trigger);
    connect(header_->ShareButton(), &THeaderButton::Pressed, actions_->Save(), &QAction::trigger);
    connect(header_->HelpButton(), &THeaderButton::Clicked, this, &TMainForm::HelpButtonClick);
    connect(header_->CoffeeButton(), &THeaderButton::Pressed, actions_,
            &TMainActions::RunCoffeeCommand);
    return header_;
}

QWidget* TMainForm::BuildPictureArea() {
    auto* area = pictureArea_ = new TPictureArea(*document_, *header_, this);
    connect(header_->ZoomButton2(), &THeaderButton::Clicked, area, &TPictureArea::ZoomButton2Click);
    connect(header_->BeforeAfterButton(), &THeaderButton::Pressed, area,
            &TPictureArea::BeforeAfterButtonMouseDown);
    connect(header_->BeforeAfterButton(), &THeaderButton::Released, area,
            &TPictureArea::BeforeAfterButtonMouseUp);
    connect(header_->CropButton(), &THeaderButton::Clicked, area, &TPictureArea::CropButtonClick);
    connect(actions_->Crop(), &QAction::triggered, area, &TPictureArea::CropButtonClick);
    QAction* beforeAfter = actions_->BeforeAfter();
    connect(beforeAfter, &QAction::triggered, area, [area, beforeAfter] {
        // From what is on show, not from the check mark: the pointer leaving a header button
        // may have ended the comparison since.
        area->ToggleBeforeAfter();
        beforeAfter->setChecked(area->SourceImageShown());
    });
    connect(header_->TrackBar1(), &TFloatSlider::Tracking, area, &TPictureArea::TrackBar1Tracking);
    connect(header_->TrackBar1(), &TFloatSlider::Changed, area, &TPictureArea::TrackBar1Change);
    connect(area, &TPictureArea::PopupMenuWanted, this,
            [this](QPoint at) { actions_->PopupMenu()->popup(at); });
    connect(area, &TPictureArea::PictureDropped, this, &TMainForm::PictureAreaDrop);
    area->FullRunActive = [this] { return filters_->FullRunActive(); };
    connect(area, &TPictureArea::EditRefused, this,
            [this](const QString& note) { view_->ShowStatusNote(note); });
    drawerHandle_ = new TDrawerHandle(area);
    connect(drawerHandle_, &TDrawerHandle::Clicked, this, &TMainForm::OpenDrawerCircleClick);
    return area;
}

QWidget* TMainForm::BuildSidePanel() {
    tabControl_ = new TSlidingStack(this);
    tabControl_->setObjectName("TabControl1");
    gallery_ = new TGalleryPage(tabControl_);
    gallery_->setObjectName("MainTab");
    auto resultSize = [this] {
        const TBitmap& result = document_->ResultPicture();
        return QSize(result.Width(), result.Height());
    };
    parameters_ = new TParametersPage(document_->PreviewBitmap(), resultSize, tabControl_);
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
    panelSlider_->setObjectName("PanelSlider");
    for (TFadingButton* hide : {gallery_->HideTabButton(), page->HideParamTab()})
        connect(hide, &TFadingButton::Clicked, this, &TMainForm::HideTabButtonClick);
    connect(actions_->Panel(), &QAction::triggered, this, &TMainForm::TogglePanel);
}

QWidget* TMainForm::BuildStatusBar() {
    auto* statusBar = new QStatusBar(this);
    statusBar->setObjectName("StatusBar");
    statusBar->setFixedHeight(22);
    statusBar->setSizeGripEnabled(false); // the window's own edges resize it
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
    statusBar->addWidget(progressBar_);
    statusBar->addWidget(progressLabel_);
    statusNote_ = new TStatusNote(this);
    statusBar->addPermanentWidget(statusNote_);
    return statusBar;
}

void TMainForm::FormCreate() {
    TEditHistory& history = document_->History();
    history.UndoIndex = 0;
    // The side panel starts collapsed to nothing and slides open a little after the splash
    // window hands over.
    panelSlider_->SetWidth(0);
    panelSlider_->Run(0, PanelWidth, PanelOpensAfterMs);
    tabControl_->setCurrentWidget(gallery_);
    // Hidden until the splash window hands over.
    mainLayout_->hide();

    // The sample is no photograph of the user's: it has no file and no metadata to pass on.
    document_->UsePicture(LoadPicture(QLatin1String(SamplePicturePath)), QString());
    pictureArea_->ShowPictures();

    // Fire each slider's change handler once: the value labels show the design-time values and
    // the preview timer starts (with no effect chosen its first firing does nothing).
    for (int k = 0; k < 5; ++k)
        emit parameters_->Parameters(k)->Changed(parameters_->Parameters(k)->Value());

    // A snapshot that fails here is a failed start, reported by the program's main routine.
    document_->AppendPair(document_->SourcePicture(), document_->ResultPicture());
    view_->RefreshGlows();
    history.UndoIndex = history.Length();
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
