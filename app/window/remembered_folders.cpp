// SPDX-License-Identifier: Apache-2.0
#include "app/window/remembered_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace pictomill {

namespace {

// Whatever is not Pictures shares the parameters key, so a new kind of folder needs a branch of
// its own here.
QString Key(TFolderKind kind) {
    return kind == TFolderKind::Pictures ? QStringLiteral("Folders/Pictures")
                                         : QStringLiteral("Folders/Parameters");
}

QSettings Settings() {
    return QSettings(QStringLiteral("Pictomill"), QStringLiteral("Pictomill"));
}

} // namespace

QString RememberedFolder(TFolderKind kind) {
    const QString folder = Settings().value(Key(kind)).toString();
    // A folder since removed or renamed is forgotten rather than offered.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // An empty location, which Qt returns when it cannot determine one, is not a directory either,
    // so the home folder is the last resort.
    return QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

void RememberFolder(TFolderKind kind, const QString& file) {
    // Only the folder part is kept: "/a/b/c.png" stores "/a/b". The file itself need not exist
    // yet, and a relative name is resolved against the current directory.
    if (!file.isEmpty())
        Settings().setValue(Key(kind), QFileInfo(file).absolutePath());
}

} // namespace pictomill
