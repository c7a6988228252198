/*
 * Runs the main window: it builds the menus, header, picture area, side panel and status bar and
 * connects their signals. Choosing an effect or changing a parameter starts a short timer, whose
 * firing calls Process(true) on filters_ for the preview, while the draw button calls
 * Process(false) for the full picture. filters_ is given this window as its view, whose methods
 * supply pictures, sliders and brush choice and take progress, errors and finished pairs. Finished
 * pairs go into history_, from which undo and redo put a pair back on display.
 */
#include "main_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "effects/custom_brushes.h"
#include "effects/preview_square.h"
#include "float_slider.h"
#include "gallery_page.h"
#include "header_bar.h"
#include "header_button.h"
#include "image_viewer.h"
#include "inner_shadow.h"
#include "parameters_page.h"
#include "picture_area.h"
#include "raster/picture_file.h"
#include "side_panel.h"
#include "sliding_stack.h"

namespace pictomill {

namespace {

constexpr int PanelOpenMs = 500;
constexpr int PreviewIntervalMs = 100;
const QColor GlowWhite(0xFF, 0xFF, 0xFF);
const QColor GlowGrey(0x80, 0x80, 0x80);

} // namespace

TMainForm::TMainForm(TRepository& repository, QWidget* parent)
    : QMainWindow(parent)
    , repository_(repository) {
    setWindowTitle(QStringLiteral("Pictomill"));
    resize(1200, 800);
    previewBitmap_.Assign(repository_.TransparentImage());
    // Made before the header, pages and viewers exist. The TFilters constructor must therefore not
    // call this window's view methods, which reach through pictureArea_ and parameters_.
    filters_ = std::make_unique<TFilters>(*this, repository_);

    AskOpenFileName = [this] {
        return QFileDialog::getOpenFileName(this, tr("Open image"), QString(), PictureFilter());
    };
    AskSaveFileName = [this] {
        QFileDialog dialog(this, tr("Save image as"), QString(), tr("Images (*.jpg *.png)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // A name typed without an extension gets ".jpg".
        dialog.setDefaultSuffix(QStringLiteral("jpg"));
        // A cancelled dialog gives an empty string, as getOpenFileName does above, so empty means
        // no file for both questions.
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    ReportError = [this](const QString& message) {
        QMessageBox::critical(this, tr("Pictomill"), message);
    };

    BuildMenus();
    BuildPopupMenu();
    auto* mainLayout = new QWidget(this);
    mainLayout->setObjectName("MainLayout");
    auto* column = new QVBoxLayout(mainLayout);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The header has to be built before the picture area: BuildPictureArea passes header_ on and
    // connects its buttons.
    column->addWidget(BuildHeaderBar());
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(BuildPictureArea(), 1);

    tabControl_ = new TSlidingStack(mainLayout);
    tabControl_->setObjectName("TabControl1");
    gallery_ = new TGalleryPage(tabControl_);
    gallery_->setObjectName("MainTab");
    // The page gets a function for the picture's size, not a size, because the result picture is
    // replaced while the page lives. The function must not be called before the picture area is
    // built.
    parameters_ = new TParametersPage(
        previewBitmap_, [this] { return QSize(ResultPicture().Width(), ResultPicture().Height()); },
        tabControl_);
    parameters_->setObjectName("ParametersTab");
    tabControl_->addWidget(gallery_);
    tabControl_->addWidget(parameters_);
    row->addWidget(tabControl_);
    column->addLayout(row, 1);
    setCentralWidget(mainLayout);
    BuildStatusBar();

    updatePreviewTimer_.setInterval(PreviewIntervalMs);
    connect(&updatePreviewTimer_, &QTimer::timeout, this, &TMainForm::UpdatePreviewTimerTimer);
    connect(gallery_, &TGalleryPage::EffectChosen, this, &TMainForm::EffectThumbnailClick);
    connect(gallery_, &TGalleryPage::SurfaceDrawingChosen, this,
            [this] { filters_->SurfaceDrawing(); });
    connect(parameters_, &TParametersPage::ParameterChanged, this,
            &TMainForm::EnableUpdatePreviewTimer);
    connect(parameters_->DrawButton(), &QPushButton::clicked, this, &TMainForm::DrawButtonClick);
    connect(parameters_->BackButton(), &QPushButton::clicked, this, &TMainForm::Back_ButtonClick);
    // Every click on "Custom brushes" runs the loader, also when it is already checked.
    connect(parameters_->BrushButton(TBrushSet::Custom), &QRadioButton::clicked, this,
            &TMainForm::LoadBrushesButtonClick);
    connect(parameters_->LoadBrushesButton(), &QPushButton::clicked, this,
            &TMainForm::LoadBrushesButtonClick);
    connect(parameters_, &TParametersPage::PreviewAnchorMoved, this,
            &TMainForm::InnerShadowMouseDown);
    connect(parameters_, &TParametersPage::PreviewDragReleased, this,
            &TMainForm::EnableUpdatePreviewTimer);
    // Installed on the application, so key presses reach FormKeyDown whichever child widget has
    // the focus.
    qApp->installEventFilter(this);

    // Has to come last: it fills the viewers built above, and the slider signals it sends start
    // the preview timer only through the connections just made.
    FormCreate();
}

TMainForm::~TMainForm() {
    // The application outlives this window, so the filter is taken out before the members that
    // FormKeyDown uses are gone.
    qApp->removeEventFilter(this);
    filters_.reset(); // ends a running worker while the pictures it reports to still exist
}

void TMainForm::BuildMenus() {
    fileMenu_ = menuBar()->addMenu(tr("&File"));
    QAction* open = fileMenu_->addAction(tr("&Open image"));
    open->setObjectName("OpenImageMenuItem");
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(open, &QAction::triggered, this, [this] { OpenNewPicture(QString()); });
    QAction* save = fileMenu_->addAction(tr("&Save image as..."));
    save->setObjectName("SaveMenuItem");
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(save, &QAction::triggered, this, &TMainForm::SavePicture);
    QAction* quit = fileMenu_->addAction(tr("&Quit"));
    quit->setObjectName("QuitMenuItem");
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quit, &QAction::triggered, qApp, &QApplication::quit);
}

QWidget* TMainForm::BuildHeaderBar() {
    header_ = new THeaderBar(this);
    for (THeaderButton* button : {UndoButton(), RedoButton()})
        button->SetGlow(GlowGrey);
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
    // Open and share act on Pressed, which THeaderButton sends for the left and the right mouse
    // button and before the release. Undo and redo wait for Clicked, a left release inside the
    // button.
    connect(header_->OpenButton(), &THeaderButton::Pressed, this,
            [this] { OpenNewPicture(QString()); });
    connect(header_->ShareButton(), &THeaderButton::Pressed, this, &TMainForm::SavePicture);
    return header_;
}

THeaderButton* TMainForm::UndoButton() const {
    return header_->UndoButton();
}
THeaderButton* TMainForm::RedoButton() const {
    return header_->RedoButton();
}

TImageViewer* TMainForm::SourceImage() const {
    return pictureArea_->SourceImage();
}
TImageViewer* TMainForm::DestImage() const {
    return pictureArea_->DestImage();
}

QWidget* TMainForm::BuildPictureArea() {
    pictureArea_ = new TPictureArea(*header_, this);
    TPictureArea* area = pictureArea_;
    connect(header_->ZoomButton2(), &THeaderButton::Clicked, area, &TPictureArea::ZoomButton2Click);
    // The comparison lasts while the button is held, so it needs both ends of the press. A release
    // outside the button still arrives, because Qt sends mouse events to the pressed widget until
    // the button is let go.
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
    return area;
}

void TMainForm::BuildPopupMenu() {
    // These actions repeat those of the File menu but carry no shortcuts: in Qt the same key on
    // two actions of one window is ambiguous and triggers neither.
    popupMenu_ = new QMenu(this);
    popupMenu_->setObjectName("PopupMenu1");
    connect(popupMenu_->addAction(tr("&Open image")), &QAction::triggered, this,
            [this] { OpenNewPicture(QString()); });
    connect(popupMenu_->addAction(tr("&Save image as...")), &QAction::triggered, this,
            &TMainForm::SavePicture);
    connect(popupMenu_->addAction(tr("&Quit")), &QAction::triggered, qApp, &QApplication::quit);
}

void TMainForm::BuildStatusBar() {
    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName("ProgressBar");
    progressBar_->setRange(0, 100);
    progressBar_->setTextVisible(false);
    progressBar_->setFixedWidth(240);
    progressBar_->setFixedHeight(12);
    // Hidden explicitly before it is added, because addWidget on a status bar shows a widget that
    // has not been.
    progressBar_->hide();
    progressLabel_ = new QLabel(QStringLiteral("0%"), this);
    progressLabel_->setObjectName("ProgressLabel");
    progressLabel_->hide();
    statusBar()->addWidget(progressBar_);
    statusBar()->addWidget(progressLabel_);
    statusBar()->setSizeGripEnabled(false);
}

void TMainForm::FormCreate() {
    history_.UndoIndex = 0;
    // Fixes both the minimum and the maximum width at 0. OpenSidePanel has to raise both again for
    // the panel to appear.
    tabControl_->setFixedWidth(0); // the side panel starts collapsed and slides open when shown
    tabControl_->setCurrentWidget(gallery_);

    TBitmap sample = LoadPicture(QLatin1String(SamplePicturePath));
    TBitmap result;
    // The sample serves as source and result alike. The copy has to be made before the two bitmaps
    // are moved into the picture area.
    result.Assign(sample);
    pictureArea_->ShowPictures(std::move(sample), std::move(result));

    // Fire each slider's change handler once: the value labels show the design-time values and
    // the preview timer starts (with no effect chosen its first firing does nothing).
    for (int k = 0; k < 5; ++k)
        emit parameters_->Parameters(k)->Changed(parameters_->Parameters(k)->Value());

    // Reads the pair back from the viewers, so it must come after ShowPictures. The local bitmaps
    // have been moved from by now.
    AppendHistory(SourcePicture(), ResultPicture());
    history_.UndoIndex = history_.Length();
}

void TMainForm::AppendHistory(const TBitmap& source, const TBitmap& result) {
    history_.Push(source, result);
    RefreshGlows();
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Show events come again whenever the window is hidden and shown. The flag keeps a later one
    // from refitting the picture and sliding the panel open a second time.
    if (!panelOpened_) {
        panelOpened_ = true;
        // The viewers know their size only now: fit the picture, then open the panel.
        QTimer::singleShot(0, this, [this] {
            pictureArea_->FitToView();
            OpenSidePanel();
        });
    }
}

void TMainForm::OpenSidePanel() {
    if (!panelAnimation_) {
        panelAnimation_ = new QPropertyAnimation(tabControl_, "maximumWidth", this);
        // The animation drives only the maximum width. Setting the minimum to the same value pins
        // the panel at each step, so the layout can neither squeeze nor delay it.
        connect(panelAnimation_, &QPropertyAnimation::valueChanged, this,
                [this](const QVariant& v) { tabControl_->setMinimumWidth(v.toInt()); });
    }
    panelAnimation_->stop();
    panelAnimation_->setDuration(PanelOpenMs);
    panelAnimation_->setEasingCurve(QEasingCurve::OutCubic);
    // Starts from the present width, so a call during a running animation goes on from where the
    // panel stands instead of jumping back.
    panelAnimation_->setStartValue(tabControl_->width());
    panelAnimation_->setEndValue(PanelWidth);
    panelAnimation_->start();
}

// --- TEffectView --------------------------------------------------------------------------

TBitmap& TMainForm::SourcePicture() {
    // This and ResultPicture hand out the viewer's own bitmap, not a copy: writing through the
    // reference changes the picture the viewer holds.
    return SourceImage()->Bitmap();
}
TBitmap& TMainForm::ResultPicture() {
    return DestImage()->Bitmap();
}
QPointF TMainForm::PreviewAnchorPoint() const {
    return parameters_->PreviewAnchor;
}
TSliderValues TMainForm::SliderValues() const {
    return parameters_->SliderValues();
}
bool TMainForm::StartFromBlankCanvas() const {
    return parameters_->CheckBox1()->isChecked();
}
TBrushSet TMainForm::CheckedBrushSet() const {
    return parameters_->CheckedBrushSet();
}

void TMainForm::InnerShadowMouseDown() {
    filters_->RefreshPreviewSquare();
}

void TMainForm::SetPreviewSquareVisible(bool visible) {
    parameters_->InnerShadow()->setVisible(visible);
}
void TMainForm::RepaintPreview() {
    parameters_->InnerShadow()->update();
}

void TMainForm::SetProgressLabel(bool visible, const QString& text) {
    progressLabel_->setText(text);
    progressLabel_->setVisible(visible);
}

void TMainForm::SetProgressBar(bool visible, double value) {
    // The fraction is cut off, so 99.9 shows as 99. QProgressBar ignores values outside its range
    // of 0 to 100.
    progressBar_->setValue(int(value));
    progressBar_->setVisible(visible);
}

void TMainForm::SetBusy(bool busy) {
    pictureArea_->SetBusy(busy);
}

void TMainForm::SetSourceImageVisible(bool visible) {
    pictureArea_->SetSourceImageVisible(visible);
}

void TMainForm::SetDestImageVisible(bool visible) {
    pictureArea_->SetDestImageVisible(visible);
}

void TMainForm::RepaintResult() {
    DestImage()->RealignContent();
}

void TMainForm::PushHistory(const TBitmap& source, const TBitmap& result) {
    // Only the completion of a full run comes here: its pair becomes the one on display.
    AppendHistory(source, result);
    history_.UndoIndex = history_.Length() - 1;
}

void TMainForm::ShowRunError(const QString& message) {
    QMessageBox::critical(this, tr("Pictomill"),
                          tr("The effect could not be finished:\n%1").arg(message));
}

// --- Handlers -----------------------------------------------------------------------------

void TMainForm::EffectThumbnailClick(EffectId id) {
    tabControl_->SlideTo(parameters_, true);
    parameters_->Parameters(0)->setFocus();
    // Set before the timer is started below, so the preview it leads to is made with the new
    // effect.
    filters_->CurrentEffect = id;
    // The id must be one that FindEffect knows, since its result is used at once.
    parameters_->LoadParamLabels(QLatin1String(FindEffect(id)->Title));
    EnableUpdatePreviewTimer();
}

void TMainForm::Back_ButtonClick() {
    tabControl_->SlideTo(gallery_, false);
}

void TMainForm::DrawButtonClick() {
    // The result viewer may be hidden, so it is brought back before the run whose outcome it will
    // show.
    SetDestImageVisible(true);
    filters_->Process(false);
}

// Gathers quick changes into one preview while a long slider drag still gets one about every 100
// ms: changes at 0, 40 and 90 ms share the run at 100 ms, and a change at 130 ms starts the next
// wait.
void TMainForm::EnableUpdatePreviewTimer() {
    // Enabling a running timer does not restart its countdown.
    if (!updatePreviewTimer_.isActive())
        updatePreviewTimer_.start();
}

void TMainForm::UpdatePreviewTimerTimer() {
    // The timer repeats until stopped. Stopping it before the work, not after, lets a change that
    // comes in during the work start a new countdown instead of being lost.
    updatePreviewTimer_.stop();
    UpdatePreview();
}

void TMainForm::UpdatePreview() {
    filters_->Process(true);
    parameters_->InnerShadow()->update();
}

QString TMainForm::PictureFilter() {
    return tr("Images (*.jpg *.png *.bmp *.tif)");
}

bool TMainForm::LoadBrushesButtonClick() {
    const QStringList files =
        QFileDialog::getOpenFileNames(this, tr("Load Custom Brushes"), QString(), PictureFilter());
    if (files.isEmpty())
        return false; // cancelled: the radio buttons stay as the user left them
    try {
        // Loading can throw, so it is finished before anything is replaced. The atlas and the
        // number of brushes then change together or not at all.
        TCustomBrushes brushes = LoadCustomBrushes(files);
        repository_.ReplaceBrushes(std::move(brushes.Atlas));
        filters_->NumberOfCustomBrushes = brushes.Count;
        // Needed when the load button was used while another set was checked. setChecked sends no
        // clicked signal, so this does not open the file dialog again.
        parameters_->BrushButton(TBrushSet::Custom)->setChecked(true);
        return true;
    } catch (const RasterError& error) {
        // The previous set stays in force.
        QMessageBox::critical(
            this, tr("Load Custom Brushes"),
            tr("The brushes could not be loaded.\n%1").arg(QString::fromStdString(error.what())));
        return false;
    }
}

void TMainForm::RefreshGlows() {
    UndoButton()->SetGlow(history_.UndoGlows() ? GlowWhite : GlowGrey);
    RedoButton()->SetGlow(history_.RedoGlows() ? GlowWhite : GlowGrey);
}

// Takes the pair by value, so that both pictures can be moved into the viewers without another
// copy.
void TMainForm::ShowHistoryPair(std::pair<TBitmap, TBitmap> pair) {
    pictureArea_->ShowPictures(std::move(pair.first), std::move(pair.second));
}

void TMainForm::UndoButtonClick() {
    ShowHistoryPair(history_.Undo());
}
void TMainForm::RedoButtonClick() {
    ShowHistoryPair(history_.Redo());
}

// --- Keys ---------------------------------------------------------------------------------

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees the events of the whole application. The test for the active window leaves
    // keys pressed in a dialog to that dialog. When FormKeyDown returns true the event stops here
    // and the focused widget does not get it.
    if (event->type() == QEvent::KeyPress && QApplication::activeWindow() == this)
        return FormKeyDown(static_cast<QKeyEvent*>(event));
    return QMainWindow::eventFilter(watched, event);
}

bool TMainForm::FormKeyDown(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Only raises a flag and does not wait for a run to end. Escape is used up here whether or
        // not an effect is running.
        filters_->Cancel = true;
        return true;
    }
    // Alt with another key opens the File menu, as a click on it would.
    if ((event->modifiers() & Qt::AltModifier) && event->key() != Qt::Key_Alt &&
        !event->isAutoRepeat()) {
        // Alt alone arrives as a key press of its own and is left out above, as are repeats of a
        // held key, which would keep reopening the menu.
        const QAction* file = fileMenu_->menuAction();
        // popup wants screen coordinates, so the lower left corner of the File title is mapped
        // from the menu bar, and the menu opens right under it.
        fileMenu_->popup(menuBar()->mapToGlobal(
            menuBar()->actionGeometry(const_cast<QAction*>(file)).bottomLeft()));
        return true;
    }
    return false;
}

} // namespace pictomill
