// SPDX-License-Identifier: Apache-2.0
#pragma once
// TResizeForm: the resize dialog. The user gives both pictures a new width and height in pixels
// or as percentages of the source picture's size, with the proportions locked or free, and
// "Resize" scales the result picture and the source picture to exactly that size.
//
// The dialog polls rather than reacting to each keystroke: every 100 ms Timer1Timer looks at
// what changed since the last tick, makes the other side follow when the proportions are locked,
// and sets both percentages from the sizes. A size that keeps changing between ticks (an arrow
// held down) steps faster and faster; one tick without a change while no arrow is held, or
// letting go of the mouse, brings the step back to 1.
//
// Percentages are set from code with their change handlers silenced: only the user's own edits
// of a percentage recompute the sizes.

#include <functional>

#include "widgets/frameless_dialog.h"

class QAbstractAnimation;
class QAbstractButton;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;

namespace pictomill {

class TResizeTarget;
class TStepRamp;

class TResizeForm : public TFramelessDialog {
    Q_OBJECT

public:
    // Fills in the result picture's size and 100 % in both percentages; the proportions start
    // locked.
    TResizeForm(TResizeTarget& target, QWidget* mainWindow);
    ~TResizeForm() override;

    // What the main window's "Resize image" command does: creates the dialog over mainWindow,
    // runs it modally and frees it when it closes, also when an exception passes.
    static void Execute(TResizeTarget& target, QWidget* mainWindow);

    QSpinBox* WidthTrackbar() const { return widthTrackbar_; }
    QSpinBox* HeightTrackbar() const { return heightTrackbar_; }
    QSpinBox* NumberBox1() const { return numberBox1_; }
    QSpinBox* NumberBox2() const { return numberBox2_; }
    QAbstractButton* Rectangle1() const { return rectangle1_; }
    QLabel* Path1() const { return path1_; }
    QLabel* Path2() const { return path2_; }
    QPushButton* ResizeButton() const { return resizeButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }
    QTimer& Timer1() { return *timer1_; }
    // The step ramps of the width and height boxes: a one-second pause, then the step growing
    // from where it was to 100 over ten seconds, again and again while it runs.
    QAbstractAnimation* FloatAnimation1() const;
    QAbstractAnimation* FloatAnimation2() const;

    // The proportions are locked while the closed padlock (Path1) shows.
    bool AspectLocked() const { return locked_; }

    // Width divided by height of the source picture, taken when the dialog is activated.
    double ratio = 1;
    // The sizes seen at the previous tick; 0 until the first.
    float oldw = 0;
    float oldh = 0;

    // Handlers, named after the control and event they answer.
    void FormActivate();
    void Timer1Timer();
    void NumberBox1Change();
    void NumberBox2Change();
    void Rectangle1Click();
    void WidthTrackbarMouseUp();
    void HeightTrackbarMouseUp();
    void ResizeButtonClick();
    void CancelButtonClick();

    // How a picture that cannot be resized (no memory for it) is reported; tests replace it.
    std::function<void(const QString& message)> ReportError;

protected:
    // Enter resizes, Escape cancels.
    void Confirm() override { ResizeButtonClick(); }
    void Cancel() override { CancelButtonClick(); }
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Sets a box from code, rounding halves to even and keeping the box's range, without
    // raising its change handler.
    static void SetBoxValue(QSpinBox* box, double value);
    int SourceWidth() const;
    int SourceHeight() const;

    TResizeTarget& target_;
    QSpinBox* widthTrackbar_;
    QSpinBox* heightTrackbar_;
    QSpinBox* numberBox1_;
    QSpinBox* numberBox2_;
    QAbstractButton* rectangle1_;
    QLabel* path1_;
    QLabel* path2_;
    QPushButton* resizeButton_;
    QPushButton* cancelButton_;
    QTimer* timer1_;
    TStepRamp* floatAnimation1_;
    TStepRamp* floatAnimation2_;
    bool locked_ = true;
    // The mouse holds an arrow of the box down. The box repeats its step more slowly than the
    // timer ticks (about every 150 ms), so a tick may see no change while the arrow is held: that
    // tick must not end the speed-up.
    bool widthHeld_ = false;
    bool heightHeld_ = false;
};

} // namespace pictomill
