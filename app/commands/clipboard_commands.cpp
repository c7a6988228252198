// SPDX-License-Identifier: Apache-2.0
#include "app/commands/clipboard_commands.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include "app/window/named_action.h"
#include "app/window/picture_area.h"
#include "app/commands/document.h"
#include "raster/picture_file.h"

namespace pictomill {

// The window is the QObject parent, so Qt deletes this object together with it. The actions get
// the same parent, and copy_ and paste_ are plain pointers that own nothing.
TClipboardCommands::TClipboardCommands(TDocument& document)
    : QObject(&document.Window())
    , document_(document) {
    copy_ = MakeAction(&document.Window(), tr("Copy drawing to clipboard"), "CopyDrawingMenuItem",
                       {QKeySequence::Copy});
    connect(copy_, &QAction::triggered, this, &TClipboardCommands::CopyDrawing);
    paste_ = MakeAction(&document.Window(), tr("Paste image from clipboard"), "PasteImageMenuItem",
                        {QKeySequence::Paste});
    connect(paste_, &QAction::triggered, this, &TClipboardCommands::PasteImage);
}

// With no result picture the method returns before it touches the clipboard, so what another
// program put there stays, and no note appears.
void TClipboardCommands::CopyDrawing() {
    const TBitmap& result = document_.ResultPicture();
    if (result.IsEmpty())
        return;
    // A copy of its own: the clipboard keeps it after the result viewer moves on, and another
    // program may ask for it long after.
    QGuiApplication::clipboard()->setImage(result.Image().copy());
    document_.ShowStatusNote(tr("The drawing is on the clipboard"));
}

// Tries two sources in turn, pixels and then a file name, and reports an error if neither is
// usable. Each failing path shows its own message before returning false, so a caller need not
// report it again.
bool TClipboardCommands::PasteImage() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data && data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        if (image.isNull()) {
            document_.ShowError(tr("The image on the clipboard could not be read."));
            return false;
        }
        TBitmap picture;
        try {
            picture = PictureFromImage(image);
        } catch (const RasterError& error) {
            document_.ShowError(tr("The image on the clipboard could not be pasted.\n%1")
                                    .arg(QString::fromStdString(error.what())));
            return false;
        }
        // The picture is moved, not copied, and is not used here afterwards. The empty name says
        // that it descends from no file.
        document_.UsePictureAsSource(std::move(picture), QString());
        return true;
    }
    const QList<QUrl> urls = data ? data->urls() : QList<QUrl>();
    // Only the first name counts: with a text file first and a photo second, the paste ends in the
    // message below.
    if (!urls.isEmpty() && urls.first().isLocalFile() &&
        TPictureArea::AcceptsDroppedName(urls.first().toLocalFile())) {
        document_.OpenNewPicture(urls.first().toLocalFile());
        // True means that an acceptable name was handed over; OpenNewPicture returns nothing, so
        // whether the file could be opened is not known here.
        return true;
    }
    document_.ShowError(tr("The clipboard holds no image to paste.\nCopy a picture in another "
                           "program first, then paste it here."));
    return false;
}

} // namespace pictomill
