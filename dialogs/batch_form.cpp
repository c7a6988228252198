// SPDX-License-Identifier: Apache-2.0
#include "dialogs/batch_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/batch_source.h"
#include "effects/effect_catalogue.h"
#include "session/batch_runner.h"
#include "session/picture_formats.h"

namespace pictomill {

namespace {

// The absolute path of a list item is kept under this role. The item's text can't serve for it: it
// has native separators and carries the picture's status during a batch.
constexpr int PathRole = Qt::UserRole;

// The local files with a readable picture name among what is dragged; anything else is passed over
// in silence. Null data or data without URLs gives an empty list, which both drag handlers take as
// nothing to accept.
QStringList DroppedPictures(const QMimeData* data) {
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && IsReadablePictureName(url.toLocalFile()))
            files << url.toLocalFile();
    return files;
}

QLabel* NewLabel(const QString& text, QWidget* parent, const char* name) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QPushButton* NewButton(const QString& text, QWidget* parent, const char* name) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in the output
    // field could then press one of them.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// The source is kept by reference and asked again whenever the side panel's choice is needed, so
// it has to outlive the form.
TBatchForm::TBatchForm(TBatchSource& source, QWidget* mainWindow)
    : TFramelessDialog(mainWindow, Qt::Dialog, TEnterKey::PressesButton)
    , source_(source) {
    setObjectName("BatchForm");
    setWindowTitle(tr("Batch processing"));
    setModal(false);
    setAcceptDrops(true);
    resize(560, 520);
    UseStandardDialogs();

    filesList_ = new QListWidget(this);
    filesList_->setObjectName("FilesList");
    filesList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    addFilesButton_ = NewButton(tr("Add files"), this, "AddFilesButton");
    removeButton_ = NewButton(tr("Remove"), this, "RemoveButton");
    outputEdit_ = new QLineEdit(this);
    outputEdit_->setObjectName("OutputDirectoryEdit");
    chooseButton_ = NewButton(tr("Choose..."), this, "ChooseDirectoryButton");
    overwriteBox_ = new QCheckBox(tr("Overwrite existing files"), this);
    overwriteBox_->setObjectName("OverwriteCheckBox");
    formatBox_ = new QComboBox(this);
    formatBox_->setObjectName("FormatBox");
    // Each entry carries its format as an int, which ProcessButtonClick turns back into the enum;
    // the order and the wording of the entries can therefore change freely.
    for (TOutputFormat format : OutputFormats())
        formatBox_->addItem(
            QStringLiteral("%1 (.%2)").arg(FormatOf(format).Title, OutputSuffix(format)),
            int(format));
    effectLabel_ = NewLabel(QString(), this, "EffectLabel");
    effectLabel_->setWordWrap(true);
    overallBar_ = new QProgressBar(this);
    overallBar_->setObjectName("OverallBar");
    // A range of 0 to 1 at value 0 shows an empty bar, where 0 to 0 would show Qt's busy
    // indicator. The empty format hides the percentage until a batch gives the bar its text.
    overallBar_->setRange(0, 1);
    overallBar_->setValue(0);
    overallBar_->setFormat(QString());
    picturesLabel_ = NewLabel(QString(), this, "PicturesLabel");
    summaryLabel_ = NewLabel(QString(), this, "SummaryLabel");
    summaryLabel_->setWordWrap(true);
    processButton_ = NewButton(tr("Process"), this, "ProcessButton");
    cancelButton_ = NewButton(tr("Cancel"), this, "CancelButton");

    auto* listButtons = new QVBoxLayout;
    listButtons->addWidget(addFilesButton_);
    listButtons->addWidget(removeButton_);
    listButtons->addStretch(1);
    auto* grid = new QGridLayout;
    grid->addWidget(NewLabel(tr("Files to process"), this, "FilesLabel"), 0, 0, 1, 2);
    grid->addWidget(filesList_, 1, 0);
    grid->addLayout(listButtons, 1, 1);
    grid->addWidget(NewLabel(tr("Output directory"), this, "OutputDirectoryLabel"), 2, 0, 1, 2);
    grid->addWidget(outputEdit_, 3, 0);
    grid->addWidget(chooseButton_, 3, 1);
    auto* options = new QHBoxLayout;
    options->addWidget(NewLabel(tr("Output format"), this, "FormatLabel"));
    options->addWidget(formatBox_);
    options->addSpacing(16);
    options->addWidget(overwriteBox_);
    options->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(processButton_);
    buttons->addWidget(cancelButton_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->addLayout(grid, 1);
    column->addLayout(options);
    column->addWidget(effectLabel_);
    column->addWidget(overallBar_);
    column->addWidget(picturesLabel_);
    column->addWidget(summaryLabel_);
    column->addLayout(buttons);

    connect(addFilesButton_, &QPushButton::clicked, this, &TBatchForm::AddFilesButtonClick);
    connect(removeButton_, &QPushButton::clicked, this, &TBatchForm::RemoveButtonClick);
    connect(chooseButton_, &QPushButton::clicked, this, &TBatchForm::ChooseDirectoryButtonClick);
    connect(processButton_, &QPushButton::clicked, this, &TBatchForm::ProcessButtonClick);
    connect(cancelButton_, &QPushButton::clicked, this, &TBatchForm::CancelButtonClick);
    // The same condition stands in SetInputsEnabled, which brings the button back after a run.
    // Change both together.
    connect(filesList_, &QListWidget::itemSelectionChanged, this, [this] {
        removeButton_->setEnabled(!Running() && !filesList_->selectedItems().isEmpty());
    });
    // Nothing is selected yet, and no selection signal will come to say so.
    removeButton_->setEnabled(false);
    filesList_->installEventFilter(this);
    ShowChosenEffect();
}

TBatchForm::~TBatchForm() = default; // the runner cancels and waits for its pictures in flight

// The handlers reach the user through these function members instead of calling the dialogs
// directly, so they must be set before a button is pressed or a batch ends.
void TBatchForm::UseStandardDialogs() {
    AskInputFiles = [this](const QString& filter) {
        return QFileDialog::getOpenFileNames(this, tr("Add files"), QString(), filter);
    };
    AskOutputDirectory = [this] {
        return QFileDialog::getExistingDirectory(this, tr("Output directory"), outputEdit_->text());
    };
    ReportProblem = [this](const QString& message) {
        QMessageBox::warning(this, tr("Batch processing"), message);
    };
    ShowSummary = [this](const QString& summary, const QString& details) {
        QMessageBox box(QMessageBox::Information, tr("Batch processing"), summary, QMessageBox::Ok,
                        this);
        box.setDetailedText(details);
        box.exec();
    };
}

// The list widget is the only store of the chosen files. Their order here is the row order, and a
// batch's picture indexes rely on it.
QStringList TBatchForm::Files() const {
    QStringList files;
    for (int row = 0; row < filesList_->count(); ++row)
        files << filesList_->item(row)->data(PathRole).toString();
    return files;
}

void TBatchForm::AddFiles(const QStringList& files) {
    // A running batch names its pictures by row number, so the rows must not change until it ends.
    if (Running())
        return;
    QStringList listed = Files();
    for (const QString& file : files) {
        // The absolute path makes a relative and a full name of one file compare equal.
        const QString path = QFileInfo(file).absoluteFilePath();
        if (listed.contains(path))
            continue;
        // The path joins the list at once, so a file that comes twice in the same call is also
        // added once.
        listed << path;
        auto* item = new QListWidgetItem(QDir::toNativeSeparators(path), filesList_);
        item->setData(PathRole, path);
    }
}

// There is no runner before the first batch, and a finished one is kept until the next batch
// replaces it, so both tests are needed.
bool TBatchForm::Running() const {
    return runner_ && runner_->Running();
}

// --- Handlers -------------------------------------------------------------------------------

void TBatchForm::AddFilesButtonClick() {
    // A cancelled file dialog returns an empty list, for which AddFiles does nothing.
    AddFiles(AskInputFiles(OpenDialogFilter()));
}

void TBatchForm::RemoveButtonClick() {
    if (Running())
        return;
    // Deleting an item also takes it out of its list widget. selectedItems returns a list of its
    // own, so it can be walked while the rows go.
    qDeleteAll(filesList_->selectedItems());
}

void TBatchForm::ChooseDirectoryButtonClick() {
    const QString folder = AskOutputDirectory();
    // An empty answer means that the dialog was cancelled; the folder already entered stays.
    if (!folder.isEmpty())
        outputEdit_->setText(QDir::toNativeSeparators(folder));
}

void TBatchForm::ProcessButtonClick() {
    if (Running())
        return;
    const QStringList files = Files();
    // The field may hold native separators and stray blanks, while the batch gets Qt's '/' form. A
    // field of blanks alone counts as empty below.
    const QString folder = QDir::fromNativeSeparators(outputEdit_->text().trimmed());
    // The panel's choice is read once, here, so changes made in the panel during the run do not go
    // into these settings.
    const TPanelChoice choice = source_.PanelChoice();
    if (choice.Recipe.Effect == EffectId::None)
        return ReportProblem(tr("Choose an effect in the side panel first: every picture is "
                                "processed with it."));
    if (files.isEmpty())
        return ReportProblem(tr("Add the pictures to process first."));
    if (folder.isEmpty())
        return ReportProblem(tr("Choose the output directory first."));
    // mkpath makes missing parent folders too and succeeds when the folder exists. It comes last
    // of the checks, so that no folder is made for a batch that is refused.
    if (!QDir().mkpath(folder))
        return ReportProblem(
            tr("The output directory %1 cannot be made.").arg(QDir::toNativeSeparators(folder)));

    TBatchSettings settings;
    settings.Inputs = files;
    settings.OutputFolder = folder;
    settings.Recipe = choice.Recipe;
    settings.CustomBrushes = choice.CustomBrushes;
    settings.Format = TOutputFormat(formatBox_->currentData().toInt());
    settings.Overwrite = overwriteBox_->isChecked();
    settings.Metadata = choice.Metadata;
    // This deletes the runner of the previous batch, and its connections go with it. The settings
    // are moved from here on, which is why the code below uses files and not settings.Inputs.
    runner_ = std::make_unique<TBatchRunner>(std::move(settings));
    // The signals are connected before Start, so that none of the first ones is missed.
    connect(runner_.get(), &TBatchRunner::PictureStarted, this, [this](int index) {
        inFlight_[index] = 0;
        SetStatus(index, tr("waiting"));
        ShowPicturesInFlight();
    });
    connect(runner_.get(), &TBatchRunner::PictureProgress, this, [this](int index, int percent) {
        inFlight_[index] = percent;
        SetStatus(index, QStringLiteral("%1%").arg(percent));
        ShowPicturesInFlight();
    });
    connect(runner_.get(), &TBatchRunner::PictureFinished, this, &TBatchForm::PictureFinished);
    connect(runner_.get(), &TBatchRunner::Finished, this, &TBatchForm::Finished);

    // The indexes the runner reports are used both in batchFiles_ and as rows of the list. They
    // agree because adding and removing files is refused while a batch runs.
    batchFiles_ = files;
    inFlight_.clear();
    finished_ = 0;
    for (int row = 0; row < filesList_->count(); ++row)
        SetStatus(row, QString());
    // Each picture counts for 100 steps, so its percentage can be added to the bar as it is: four
    // pictures give a range of 0 to 400.
    overallBar_->setRange(0, 100 * int(files.size()));
    overallBar_->setValue(0);
    summaryLabel_->clear();
    ShowChosenEffect();
    // The inputs are locked before Start, so that Finished, whenever it comes, is the last to set
    // them.
    SetInputsEnabled(false);
    runner_->Start();
    ShowPicturesInFlight();
}

// During a run the button stops the batch and leaves the form open for the result; otherwise it
// closes the form.
void TBatchForm::CancelButtonClick() {
    if (Running())
        runner_->Cancel();
    else
        close();
}

// --- The running batch ----------------------------------------------------------------------

void TBatchForm::SetStatus(int index, const QString& status, const QString& tip) {
    QListWidgetItem* item = filesList_->item(index);
    if (!item)
        return;
    // The text is built from the stored path each time, so a new status replaces the old one. An
    // empty status leaves the bare path.
    const QString path = QDir::toNativeSeparators(item->data(PathRole).toString());
    item->setText(status.isEmpty() ? path : QStringLiteral("%1  \u2014  %2").arg(path, status));
    item->setToolTip(tip);
}

void TBatchForm::ShowPicturesInFlight() {
    // Finished pictures count in full and those in flight by their percentage. With one of four
    // done and two others at 30 and 50, the bar stands at 100 + 80 = 180 of 400.
    int progress = 100 * finished_;
    QStringList pictures;
    for (const auto& [index, percent] : inFlight_) {
        progress += percent;
        pictures
            << QStringLiteral("%1 %2%").arg(QFileInfo(batchFiles_[index]).fileName()).arg(percent);
    }
    overallBar_->setValue(progress);
    overallBar_->setFormat(tr("%1 of %2 pictures done").arg(finished_).arg(batchFiles_.size()));
    picturesLabel_->setText(pictures.isEmpty()
                                ? QString()
                                : tr("Processing: %1").arg(pictures.join(QStringLiteral(",  "))));
}

void TBatchForm::PictureFinished(const TPictureReport& report) {
    // The picture leaves inFlight_ before it is counted as finished. Left in at 90 percent, it
    // would add 190 to the bar instead of 100.
    inFlight_.erase(report.Index);
    ++finished_;
    switch (report.Outcome) {
    case TPictureOutcome::Written:
        SetStatus(report.Index, tr("written"), QDir::toNativeSeparators(report.Output));
        break;
    case TPictureOutcome::Skipped:
        SetStatus(report.Index, tr("skipped: %1").arg(report.Reason), report.Message);
        break;
    case TPictureOutcome::Failed:
        SetStatus(report.Index, tr("failed: %1").arg(report.Reason), report.Message);
        break;
    case TPictureOutcome::Cancelled:
        SetStatus(report.Index, tr("cancelled"));
        --finished_; // not done: counted with the pictures the cancel left out
        break;
    }
    ShowPicturesInFlight();
}

void TBatchForm::Finished() {
    const TBatchSummary summary = runner_->Summary();
    const int written = summary.Count(TPictureOutcome::Written);
    const int skipped = summary.Count(TPictureOutcome::Skipped);
    const int failed = summary.Count(TPictureOutcome::Failed);
    // What remains are the pictures cancelled in flight and those without a report: of 10 files
    // with 4 written, 1 skipped and 1 failed, 4 are left.
    const int left = int(batchFiles_.size()) - written - skipped - failed;
    QString text = tr("%1 written, %2 skipped, %3 failed.").arg(written).arg(skipped).arg(failed);
    if (summary.Cancelled)
        text = tr("Cancelled: %1 %2 not processed.").arg(text).arg(left);
    // Two walks over the reports put all failures before the skipped pictures in the details.
    QStringList details;
    for (const TPictureReport& report : summary.Pictures)
        if (report.Outcome == TPictureOutcome::Failed)
            details << tr("Failed: %1").arg(report.Message);
    for (const TPictureReport& report : summary.Pictures)
        if (report.Outcome == TPictureOutcome::Skipped)
            details << tr("Skipped: %1").arg(report.Message);

    inFlight_.clear();
    picturesLabel_->clear();
    // After a cancel the bar falls back to the pictures that were dealt with; the partial progress
    // of the others is dropped.
    overallBar_->setValue(100 * (written + skipped + failed));
    summaryLabel_->setText(text); // the reasons stand in the list, beside their pictures
    SetInputsEnabled(true);
    // A form that was closed during the run gets no message box. The standard box blocks until it
    // is dismissed, so the inputs are already enabled by then, and BatchFinished is sent only
    // afterwards.
    if (isVisible())
        ShowSummary(text, details.join(QLatin1Char('\n')));
    emit BatchFinished();
}

void TBatchForm::SetInputsEnabled(bool enabled) {
    // The type is spelled out because the pointers are of different classes, from which no common
    // element type is deduced. The file list and the Cancel button are left out on purpose: the
    // list shows each picture's status, and Cancel has to work during the run.
    for (QWidget* input :
         std::initializer_list<QWidget*>{addFilesButton_, outputEdit_, chooseButton_, overwriteBox_,
                                         formatBox_, processButton_})
        input->setEnabled(enabled);
    removeButton_->setEnabled(enabled && !filesList_->selectedItems().isEmpty());
}

void TBatchForm::ShowChosenEffect() {
    // FindEffect's null result selects the text that asks for an effect.
    const TEffectInfo* effect = FindEffect(source_.ChosenEffect());
    effectLabel_->setText(
        effect ? tr("Every picture is processed with %1 and the parameters, brushes and canvas "
                    "set in the side panel.")
                     .arg(QLatin1String(effect->Title))
               : tr("Choose an effect in the side panel: every picture is processed with it and "
                    "the parameters set there."));
}

// --- Events ---------------------------------------------------------------------------------

void TBatchForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ShowChosenEffect();
}

void TBatchForm::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The side panel may have changed while the main window had the focus.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !Running())
        ShowChosenEffect();
}

void TBatchForm::reject() {
    // Closing the dialog, by its frame or Escape, is how the user lets go of the batch.
    if (Running())
        runner_->Cancel();
    QDialog::reject();
}

bool TBatchForm::eventFilter(QObject* watched, QEvent* event) {
    // Delete in the list removes the selected pictures, as the Remove button does.
    if (watched == filesList_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        RemoveButtonClick();
        // True ends the handling here, so the list widget does not see the key press.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TBatchForm::dragEnterEvent(QDragEnterEvent* event) {
    // Qt sends a drop only after the drag was accepted, so this also refuses drops that begin
    // during a run.
    if (!Running() && !DroppedPictures(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TBatchForm::dropEvent(QDropEvent* event) {
    // The data is filtered again, since one picture among other files is enough for the drag to be
    // accepted.
    const QStringList files = DroppedPictures(event->mimeData());
    if (files.isEmpty())
        return;
    AddFiles(files);
    event->acceptProposedAction();
}

} // namespace pictomill
