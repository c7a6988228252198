// SPDX-License-Identifier: Apache-2.0
#include "widgets/frameless_dialog.h"

#include <QKeyEvent>
#include <QWindow>

namespace pictomill {

// Enter and Escape end in the virtual Confirm and Cancel, so a derived dialog changes what they do
// without handling keys itself.
TFramelessDialog::TFramelessDialog(QWidget* parent, Qt::WindowFlags flags, TEnterKey enterKey)
    : QDialog(parent, flags)
    , enterKey_(enterKey) {}

void TFramelessDialog::CentreOverParent() {
    const QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
    if (!main)
        return;
    // Uses the dialog's present size, so a later resize leaves it off centre. A parent 1000 wide
    // at x = 100 puts a dialog 400 wide at 400.
    const QRect m = main->frameGeometry();
    move(m.x() + m.width() / 2 - width() / 2, m.y() + m.height() / 2 - height() / 2);
}

void TFramelessDialog::MoveWithPointer() {
    // There is no window handle until the native window exists.
    if (windowHandle())
        windowHandle()->startSystemMove();
}

void TFramelessDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (enterKey_ == TEnterKey::Confirms)
            Confirm();
        else
            QDialog::keyPressEvent(event);
        break;
    case Qt::Key_Escape:
        Cancel();
        break;
    default:
        QDialog::keyPressEvent(event);
    }
}

} // namespace pictomill
