// SPDX-License-Identifier: Apache-2.0
#include "app/window/picture_dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "app/window/remembered_folders.h"
#include "session/picture_formats.h"

namespace pictomill {

namespace {

// Runs the open and save dialogs for pictures, with endings and filters taken from the picture
// formats. Both dialogs start from the remembered Pictures folder and hand the picked name back to
// it; saving first goes through ProposedSaveName. These free functions have no tr() of their own,
// so their texts are looked up in the TMainForm context.
QString Tr(const char* text) {
    return QCoreApplication::translate("TMainForm", text);
}

} // namespace

const QStringList& PictureSuffixes() {
    // Built once, on the first call, so iterators taken from separate calls belong to the same
    // list.
    static const QStringList suffixes = ReadableExtensions();
    return suffixes;
}

QString PictureFileFilter() {
    return OpenDialogFilter();
}

QString SavePictureFileFilter() {
    return SaveDialogFilter();
}

QString AskPictureToOpen(QWidget* parent) {
    const QString file = QFileDialog::getOpenFileName(
        parent, Tr("Open image"), RememberedFolder(TFolderKind::Pictures), PictureFileFilter());
    RememberFolder(TFolderKind::Pictures, file);
    return file;
}

QString AskPictureSaveName(QWidget* parent, const QString& photo) {
    QFileDialog dialog(parent, Tr("Save image as"),
                       ProposedSaveName(photo, RememberedFolder(TFolderKind::Pictures)),
                       SavePictureFileFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("jpg"));
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QString file = dialog.selectedFiles().value(0);
    RememberFolder(TFolderKind::Pictures, file);
    return file;
}

QString ProposedSaveName(const QString& photo, const QString& folder) {
    if (photo.isEmpty())
        return QDir(folder).filePath(QStringLiteral("drawing.jpg"));
    const QFileInfo info(photo);
    const TPictureFormat* format = WrittenFormatOfFile(photo);
    const bool offered = format != nullptr && format->Output.has_value();
    // With png offered, "trip.v2.png" gives "trip.v2 drawing.png": completeBaseName drops only the
    // last ending, and the added word keeps the name apart from the photo's.
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(" drawing.") +
                               (offered ? info.suffix() : QStringLiteral("jpg")));
}

} // namespace pictomill
