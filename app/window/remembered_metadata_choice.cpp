// SPDX-License-Identifier: Apache-2.0
#include "app/window/remembered_metadata_choice.h"

#include <QSettings>

namespace pictomill {

namespace {

constexpr const char* Key = "Saving/PhotoDetails";

QSettings Settings() {
    return QSettings(QStringLiteral("Pictomill"), QStringLiteral("Pictomill"));
}

} // namespace

TMetadataChoice RememberedMetadataChoice() {
    // A value this version does not know (written by a later one, or by hand) keeps everything,
    // as before the setting existed.
    return FindMetadataChoice(Settings().value(QLatin1String(Key)).toString())
        .value_or(TMetadataChoice::Keep);
}

void RememberMetadataChoice(TMetadataChoice choice) {
    Settings().setValue(QLatin1String(Key), QLatin1String(MetadataChoiceName(choice)));
}

} // namespace pictomill
