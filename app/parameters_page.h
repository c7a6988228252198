#pragma once
// TParametersPage: the side panel's second page. The chosen effect's title, the preview square,
// five labelled sliders (0..255) with their values in per cent, Draw and Back, and the options of
// the painting effects: "Start from blank canvas" and the brush sets.

#include <QWidget>
#include <array>

#include "effects/effect_catalogue.h"
#include "effects/effect_view.h"
#include "raster/bitmap.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;

namespace pictomill {

class TFloatSlider;
class TInnerShadow;

class TParametersPage : public QWidget {
    Q_OBJECT

public:
    TParametersPage(const TBitmap& previewBitmap, QWidget* parent = nullptr);

    // Title, labels and slider values of the effect with this title, and the options it shows;
    // a title that matches no effect changes nothing more than hiding the options.
    void LoadParamLabels(const QString& effectName);

    TSliderValues SliderValues() const;
    TFloatSlider* Parameters(int k) const { return sliders_[std::size_t(k)]; } // 0..4
    QLabel* ParamValue(int k) const { return values_[std::size_t(k)]; }
    QLabel* ParamLabel(int k) const { return labels_[std::size_t(k)]; }
    QLabel* EffectNameLabel() const { return title_; }
    TInnerShadow* InnerShadow() const { return innerShadow_; }
    QCheckBox* CheckBox1() const { return blankCanvas_; }
    QGroupBox* BrushesGroupBox() const { return brushes_; }
    QRadioButton* BrushButton(TBrushSet set) const { return brushButtons_[std::size_t(set)]; }
    TBrushSet CheckedBrushSet() const;
    QPushButton* DrawButton() const { return draw_; }
    QPushButton* BackButton() const { return back_; }
    QPushButton* LoadBrushesButton() const { return loadBrushes_; }
    // The scrolling content whose mouse events drag the preview region.
    QWidget* Content() const { return content_; }

    // "47%": value x 100 / 255, rounded to the nearest integer, halves to even.
    static QString PercentText(double value);

signals:
    // A slider was released or set by code: the preview should follow.
    void ParameterChanged();

private:
    QScrollArea* scrollBox_;
    QWidget* content_;
    QLabel* title_;
    TInnerShadow* innerShadow_;
    std::array<QLabel*, 5> labels_{};
    std::array<TFloatSlider*, 5> sliders_{};
    std::array<QLabel*, 5> values_{};
    QPushButton* draw_;
    QPushButton* back_;
    QCheckBox* blankCanvas_;
    QPushButton* loadBrushes_;
    QGroupBox* brushes_;
    std::array<QRadioButton*, 5> brushButtons_{};
};

} // namespace pictomill
