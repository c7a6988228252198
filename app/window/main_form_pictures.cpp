// SPDX-License-Identifier: Apache-2.0
// TMainForm's picture files: opening (from the dialog or a drop), saving, and the custom brushes.

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressBar>
#include <QRadioButton>

#include "app/panel/parameters_page.h"
#include "app/window/main_actions.h"
#include "app/window/main_form.h"
#include "app/window/picture_area.h"
#include "app/window/picture_dialogs.h"
#include "app/window/picture_saver.h"
#include "app/window/recent_pictures.h"
#include "app/window/remembered_metadata_choice.h"
#include "app/window/status_note.h"
#include "app/window/window_view.h"
#include "effects/host/filters.h"
#include "effects/media/custom_brushes.h"
#include "effects/media/repository.h"
#include "raster/picture_file.h"
#include "raster/picture_metadata.h"
#include "session/picture_document.h"
#include "widgets/panel_slider.h"

namespace pictomill {

namespace {

QString ErrorText(const RasterError& error) {
    return QString::fromStdString(error.what());
}

} // namespace

void TMainForm::OpenNewPicture(QString F) {
    // The window answers while a picture is read, so a second open may come meanwhile.
    if (pictureArea_->Opening()) {
        view_->ShowStatusNote(tr("A picture is still being opened."));
        return;
    }
    if (F.isEmpty())
        F = AskOpenFileName(); // a cancelled dialog leaves F empty and the rest still runs
    try {
        // The document reads the pixels and the metadata (see TPictureDocument::Open).
        pictureArea_->OpenPicture(F);
    } catch (const RasterError& error) {
        ReportError(tr("The picture could not be opened.\n%1").arg(ErrorText(error)));
        return;
    }
    if (!F.isEmpty())
        recent_->Add(document_->PhotoFile());
    PictureOpened();
    // UndoIndex stays where it is.
    const bool kept = view_->AppendHistory(
        document_->SourcePicture(), document_->ResultPicture(),
        tr("The picture is open, but it could not be kept in the edit history."));
    // Told once, when the photograph opens: its drawing will be saved without that XMP.
    if (const QString note = MetadataNote(document_->PhotoFile(), document_->Metadata());
        kept && !note.isEmpty())
        view_->ShowStatusNote(note);
    actions_->UpdateActions();
}

void TMainForm::UsePictureAsSource(TBitmap picture, const QString& photoFile) {
    try {
        // A picture from elsewhere than a file carries no metadata of its own.
        document_->UsePicture(std::move(picture), photoFile);
    } catch (const RasterError& error) {
        ReportError(tr("The picture could not become the source.\n%1").arg(ErrorText(error)));
        return;
    }
    SourceChanged();
}

void TMainForm::UseDrawingAsSource() {
    try {
        // Keeps the name and metadata of the photograph the drawing descends from.
        document_->UseDrawingAsSource();
    } catch (const RasterError& error) {
        ReportError(tr("The drawing could not become the source.\n%1").arg(ErrorText(error)));
        return;
    }
    SourceChanged();
}

void TMainForm::SourceChanged() {
    pictureArea_->ShowOpenedPicture();
    PictureOpened();
    TEditHistory& history = document_->History();
    if (view_->AppendHistory(document_->SourcePicture(), document_->ResultPicture(),
                             tr("The picture is the source now, but it could not be kept in the "
                                "edit history.")))
        history.UndoIndex = history.Length() - 1;
    actions_->UpdateActions();
}

void TMainForm::PictureOpened() {
    document_->PreviewBitmap().Assign(repository_.TransparentImage());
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
        view_->ShowStatusNote(tr("The drawing is still being saved."));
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
        // The renderer's settings and the source's metadata, as much of it as the user keeps:
        // the same file as pictomill-render writes for the same drawing.
        TSaveSettings settings = document_->SaveSettings();
        settings.Choice = RememberedMetadataChoice();
        saver_->Save(document_->ResultPicture(), file, settings);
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
        view_->SetProgressLabel(true, tr("Saving %1...").arg(QFileInfo(file).fileName()));
    }
}

bool TMainForm::SavingPicture() const {
    return saver_ && saver_->Saving();
}

void TMainForm::PictureSaved(const QString& file, const QString& error) {
    pictureArea_->SetBusy(view_->RunBusy());
    if (progressBar_->maximum() == 0) {
        progressBar_->setRange(0, 100);
        if (!filters_->FullRunActive()) {
            progressBar_->hide();
            view_->SetProgressLabel(false, QString());
        }
    }
    if (!error.isEmpty()) {
        ReportError(tr("The picture could not be saved.\n%1").arg(error));
        return;
    }
    document_->MarkSaved();
    view_->ShowStatusNote(tr("Saved to %1").arg(QDir::toNativeSeparators(file)));
}

bool TMainForm::LoadBrushesButtonClick() {
    const QStringList files = QFileDialog::getOpenFileNames(this, tr("Load Custom Brushes"),
                                                            QString(), PictureFileFilter());
    if (files.isEmpty())
        return false; // cancelled: the radio buttons stay as the user left them
    try {
        TCustomBrushes brushes = LoadCustomBrushes(files);
        repository_.ReplaceBrushes(std::move(brushes.Atlas));
        filters_->NumberOfCustomBrushes = brushes.Count;
        parameters_->BrushButton(TBrushSet::Custom)->setChecked(true);
        if (const QString note = LeftOutNote(brushes); !note.isEmpty())
            view_->ShowStatusNote(note.at(0).toUpper() + note.mid(1) + QLatin1Char('.'));
        return true;
    } catch (const RasterError& error) {
        // The previous set stays in force.
        QMessageBox::critical(this, tr("Load Custom Brushes"),
                              tr("The brushes could not be loaded.\n%1").arg(ErrorText(error)));
        return false;
    }
}

} // namespace pictomill
