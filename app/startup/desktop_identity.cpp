// SPDX-License-Identifier: Apache-2.0
#include "app/startup/desktop_identity.h"

#include <QApplication>
#include <QIcon>

namespace pictomill {

const char* DesktopAppId() {
    return PICTOMILL_APP_ID;
}

const char* ProgramVersion() {
    return PICTOMILL_VERSION;
}

void ApplyDesktopIdentity() {
    QGuiApplication::setDesktopFileName(QLatin1String(DesktopAppId()));
    // Every size is drawn for itself (the small ones simplified), so the window manager should
    // pick one rather than scale the largest down.
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/pictomill/app_icon/%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
}

} // namespace pictomill
