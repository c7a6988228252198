// SPDX-License-Identifier: Apache-2.0
#include "app/startup/program_settings.h"

#include <QSettings>

namespace pictomill {

TProgramSettings TProgramSettings::Load() {
    const QSettings stored(QStringLiteral("Pictomill"), QStringLiteral("Pictomill"));
    // The fallback serves only a missing key; one stored with an empty value yields an empty
    // string.
    auto value = [&stored](const char* key, const char* fallback) {
        return stored.value(QLatin1String(key), QLatin1String(fallback)).toString();
    };
    // Filled by position: all four fields are QString, so a swapped pair would still compile.
    return {value("Contact/SupportAddress", "support@pictomill.example"),
            value("Contact/Signature", "The Pictomill team"),
            value("Web/ProductAddress", "https://pictomill.example/"),
            value("Web/DonationPage", "https://pictomill.example/donate")};
}

} // namespace pictomill
