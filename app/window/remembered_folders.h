// SPDX-License-Identifier: Apache-2.0
#pragma once
// The folders the file dialogs start in: the one last used for each kind of file, kept between
// runs in Qt's settings (organisation and application "Pictomill", keys "Folders/Pictures" and
// "Folders/Parameters"). Before anything was remembered, the user's pictures folder.

#include <QString>

namespace pictomill {

enum class TFolderKind { Pictures, Parameters };

QString RememberedFolder(TFolderKind kind);
// Remembers the folder of `file`; an empty name (a cancelled dialog) changes nothing.
void RememberFolder(TFolderKind kind, const QString& file);

} // namespace pictomill
