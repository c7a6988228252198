// SPDX-License-Identifier: Apache-2.0
#pragma once
// The two windows the main window opens about the program itself: the question before quitting
// with a drawing that was not saved, and "About Pictomill".

#include "app/window/main_form.h"

namespace pictomill {

// "Save", "Discard" or "Cancel", asked once over the window.
TMainForm::TQuitAnswer AskSaveDrawing(QWidget& parent);

// The about box with the version, the licence, the project's address (a setting) and the
// translators' credits, over the window until closed.
void ShowAboutForm(QWidget& parent);

} // namespace pictomill
