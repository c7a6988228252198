// SPDX-License-Identifier: Apache-2.0
#include "widgets/url_open.h"

#include <QDesktopServices>
#include <QUrl>

namespace pictomill {

void tUrlOpen::Open(const QString& URL) {
    // QUrl's default tolerant parsing corrects small encoding slips in the text.
    QDesktopServices::openUrl(QUrl(URL));
}

} // namespace pictomill
