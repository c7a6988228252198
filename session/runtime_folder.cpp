// SPDX-License-Identifier: Apache-2.0
#include "session/runtime_folder.h"

#include <QDir>
#include <QFile>
#include <unistd.h>

namespace pictomill {

// Points XDG_RUNTIME_DIR at an owner-only temporary folder named by user id; a variable already
// set, even to an empty value, is left alone.
void EnsureRuntimeFolder() {
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        return;
    const QString dir = QDir::tempPath() + QStringLiteral("/pictomill-runtime-%1").arg(getuid());
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", dir.toLocal8Bit());
}

} // namespace pictomill
