// SPDX-License-Identifier: Apache-2.0
#include "app/window/picture_dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "app/window/remembered_folders.h"

namespace pictomill {

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("TMainForm", text);
}

} // namespace

const QStringList& PictureSuffixes() {
    static const QStringList suffixes = {
        QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("bmp"),
        QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("webp")};
    return suffixes;
}

QString PictureFileFilter() {
    QStringList patterns;
    for (const QString& suffix : PictureSuffixes())
        patterns << QStringLiteral("*.") + suffix;
    return Tr("Images (%1)").arg(patterns.join(QLatin1Char(' ')));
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
                       PictureFileFilter());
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
    const QString suffix = info.suffix().toLower();
    const bool stamped = suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") ||
                         suffix == QLatin1String("png");
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(" drawing.") +
                               (stamped ? info.suffix() : QStringLiteral("jpg")));
}

} // namespace pictomill
