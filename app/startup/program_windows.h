// SPDX-License-Identifier: Apache-2.0
#pragma once
// The program's windows behind the splash, built in the order the program starts them: the
// texture and brush repository the effect host needs from the start, the main window (hidden
// until the splash hands over), its auxiliary windows with the application scale dialog, and
// the translation table's holder, all in the language the user chose. The splash's hand-over is
// connected to them.

#include "app/startup/auxiliary_windows.h"
#include "dialogs/languages_form.h"
#include "dialogs/splash_form.h"
#include "effects/media/repository.h"
#include "app/startup/hand_over.h"
#include "app/languages/interface_language.h"
#include "app/languages/language_menu.h"
#include "app/window/main_form.h"

namespace pictomill {

class TProgramWindows {
public:
    explicit TProgramWindows(TSplashForm& splash)
        : mainForm_(repository_)
        , auxiliaryWindows_(mainForm_) {
        ConnectHandOver(splash, mainForm_, &languagesForm_);
        mainForm_.SettingsMenu()->addMenu(new TLanguageMenu(language_, &mainForm_));
    }

    TMainForm& MainForm() { return mainForm_; }

private:
    // First, so that every window is built in the chosen language.
    TInterfaceLanguage language_;
    TRepository repository_;
    TMainForm mainForm_;
    const TAuxiliaryWindows auxiliaryWindows_;
    TLanguagesForm languagesForm_;
};

} // namespace pictomill
