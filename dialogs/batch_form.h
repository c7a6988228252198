// SPDX-License-Identifier: Apache-2.0
#pragma once
// TBatchForm: "Batch processing...". The user lists pictures ("Add files" or dropping them on
// the dialog), picks an output directory and format and whether existing files may be
// overwritten, and "Process" renders every picture with the effect and settings chosen in the
// side panel, as Draw and Save would, several at a time. The dialog is modeless: the main window
// stays usable while a batch runs. Progress shows for the whole batch and for each picture in
// flight; each picture's line in the list tells how it went; a summary ends the batch.
//
// "Cancel" stops a running batch (finished files stay, nothing half-made is written) and
// otherwise closes the dialog; closing the dialog (its frame, Escape) also stops the batch.
//
// User-interface thread only.

#include <functional>
#include <map>
#include <memory>

#include "session/batch_job.h"
#include "widgets/frameless_dialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace pictomill {

class TBatchRunner;
class TBatchSource;

class TBatchForm : public TFramelessDialog {
    Q_OBJECT

public:
    TBatchForm(TBatchSource& source, QWidget* mainWindow);
    ~TBatchForm() override;

    QListWidget* FilesList() const { return filesList_; }
    QPushButton* AddFilesButton() const { return addFilesButton_; }
    QPushButton* RemoveButton() const { return removeButton_; }
    QLineEdit* OutputDirectoryEdit() const { return outputEdit_; }
    QPushButton* ChooseDirectoryButton() const { return chooseButton_; }
    QCheckBox* OverwriteCheckBox() const { return overwriteBox_; }
    QComboBox* FormatBox() const { return formatBox_; }
    QLabel* EffectLabel() const { return effectLabel_; }
    QProgressBar* OverallBar() const { return overallBar_; }
    QLabel* PicturesLabel() const { return picturesLabel_; }
    QLabel* SummaryLabel() const { return summaryLabel_; }
    QPushButton* ProcessButton() const { return processButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }

    // The pictures listed, in order.
    QStringList Files() const;
    // Adds pictures not listed yet.
    void AddFiles(const QStringList& files);
    bool Running() const;

    // Handlers, named after the control and event they answer.
    void AddFilesButtonClick();
    void RemoveButtonClick();
    void ChooseDirectoryButtonClick();
    void ProcessButtonClick();
    void CancelButtonClick();

    // How the dialog asks for pictures (offering those the filter names) and a folder, and
    // shows its messages and the summary; tests replace them.
    std::function<QStringList(const QString& filter)> AskInputFiles;
    std::function<QString()> AskOutputDirectory;
    std::function<void(const QString& message)> ReportProblem;
    std::function<void(const QString& summary, const QString& details)> ShowSummary;

signals:
    // The batch has ended (finished or cancelled) and the summary is shown.
    void BatchFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void UseStandardDialogs();
    void ShowChosenEffect();
    void SetInputsEnabled(bool enabled);
    void SetStatus(int index, const QString& status, const QString& tip = {});
    void ShowPicturesInFlight();
    void PictureFinished(const TPictureReport& report);
    void Finished();

    TBatchSource& source_;
    QListWidget* filesList_;
    QPushButton* addFilesButton_;
    QPushButton* removeButton_;
    QLineEdit* outputEdit_;
    QPushButton* chooseButton_;
    QCheckBox* overwriteBox_;
    QComboBox* formatBox_;
    QLabel* effectLabel_;
    QProgressBar* overallBar_;
    QLabel* picturesLabel_;
    QLabel* summaryLabel_;
    QPushButton* processButton_;
    QPushButton* cancelButton_;

    std::unique_ptr<TBatchRunner> runner_;
    QStringList batchFiles_;      // the files of the running batch, by index
    std::map<int, int> inFlight_; // index -> percent
    int finished_ = 0;
};

} // namespace pictomill
