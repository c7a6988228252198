// SPDX-License-Identifier: Apache-2.0
#include "app/commands/zoom_commands.h"

#include <QAction>

#include "app/window/named_action.h"
#include "app/window/picture_area.h"
#include "app/window/zoom_control.h"
#include "app/commands/document.h"

namespace pictomill {

// The order of these calls is the order in which Actions() lists the actions.
TZoomCommands::TZoomCommands(TDocument& document)
    : QObject(&document.Window())
    , document_(document) {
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

// Makes one action, ties it to a member function of this object and appends it to actions_. The
// window owns the action; the list only refers to it.
QAction* TZoomCommands::AddAction(const QString& text, const char* name, QList<QKeySequence> keys,
                                  void (TZoomCommands::*handler)()) {
    QAction* action = MakeAction(&document_.Window(), text, name, keys);
    connect(action, &QAction::triggered, this, handler);
    actions_ << action;
    return action;
}

void TZoomCommands::FitToWindow() {
    document_.Viewers().FitToView();
}

void TZoomCommands::ActualSize() {
    document_.Viewers().ZoomButton2Click();
}

// Multiplies the slider's present value and sets the product, leaving the viewers to follow the
// slider. From 1.25 a step gives 1.5625, which the slider rounds to 1.56.
void TZoomCommands::ZoomIn() {
    TZoomControl& zoom = document_.Zoom();
    zoom.SetZoomValue(zoom.ZoomValue() * StepFactor);
}

// The inverse step. From 1.56 it gives 1.248, which rounds to 1.25 again, so a step in and a step
// out meet despite the rounding.
void TZoomCommands::ZoomOut() {
    TZoomControl& zoom = document_.Zoom();
    zoom.SetZoomValue(zoom.ZoomValue() / StepFactor);
}

} // namespace pictomill
