// SPDX-License-Identifier: Apache-2.0
#pragma once
// TFramelessDialog: the base of the program's own dialogs. A window drawn without the window
// manager's frame has to do for itself what the frame would: it centres itself over its parent
// window, Enter confirms and Escape cancels it, and a drag on its backdrop moves it. A dialog that
// keeps a frame passes its own window flags and uses the same key handling and centring.
//
// Enter calls Confirm and Escape calls Cancel, which accept and reject unless a dialog gives them
// a meaning of its own (its confirm button's handler, say). A dialog whose buttons take Enter
// themselves (the focused button is pressed, as in an ordinary dialog) asks for
// TEnterKey::PressesButton.
//
// User-interface thread only.

#include <QDialog>

namespace pictomill {

class TFramelessDialog : public QDialog {
    Q_OBJECT

public:
    enum class TEnterKey { Confirms, PressesButton };

    explicit TFramelessDialog(QWidget* parent,
                              Qt::WindowFlags flags = Qt::Dialog | Qt::FramelessWindowHint,
                              TEnterKey enterKey = TEnterKey::Confirms);

    // Places the dialog's centre over the centre of its parent's window, frame included. Without
    // a parent it stays where it is.
    void CentreOverParent();

protected:
    virtual void Confirm() { accept(); }
    virtual void Cancel() { reject(); }
    // Lets the window manager move the window with the pointer, from a press on the backdrop
    // until the button is let go.
    void MoveWithPointer();

    void keyPressEvent(QKeyEvent* event) override;

private:
    TEnterKey enterKey_;
};

} // namespace pictomill
