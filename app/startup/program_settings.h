// SPDX-License-Identifier: Apache-2.0
#pragma once
// The program's settings that no window control holds: who answers questions and where the
// product and its donation page live. Each has a default under the reserved example domain and
// may be changed in the user's configuration (Qt's settings, organisation and application
// "Pictomill", keys as below), so a distributor can point them at real addresses without a new
// build. Read once, where a window needs them; nothing here is ever written.

#include <QString>

namespace pictomill {

struct TProgramSettings {
    QString SupportAddress;      // "Contact/SupportAddress": where the help message sends questions
    QString Signature;           // "Contact/Signature": the help message's last line
    QString ProductWebAddress;   // "Web/ProductAddress": the product's home page
    QString DonationPageAddress; // "Web/DonationPage": opened by the donation window's "Donate"

    // The defaults, overridden by whatever the user's settings hold.
    static TProgramSettings Load();
};

} // namespace pictomill
