// SPDX-License-Identifier: Apache-2.0
#pragma once
// TParametersPage: the side panel's second page. The chosen effect's title, the preview square,
// five labelled sliders (0..255) with their values in per cent, Draw and Back, and the options of
// the painting effects: "Start from blank canvas" and the brush sets.
//
// The page also owns the region the preview square shows: dragging the square's picture moves
// the region's anchor the other way, kept on the result picture, whose size the window supplies.

#include <QPointF>
#include <QSize>
#include <QWidget>
#include <array>
#include <functional>

#include "effects/effect_catalogue.h"
#include "effects/host/effect_view.h"
#include "raster/bitmap.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QMouseEvent;
class QPushButton;
class QRadioButton;

namespace pictomill {

class TEdgeScrollArea;
class TFadingButton;
class TFloatSlider;
class TInnerShadow;

class TParametersPage : public QWidget {
    Q_OBJECT

public:
    // resultSize gives the size of the result picture, which bounds the preview region.
    TParametersPage(const TBitmap& previewBitmap, std::function<QSize()> resultSize,
                    QWidget* parent = nullptr);

    // Title, labels and slider values of the effect with this title, and the options it shows;
    // a title that matches no effect changes nothing more than hiding the options.
    void LoadParamLabels(const QString& effectName);

    TSliderValues SliderValues() const;
    // Moves the sliders to these values, as code sets them: the value labels follow and the
    // preview is asked for.
    void SetSliderValues(const TSliderValues& values);
    TFloatSlider* Parameters(int k) const { return sliders_[std::size_t(k)]; } // 0..4
    QLabel* ParamValue(int k) const { return values_[std::size_t(k)]; }
    QLabel* ParamLabel(int k) const { return labels_[std::size_t(k)]; }
    QLabel* EffectNameLabel() const { return title_; }
    TInnerShadow* InnerShadow() const { return innerShadow_; }
    QCheckBox* CheckBox1() const { return blankCanvas_; }
    QGroupBox* BrushesGroupBox() const { return brushes_; }
    QRadioButton* BrushButton(TBrushSet set) const { return brushButtons_[std::size_t(set)]; }
    TBrushSet CheckedBrushSet() const;
    // Checks the set's radio button. Unlike a click on "Custom brushes", this loads nothing.
    void SetCheckedBrushSet(TBrushSet set);
    QPushButton* DrawButton() const { return draw_; }
    QPushButton* BackButton() const { return back_; }
    QPushButton* LoadBrushesButton() const { return loadBrushes_; }
    // Parameter files: below the options the chosen effect shows.
    QPushButton* SaveParametersButton() const { return saveParameters_; }
    QPushButton* LoadParametersButton() const { return loadParameters_; }
    QPushButton* ResetParametersButton() const { return resetParameters_; }
    // The scrolling content whose mouse events drag the preview region.
    QWidget* Content() const { return content_; }
    TEdgeScrollArea* PresentedScrollBox2() const { return scrollBox_; }
    // Collapses the side panel; at the page's top left.
    TFadingButton* HideParamTab() const { return hideParamTab_; }

    // "47%": value x 100 / 255, rounded to the nearest integer, halves to even.
    static QString PercentText(double value);

    // The region of the source the preview square shows (top-left corner, source pixels).
    QPointF PreviewAnchor{180, 20};
    // Where the pointer last stood during a drag of the square's picture.
    QPointF PreviewOldPoint{180, 20};
    // A press inside the square started a drag.
    bool CanDrag = false;

    // Draw and Back stand in a bar under the scrolling content, not in it, while the page is too
    // short to show them without scrolling (a small window, or the content enlarged).
    bool ButtonsPinned() const { return !footer_->isHidden(); }

signals:
    // A slider was released or set by code: the preview should follow.
    void ParameterChanged();
    // The drag moved PreviewAnchor: the square should show the source there again.
    void PreviewAnchorMoved();
    // The drag ended: the preview should follow.
    void PreviewDragReleased();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Puts Draw and Back in the content or in the bar under it, as the page's height asks.
    void PlaceDrawButtons();
    // Tab goes down the page as the eye does, sliders, Draw and Back, then the options, wherever
    // Draw and Back stand.
    void ChainTabOrder();
    void PresentedScrollBox2MouseDown(QMouseEvent* event);
    void PresentedScrollBox2MouseMove(QMouseEvent* event);
    void PresentedScrollBox2MouseUp(QMouseEvent* event);
    bool InsideInnerShadow(QPointF at) const;
    // Puts the parameter-file buttons under the lowest option on show and ends the page there.
    void PlaceParameterFileButtons();

    std::function<QSize()> resultSize_;
    TEdgeScrollArea* scrollBox_;
    QWidget* content_;
    TFadingButton* hideParamTab_;
    QLabel* title_;
    TInnerShadow* innerShadow_;
    std::array<QLabel*, 5> labels_{};
    std::array<TFloatSlider*, 5> sliders_{};
    std::array<QLabel*, 5> values_{};
    QPushButton* draw_;
    QPushButton* back_;
    QWidget* footer_;
    QCheckBox* blankCanvas_;
    QPushButton* loadBrushes_;
    QGroupBox* brushes_;
    std::array<QRadioButton*, 5> brushButtons_{};
    QPushButton* saveParameters_;
    QPushButton* loadParameters_;
    QPushButton* resetParameters_;
};

} // namespace pictomill
