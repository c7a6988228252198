/*
 * Builds the four zoom commands with their shortcuts and carries them out on the main window's
 * widgets. The constructor passes each one through AddAction, which creates the action, connects
 * it to a handler and adds it to actions_. Fitting and actual size go straight to the picture
 * container, while the two steps move the header's zoom slider. No zoom level is kept here: each
 * step starts from the slider's present value.
 */
#include "zoom_commands.h"

#include <QAction>

#include "header_bar.h"
#include "main_form.h"
#include "named_action.h"
#include "picture_area.h"

namespace pictomill {

// The form is the QObject parent and deletes this object with itself, which keeps the form_
// reference valid for the handlers.
TZoomCommands::TZoomCommands(TMainForm& form)
    : QObject(&form)
    , form_(form) {
    AddAction(tr("Fit to window"), "FitToWindowMenuItem", {Qt::CTRL | Qt::Key_0},
              &TZoomCommands::FitToWindow);
    AddAction(tr("Actual size (100%)"), "ActualSizeMenuItem", {Qt::CTRL | Qt::Key_1},
              &TZoomCommands::ActualSize);
    // Ctrl+= as well: on most keyboards "+" is the shifted "=".
    AddAction(tr("Zoom in"), "ZoomInMenuItem",
              {QKeySequence(QKeySequence::ZoomIn), Qt::CTRL | Qt::Key_Equal},
              &TZoomCommands::ZoomIn);
    AddAction(tr("Zoom out"), "ZoomOutMenuItem", {QKeySequence(QKeySequence::ZoomOut)},
              &TZoomCommands::ZoomOut);
}

QAction* TZoomCommands::AddAction(const QString& text, const char* name, QList<QKeySequence> keys,
                                  void (TZoomCommands::*handler)()) {
    QAction* action = MakeAction(&form_, text, name, keys);
    connect(action, &QAction::triggered, this, handler);
    actions_ << action;
    return action;
}

void TZoomCommands::FitToWindow() {
    form_.SourceImageContainer()->FitToView();
}

void TZoomCommands::ActualSize() {
    form_.SourceImageContainer()->ZoomButton2Click();
}

void TZoomCommands::ZoomIn() {
    THeaderBar* header = form_.HeaderToolBar();
    // Steps multiply instead of adding, so they feel alike at every zoom, and one step out undoes
    // one step in, apart from the slider's rounding and limits.
    header->SetZoomValue(header->ZoomValue() * StepFactor);
}

void TZoomCommands::ZoomOut() {
    THeaderBar* header = form_.HeaderToolBar();
    header->SetZoomValue(header->ZoomValue() / StepFactor);
}

} // namespace pictomill
