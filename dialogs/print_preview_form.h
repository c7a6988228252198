// SPDX-License-Identifier: Apache-2.0
#pragma once
// TPrintPreviewForm: the print preview. It shows the pages as they will print, lets the user
// choose the placement (fitted to the page, or at the picture's 300 dpi size) and the
// orientation, and prints through the system's print dialog, which also prints to a PDF file
// where no printer is installed.

#include "dialogs/picture_printing.h"
#include "widgets/frameless_dialog.h"

class QComboBox;
class QPrintPreviewWidget;
class QPrinter;

namespace pictomill {

class TPrintPreviewForm : public TFramelessDialog {
    Q_OBJECT

public:
    TPrintPreviewForm(QPrinter& printer, const TBitmap& picture, TPrintPlacement placement,
                      QWidget* parent = nullptr);

    TPrintPlacement Placement() const { return placement_; }
    void SetPlacement(TPrintPlacement placement);
    QPrintPreviewWidget* Preview() const { return preview_; }

    // Asks the system's print dialog where to print; when confirmed, prints and closes.
    void PrintButtonClick();

private:
    QPrinter& printer_;
    const TBitmap& picture_;
    TPrintPlacement placement_;
    QPrintPreviewWidget* preview_;
    QComboBox* placementBox_;
};

} // namespace pictomill
