/*
 * Carries pictures between the form and the desktop clipboard. The constructor makes two actions
 * on the form, and each triggers one method: copying puts the result picture on the clipboard as
 * an image, while pasting looks for image data first and for a local file name second. What
 * pasting finds is handed to the form, which takes it from there. An image is converted in full
 * before the form is given it, so a failed conversion leaves the form's pictures as they were.
 */
#include "clipboard_commands.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include "main_form.h"
#include "named_action.h"
#include "picture_area.h"
#include "raster/picture_file.h"

namespace pictomill {

TClipboardCommands::TClipboardCommands(TMainForm& form)
    : QObject(&form)
    , form_(form) {
    copy_ = MakeAction(&form, tr("Copy drawing to clipboard"), "CopyDrawingMenuItem",
                       {QKeySequence::Copy});
    connect(copy_, &QAction::triggered, this, &TClipboardCommands::CopyDrawing);
    paste_ = MakeAction(&form, tr("Paste image from clipboard"), "PasteImageMenuItem",
                        {QKeySequence::Paste});
    connect(paste_, &QAction::triggered, this, &TClipboardCommands::PasteImage);
}

void TClipboardCommands::CopyDrawing() {
    const TBitmap& result = form_.ResultPicture();
    if (result.IsEmpty())
        return;
    // A copy of its own: the clipboard keeps it after the result viewer moves on, and another
    // program may ask for it long after.
    QGuiApplication::clipboard()->setImage(result.Image().copy());
    form_.ShowStatusNote(tr("The drawing is on the clipboard"));
}

bool TClipboardCommands::PasteImage() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // Image data wins over a file name: once hasImage() is true the URLs are not looked at, even
    // if the image then proves unreadable.
    if (data && data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        if (image.isNull()) {
            form_.ReportError(tr("The image on the clipboard could not be read."));
            return false;
        }
        TBitmap picture;
        try {
            // Only the conversion is guarded; picture is declared outside the try block so that it
            // can be moved into the form afterwards.
            picture = PictureFromImage(image);
        } catch (const RasterError& error) {
            form_.ReportError(tr("The image on the clipboard could not be pasted.\n%1")
                                  .arg(QString::fromStdString(error.what())));
            return false;
        }
        form_.UsePictureAsSource(std::move(picture), QString());
        return true;
    }
    const QList<QUrl> urls = data ? data->urls() : QList<QUrl>();
    // The emptiness test must stay first, since first() may not be called on an empty list.
    if (!urls.isEmpty() && urls.first().isLocalFile() &&
        TPictureArea::AcceptsDroppedName(urls.first().toLocalFile())) {
        form_.OpenNewPicture(urls.first().toLocalFile());
        return true;
    }
    form_.ReportError(tr("The clipboard holds no image to paste.\nCopy a picture in another "
                         "program first, then paste it here."));
    return false;
}

} // namespace pictomill
