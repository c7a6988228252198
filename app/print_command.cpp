/*
 * Adds the print action to the main window and, when it is triggered, runs a modal preview of the
 * result picture; the printer and the picture's placement are kept from one preview to the next.
 */
#include "print_command.h"

#include <QAction>
#include <QPrinter>

#include "main_form.h"
#include "named_action.h"
#include "print_preview_form.h"

namespace pictomill {

TPrintCommand::TPrintCommand(TMainForm& form)
    : QObject(&form)
    , form_(form)
    , printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    print_ = MakeAction(&form, tr("Print..."), "PrintMenuItem", {QKeySequence::Print});
    connect(print_, &QAction::triggered, this, &TPrintCommand::Print);
}

TPrintCommand::~TPrintCommand() = default;

void TPrintCommand::Print() {
    const TBitmap& picture = form_.ResultPicture();
    if (picture.IsEmpty())
        return;
    // The page turned the way the picture is; the preview lets the user turn it back.
    printer_->setPageOrientation(picture.Width() > picture.Height() ? QPageLayout::Landscape
                                                                    : QPageLayout::Portrait);
    TPrintPreviewForm preview(*printer_, picture, Placement, &form_);
    preview.exec();
    // Taken back however the preview was closed, so the next one starts from this placement.
    Placement = preview.Placement();
}

} // namespace pictomill
