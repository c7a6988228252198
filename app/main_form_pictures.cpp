// TMainForm's picture files: opening (from the dialog or a drop), saving, and the custom brushes.

#include <QApplication>

#include "gallery_page.h"
#include "main_form.h"
#include "picture_area.h"
#include "raster/picture_file.h"

namespace pictomill {

namespace {

// A side panel narrower than this counts as closed: opening a picture slides it open.
constexpr int CollapsedPanel = 20;

} // namespace

void TMainForm::OpenNewPicture(QString F) {
    if (F.isEmpty())
        F = AskOpenFileName(); // a cancelled dialog leaves F empty and the rest still runs
    try {
        pictureArea_->OpenPicture(F);
    } catch (const RasterError& error) {
        ReportError(
            tr("The picture could not be opened.\n%1").arg(QString::fromStdString(error.what())));
        return;
    }
    previewBitmap_.Assign(repository_.TransparentImage());
    InnerShadowMouseDown();
    EnableUpdatePreviewTimer();
    if (gallery_->width() < CollapsedPanel)
        OpenSidePanel();
    AppendHistory(SourcePicture(), ResultPicture()); // UndoIndex stays where it is
}

void TMainForm::PictureAreaDrop(const QString& file) {
    // A drop is an Escape to a run in progress when the window has the focus.
    if (QApplication::activeWindow() == this)
        filters_->Cancel = true;
    OpenNewPicture(file);
}

void TMainForm::SavePicture() {
    const QString file = AskSaveFileName();
    if (file.isEmpty())
        return;
    try {
        pictomill::SavePicture(ResultPicture(), file);
    } catch (const RasterError& error) {
        ReportError(
            tr("The picture could not be saved.\n%1").arg(QString::fromStdString(error.what())));
    }
}

} // namespace pictomill
