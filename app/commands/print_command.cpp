// SPDX-License-Identifier: Apache-2.0
#include "app/commands/print_command.h"

#include <QAction>
#include <QPrinter>

#include "app/window/named_action.h"
#include "dialogs/print_preview_form.h"
#include "app/commands/document.h"

namespace pictomill {

// One printer is made here and kept as long as the command, which is how its settings last from
// one print to the next.
TPrintCommand::TPrintCommand(TDocument& document)
    : QObject(&document.Window())
    , document_(document)
    , printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    print_ = MakeAction(&document.Window(), tr("Print..."), "PrintMenuItem", {QKeySequence::Print});
    connect(print_, &QAction::triggered, this, &TPrintCommand::Print);
}

// Defined here because the header only declares QPrinter, and unique_ptr needs the complete type
// to delete it.
TPrintCommand::~TPrintCommand() = default;

void TPrintCommand::Print() {
    const TBitmap& picture = document_.ResultPicture();
    // The orientation below is set afresh on each call: 1200 by 800 gives landscape, while a
    // square picture gives portrait because the comparison is strict.
    if (picture.IsEmpty())
        return;
    // The page turned the way the picture is; the preview lets the user turn it back.
    printer_->setPageOrientation(picture.Width() > picture.Height() ? QPageLayout::Landscape
                                                                    : QPageLayout::Portrait);
    TPrintPreviewForm preview(*printer_, picture, Placement, &document_.Window());
    preview.exec();
    // exec() returns once the preview is closed, and its placement is kept whichever way that
    // happened.
    Placement = preview.Placement();
}

} // namespace pictomill
