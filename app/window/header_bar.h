// SPDX-License-Identifier: Apache-2.0
#pragma once
// THeaderBar: the toolbar under the menu bar, with a drop shadow over what lies below. Black
// rounded buttons that turn white under the pointer (open, zoom, before/after, crop, undo and redo
// from the left; help, coffee and save at the right end, placed by the window as it resizes), the
// zoom percentage PCLabel, and the zoom slider TrackBar1, which appears under the zoom button when
// the pointer enters it and hides again when the pointer enters the bar's background (or the
// menu bar, or the picture area, or the zoom changes).
//
// The help button's icon is yellow, and blue while the button is white; entering and leaving it
// touches nothing else.

#include <QWidget>

#include "app/window/zoom_control.h"

class QLabel;

namespace pictomill {

class TFloatSlider;
class THeaderButton;
class TShadowStrip;

class THeaderBar : public QWidget, public TZoomControl {
    Q_OBJECT

public:
    explicit THeaderBar(QWidget* parent = nullptr);

    THeaderButton* OpenButton() const { return open_; }
    THeaderButton* ZoomButton2() const { return zoom_; }
    THeaderButton* BeforeAfterButton() const { return beforeAfter_; }
    THeaderButton* CropButton() const { return crop_; }
    THeaderButton* UndoButton() const { return undo_; }
    THeaderButton* RedoButton() const { return redo_; }
    THeaderButton* HelpButton() const { return help_; }
    THeaderButton* CoffeeButton() const { return coffee_; }
    THeaderButton* ShareButton() const { return share_; }
    TFloatSlider* TrackBar1() const { return trackBar_; }
    QLabel* PCLabel() const { return pcLabel_; }

    // TZoomControl
    double ZoomValue() const override;
    void SetZoomValue(double value) override;
    // Shows floor(value x 100) per cent, value as the slider reads it (single precision).
    void UpdatePCLabel(double value) override;
    // Hides the zoom slider and returns the zoom button to black: the pointer entered the bar's
    // background, the menu bar or the picture area, or the zoom changed.
    void HeaderToolBarMouseEnter() override;
    // The crop button stays highlighted while the crop tool is on.
    void SetCropping(bool cropping) override;

    void ZoomButton2MouseEnter();

signals:
    // A button was entered or left (not the zoom or help button): the window refreshes the undo
    // and redo glows, and leaving ends a before/after comparison.
    void ButtonEntered();
    void ButtonLeft();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    // Moves over the bar's own background (its buttons keep theirs).
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    THeaderButton* AddButton(const QString& name, const QString& hint, int x, int width);
    void ButtonMouseEnter(THeaderButton* button);
    void ButtonMouseLeave(THeaderButton* button);
    // The shadow strip follows the bar, just below it, over the pictures.
    void PlaceShadow();

    TShadowStrip* shadow_ = nullptr;
    THeaderButton* open_;
    THeaderButton* zoom_;
    THeaderButton* beforeAfter_;
    THeaderButton* crop_;
    THeaderButton* undo_;
    THeaderButton* redo_;
    THeaderButton* help_;
    THeaderButton* coffee_;
    THeaderButton* share_;
    TFloatSlider* trackBar_;
    QLabel* pcLabel_;
    bool cropping_ = false;
};

} // namespace pictomill
