// SPDX-License-Identifier: Apache-2.0
#include "qt_application.h"

#include <QGuiApplication>

#include "session/runtime_folder.h"

namespace pictomill {

void EnsureQtApplication() {
    if (QCoreApplication::instance() != nullptr)
        return;
    EnsureRuntimeFolder();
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
