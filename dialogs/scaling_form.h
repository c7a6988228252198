// SPDX-License-Identifier: Apache-2.0
#pragma once
// TScalingForm: the application scale dialog. A slider from 33 % to 300 % sets the factor the
// main window's whole content is drawn at; the factor is the slider's value / 10 divided by the
// display's scale, so that 100 % on a display scaled to 150 % shows the content at its size in
// device pixels. "OK" and Enter keep the new factor, "Cancel" and Escape bring back the one the
// content had when the dialog opened.
//
// A small dark panel with rounded corners and a drop shadow, on a window of its own that has no
// frame and a transparent background (where no compositor makes it so, the screen behind it is
// painted under the panel). The dialog is made once, at start-up, and shown modally
// as often as the user asks. The chosen factor lasts until the program ends.
//
// Only the three controls take the keyboard focus, and only from each other: Tab (on its
// release) moves it slider -> "Cancel" -> "OK" -> slider, Shift+Tab the other way round.

#include <functional>

#include "widgets/frameless_dialog.h"
#include "widgets/screen_backdrop.h"

class QLabel;
class QPushButton;

namespace pictomill {

class TFloatSlider;
class TScaleTarget;

class TScalingForm : public TFramelessDialog {
    Q_OBJECT

public:
    TScalingForm(TScaleTarget& target, QWidget* mainWindow);

    // Shows the dialog modally; the main window's "Change application scale..." command
    // (FormScaleClick) calls this.
    int ShowModal() { return exec(); }

    QLabel* Label1() const { return label1_; }
    TFloatSlider* TrackBar2() const { return trackBar2_; }
    QPushButton* CancelButton() const { return cancelButton_; }
    QPushButton* OKButton() const { return okButton_; }
    QWidget* Rectangle1() const { return rectangle1_; }

    // The display's scale: 1 at its nominal density, 1.5 when scaled to 150 %. Asked anew each
    // time it is needed; by default it is the device pixel ratio of the main window's screen.
    // Tests replace it.
    std::function<double()> GetScreenScale;

    // The content's factor when the dialog opened, restored on cancel.
    float CurrentScale = 1;

    // Handlers, named after the control and event they answer.
    void FormActivate();
    void TrackBar2Tracking(double value);
    void TrackBar2Change(double value);
    void OKButtonClick();
    void CancelButtonMouseDown();
    void FormKeyUp(QKeyEvent* event);

    // Closing the window without a choice (the window manager's close) is a cancel.
    void reject() override;

protected:
    // Enter keeps the new factor, Escape brings back the old one.
    void Confirm() override { OKButtonClick(); }
    void Cancel() override { CancelButtonMouseDown(); }
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // Tab only moves the focus when its key is released, within the three controls.
    bool focusNextPrevChild(bool next) override;

private:
    TScaleTarget& target_;
    QWidget* rectangle1_;
    QLabel* label1_;
    TFloatSlider* trackBar2_;
    QPushButton* cancelButton_;
    QPushButton* okButton_;
    TScreenBackdrop backdrop_;
};

} // namespace pictomill
