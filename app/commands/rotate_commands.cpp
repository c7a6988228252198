// SPDX-License-Identifier: Apache-2.0
#include "app/commands/rotate_commands.h"

#include <QAction>

#include "app/window/named_action.h"
#include "app/window/picture_area.h"
#include "app/commands/document.h"
#include "raster/raster_error.h"

namespace pictomill {

// Both actions lead to Rotate() and differ only in the turn that their lambdas pass. The lambdas
// have this object as context, so Qt drops the connections when it is deleted.
TRotateCommands::TRotateCommands(TDocument& document)
    : QObject(&document.Window())
    , document_(document) {
    // Ctrl+R is "Resize image"; the brackets point the way the picture turns.
    right_ = MakeAction(&document.Window(), tr("Rotate right"), "RotateRightMenuItem",
                        {Qt::CTRL | Qt::Key_BracketRight});
    connect(right_, &QAction::triggered, this, [this] { Rotate(TQuarterTurn::Right); });
    left_ = MakeAction(&document.Window(), tr("Rotate left"), "RotateLeftMenuItem",
                       {Qt::CTRL | Qt::Key_BracketLeft});
    connect(left_, &QAction::triggered, this, [this] { Rotate(TQuarterTurn::Left); });
}

void TRotateCommands::Rotate(TQuarterTurn turn) {
    try {
        // False means that nothing was turned, so the preview needs no refresh and the method ends
        // silently. A RasterError is shown to the user and skips the refresh too.
        if (!document_.Viewers().TurnPictures(turn))
            return;
    } catch (const RasterError& error) {
        document_.ShowError(
            tr("The pictures could not be turned.\n%1").arg(QString::fromStdString(error.what())));
        return;
    }
    // The source has changed in place, so the preview square must take its part of the turned
    // picture before the preview is scheduled to be redrawn.
    document_.InnerShadowMouseDown();
    document_.EnableUpdatePreviewTimer();
}

} // namespace pictomill
