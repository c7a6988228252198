// SPDX-License-Identifier: Apache-2.0
// TMainForm's picture files: opening (from the dialog or a drop), saving, and the custom brushes.

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressBar>
#include <QRadioButton>

#include "effects/media/custom_brushes.h"
#include "app/panel/gallery_page.h"
#include "app/window/main_form.h"
#include "app/panel/parameters_page.h"
#include "app/window/picture_area.h"
#include "app/window/picture_dialogs.h"
#include "app/window/picture_saver.h"
#include "raster/picture_file.h"
#include "app/window/recent_pictures.h"
#include "app/window/status_note.h"
#include "widgets/panel_slider.h"

namespace pictomill {

namespace {

QString ErrorText(const RasterError& error) {
    return QString::fromStdString(error.what());
}

} // namespace

QString TMainForm::PictureFilter() {
    return PictureFileFilter();
}

void TMainForm::OpenNewPicture(QString F) {
    if (F.isEmpty())
        F = AskOpenFileName(); // a cancelled dialog leaves F empty and the rest still runs
    try {
        pictureArea_->OpenPicture(F);
    } catch (const RasterError& error) {
        ReportError(tr("The picture could not be opened.\n%1").arg(ErrorText(error)));
        return;
    }
    if (!F.isEmpty()) {
        photoFile_ = QFileInfo(F).absoluteFilePath();
        recent_->Add(photoFile_);
    }
    PictureOpened();
    // UndoIndex stays where it is.
    AppendHistory(SourcePicture(), ResultPicture(),
                  tr("The picture is open, but it could not be kept in the edit history."));
    updateActions();
}

void TMainForm::UsePictureAsSource(TBitmap picture, const QString& photoFile) {
    try {
        pictureArea_->OpenPicture(std::move(picture));
    } catch (const RasterError& error) {
        ReportError(tr("The picture could not become the source.\n%1").arg(ErrorText(error)));
        return;
    }
    photoFile_ = photoFile;
    PictureOpened();
    if (AppendHistory(SourcePicture(), ResultPicture(),
                      tr("The picture is the source now, but it could not be kept in the edit "
                         "history.")))
        history_.UndoIndex = history_.Length() - 1;
    updateActions();
}

void TMainForm::UseDrawingAsSource() {
    TBitmap drawing;
    try {
        drawing.Assign(ResultPicture());
    } catch (const RasterError& error) {
        ReportError(tr("The drawing could not become the source.\n%1").arg(ErrorText(error)));
        return;
    }
    UsePictureAsSource(std::move(drawing), photoFile_);
}

void TMainForm::PictureOpened() {
    previewBitmap_.Assign(repository_.TransparentImage());
    InnerShadowMouseDown();
    EnableUpdatePreviewTimer();
    if (panelSlider_->Collapsed())
        OpenDrawerCircleClick();
}

void TMainForm::PictureAreaDrop(const QString& file) {
    // A drop is an Escape to a run in progress when the window has the focus.
    if (QApplication::activeWindow() == this)
        filters_->Cancel = true;
    OpenNewPicture(file);
}

void TMainForm::SavePicture() {
    if (SavingPicture()) {
        ShowStatusNote(tr("The drawing is still being saved."));
        return;
    }
    const QString file = AskSaveFileName();
    if (file.isEmpty())
        return;
    if (!saver_) {
        saver_ = new TPictureSaver(this);
        connect(saver_, &TPictureSaver::Finished, this, &TMainForm::PictureSaved);
    }
    try {
        saver_->Save(ResultPicture(), file);
    } catch (const RasterError& error) {
        ReportError(tr("The picture could not be saved.\n%1").arg(ErrorText(error)));
        return;
    }
    pictureArea_->SetBusy(true);
    // The encoder tells nothing of its progress: the bar runs until the file is written. A run
    // in progress keeps the bar for its own.
    if (!filters_->FullRunActive()) {
        progressBar_->setRange(0, 0);
        progressBar_->show();
        SetProgressLabel(true, tr("Saving %1...").arg(QFileInfo(file).fileName()));
    }
}

bool TMainForm::SavingPicture() const {
    return saver_ && saver_->Saving();
}

void TMainForm::PictureSaved(const QString& file, const QString& error) {
    pictureArea_->SetBusy(runBusy_);
    if (progressBar_->maximum() == 0) {
        progressBar_->setRange(0, 100);
        if (!filters_->FullRunActive()) {
            progressBar_->hide();
            SetProgressLabel(false, QString());
        }
    }
    if (!error.isEmpty()) {
        ReportError(tr("The picture could not be saved.\n%1").arg(error));
        return;
    }
    drawingUnsaved_ = false;
    ShowStatusNote(tr("Saved to %1").arg(QDir::toNativeSeparators(file)));
}

void TMainForm::ShowStatusNote(const QString& text) {
    statusNote_->Show(text);
}

bool TMainForm::LoadBrushesButtonClick() {
    const QStringList files =
        QFileDialog::getOpenFileNames(this, tr("Load Custom Brushes"), QString(), PictureFilter());
    if (files.isEmpty())
        return false; // cancelled: the radio buttons stay as the user left them
    try {
        TCustomBrushes brushes = LoadCustomBrushes(files);
        repository_.ReplaceBrushes(std::move(brushes.Atlas));
        filters_->NumberOfCustomBrushes = brushes.Count;
        parameters_->BrushButton(TBrushSet::Custom)->setChecked(true);
        if (const QString note = LeftOutNote(brushes); !note.isEmpty())
            ShowStatusNote(note.at(0).toUpper() + note.mid(1) + QLatin1Char('.'));
        return true;
    } catch (const RasterError& error) {
        // The previous set stays in force.
        QMessageBox::critical(this, tr("Load Custom Brushes"),
                              tr("The brushes could not be loaded.\n%1").arg(ErrorText(error)));
        return false;
    }
}

} // namespace pictomill
