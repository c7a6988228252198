// SPDX-License-Identifier: Apache-2.0
#include "support/gui_app.h"

#include <QGuiApplication>

namespace pictomill::testing {

// Creates a QGuiApplication that needs no display, unless one exists already.
void EnsureGuiApplication() {
    if (QGuiApplication::instance())
        return;
    // Qt chooses its platform while the application is constructed, so this comes first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps referring to argc and argv, hence static.
    static int argc = 1;
    static char name[] = "pictomill-tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

} // namespace pictomill::testing
