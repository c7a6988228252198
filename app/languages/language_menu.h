// SPDX-License-Identifier: Apache-2.0
#pragma once
// TLanguageMenu: "Change language…", the 25 languages by their own names, the one in use
// checked. Choosing one switches the program to it at once.

#include <QMenu>

namespace pictomill {

class TInterfaceLanguage;

class TLanguageMenu : public QMenu {
    Q_OBJECT

public:
    TLanguageMenu(TInterfaceLanguage& language, QWidget* parent = nullptr);
};

} // namespace pictomill
