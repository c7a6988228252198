// SPDX-License-Identifier: Apache-2.0
#pragma once
// What follows the splash window's hand-over: the main window, built hidden behind the splash,
// comes onto the screen maximised with its content, and the translation table is loaded. The
// program's start-up connects this to the splash's HandedOver signal.

namespace pictomill {

class TLanguagesForm;
class TMainForm;
class TSplashForm;

// Brings the hidden main window onto the screen: maximised, over a centred normal size 100
// smaller than the desktop each way (which it takes again when the user leaves the maximised
// state), with its content visible and laid out.
void ShowAfterSplash(TMainForm& form);

// Has the splash's hand-over show `form`, then (when given) load the translation table of
// `languages`.
void ConnectHandOver(TSplashForm& splash, TMainForm& form, TLanguagesForm* languages = nullptr);

} // namespace pictomill
