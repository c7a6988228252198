// SPDX-License-Identifier: Apache-2.0
#include "app/window/quit_question.h"

#include <QMessageBox>

#include "app/startup/desktop_identity.h"
#include "dialogs/about_form.h"
#include "app/languages/interface_language.h"
#include "app/startup/program_settings.h"

namespace pictomill {

// Blocks until the user answers, because exec() runs its own event loop; repaints and timers of
// the window carry on meanwhile.
TMainForm::TQuitAnswer AskSaveDrawing(QWidget& parent) {
    QMessageBox box(QMessageBox::Warning, QObject::tr("Pictomill"),
                    QObject::tr("The drawing has not been saved. Save it before quitting?"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, &parent);
    box.setObjectName("QuitQuestion");
    box.setDefaultButton(QMessageBox::Save);
    // Escape and the box's close button make exec() return Cancel as well.
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return TMainForm::TQuitAnswer::Save;
    case QMessageBox::Discard:
        return TMainForm::TQuitAnswer::Discard;
    default:
        // Whatever is not an explicit Save or Discard counts as Cancel, so an unclear answer never
        // drops the drawing.
        return TMainForm::TQuitAnswer::Cancel;
    }
}

void ShowAboutForm(QWidget& parent) {
    TAboutForm about(QLatin1String(ProgramVersion()), TProgramSettings::Load().ProductWebAddress,
                     TranslatorCredits(), &parent);
    // The form lives on the stack, so the call has to stay modal: it returns, and the form is
    // destroyed, only after the user closes it.
    about.exec();
}

} // namespace pictomill
