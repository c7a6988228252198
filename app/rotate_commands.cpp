/*
 * Adds the two quarter-turn actions to the main window. Both go through one method, which turns
 * the pictures and then has the form start its preview update.
 */
#include "rotate_commands.h"

#include <QAction>

#include "main_form.h"
#include "named_action.h"
#include "picture_area.h"
#include "raster/raster_error.h"

namespace pictomill {

TRotateCommands::TRotateCommands(TMainForm& form)
    : QObject(&form)
    , form_(form) {
    // Ctrl+R is "Resize image"; the brackets point the way the picture turns.
    right_ = MakeAction(&form, tr("Rotate right"), "RotateRightMenuItem",
                        {Qt::CTRL | Qt::Key_BracketRight});
    connect(right_, &QAction::triggered, this, [this] { Rotate(TQuarterTurn::Right); });
    left_ = MakeAction(&form, tr("Rotate left"), "RotateLeftMenuItem",
                       {Qt::CTRL | Qt::Key_BracketLeft});
    connect(left_, &QAction::triggered, this, [this] { Rotate(TQuarterTurn::Left); });
}

void TRotateCommands::Rotate(TQuarterTurn turn) {
    try {
        form_.SourceImageContainer()->TurnPictures(turn);
    } catch (const RasterError& error) {
        form_.ReportError(
            tr("The pictures could not be turned.\n%1").arg(QString::fromStdString(error.what())));
        // After a failed turn the preview steps below are skipped. An exception not derived from
        // RasterError is not caught here and passes on to the caller.
        return;
    }
    form_.InnerShadowMouseDown();
    form_.EnableUpdatePreviewTimer();
}

} // namespace pictomill
