// SPDX-License-Identifier: Apache-2.0
#pragma once
// tUrlOpen: hands a web address to the desktop, which opens it in the user's default browser.

#include <QString>

namespace pictomill {

class tUrlOpen {
public:
    // Whether the desktop managed to open the address is not looked at: the program has nothing
    // to do about a page that will not open, and says nothing.
    static void Open(const QString& URL);
};

} // namespace pictomill
