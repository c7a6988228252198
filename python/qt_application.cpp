// SPDX-License-Identifier: Apache-2.0
#include "qt_application.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <unistd.h>

namespace pictomill {

namespace {

// Qt wants a private runtime folder even offscreen, and warns on every start when the session
// has none (a plain ssh shell, a batch job, a Dask worker); give it one quietly.
void EnsureRuntimeDir() {
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        return;
    const QString dir = QDir::tempPath() + QStringLiteral("/pictomill-runtime-%1").arg(getuid());
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", dir.toLocal8Bit());
}

} // namespace

void EnsureQtApplication() {
    if (QCoreApplication::instance() != nullptr)
        return;
    EnsureRuntimeDir();
    // The platform is chosen by argument rather than by QT_QPA_PLATFORM, so the interpreter's
    // environment (and whatever it starts later) is left as it was. Qt keeps argc and argv by
    // reference for the application's whole life.
    static int argc = 3;
    static char name[] = "pictomill";
    static char platformOption[] = "-platform";
    static char platform[] = "offscreen";
    static char* argv[] = {name, platformOption, platform, nullptr};
    // Never deleted: its teardown at the interpreter's exit would run after Python has started
    // taking itself down, while a Dask worker's threads may still hold Qt objects.
    new QGuiApplication(argc, argv);
}

} // namespace pictomill
