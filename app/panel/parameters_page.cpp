// SPDX-License-Identifier: Apache-2.0
#include "app/panel/parameters_page.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "app/panel/side_panel.h"
#include "app/window/icons.h"
#include "effects/host/preview_square.h"
#include "raster/numeric.h"
#include "widgets/edge_scroll_area.h"
#include "widgets/fading_button.h"
#include "widgets/float_slider.h"
#include "widgets/inner_shadow.h"

namespace pictomill {

namespace {

// The sliders before any effect is chosen.
constexpr std::array<double, 5> DesignTimeValues = {22, 105, 155, 12, 220};

// Draw and Back in the scrolling content, and the bar that holds them side by side when the page
// is too short to show them both.
constexpr QRect DrawRect(80, 592, 140, 57);
constexpr QRect BackRect(80, 660, 140, 57);
constexpr int FooterHeight = 56;
constexpr int FooterGap = 8;

// Fusion draws an unchecked indicator in the panel's own dark colours, where it all but vanishes:
// these give it a light ring and an accent mark. The labels keep the panel's text colour.
void UseIndicatorColours(QAbstractButton* button) {
    QPalette palette = button->palette();
    palette.setColor(QPalette::Base, QColor(0x1C, 0x1C, 0x1C));       // the indicator's fill
    palette.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));     // its ring, drawn darker
    palette.setColor(QPalette::Text, QColor(0x5C, 0xAE, 0xFF));       // the mark, drawn darker
    palette.setColor(QPalette::WindowText, QColor(0xE8, 0xE8, 0xE8)); // the label
    button->setPalette(palette);
}

QPushButton* MakeButton(const QString& text, QWidget* parent, QRect geometry) {
    auto* button = new QPushButton(text, parent);
    button->setGeometry(geometry);
    button->setCursor(Qt::PointingHandCursor);
    // Enter and Return press a focused button, as Space does (a button outside a dialog
    // answers Space only).
    button->setAutoDefault(true);
    return button;
}

} // namespace

TParametersPage::TParametersPage(const TBitmap& previewBitmap, std::function<QSize()> resultSize,
                                 QWidget* parent)
    : QWidget(parent)
    , resultSize_(std::move(resultSize)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scrollBox_ = new TEdgeScrollArea(this);
    scrollBox_->setObjectName("PresentedScrollBox2");
    content_ = new QWidget;
    content_->setFixedSize(PanelWidth, 920);
    content_->setMouseTracking(true);
    // The preview square takes no mouse input: the content around it runs the region drag.
    content_->installEventFilter(this);
    scrollBox_->setWidget(content_);
    layout->addWidget(scrollBox_);

    title_ = new QLabel(content_);
    title_->setObjectName("EffectNameLabel");
    title_->setGeometry(0, 10, PanelWidth, 24);
    title_->setAlignment(Qt::AlignCenter);
    // After the title, which spans the page: the button lies over it.
    hideParamTab_ = new TFadingButton(Icons::PanelAway(), HidePanelOpacity, content_);
    hideParamTab_->setObjectName("HideParamTab");
    hideParamTab_->setFixedSize(HidePanelSide, HidePanelSide);
    hideParamTab_->move(6, 5);
    hideParamTab_->setToolTip(tr("Hide the panel"));

    innerShadow_ = new TInnerShadow(previewBitmap, PreviewSide, content_);
    innerShadow_->setObjectName("InnerShadow");
    innerShadow_->move(5, 40);

    for (int k = 0; k < 5; ++k) {
        const int y = 330 + 50 * k;
        labels_[std::size_t(k)] = new QLabel(content_);
        labels_[std::size_t(k)]->setGeometry(22, y, 250, 18);
        labels_[std::size_t(k)]->setObjectName(QStringLiteral("ParamLabel%1").arg(k + 1));
        // Only the last slider snaps to whole numbers.
        auto* slider = new TFloatSlider(0, 255, k == 4 ? 1 : 0, content_);
        slider->setObjectName(QStringLiteral("Parameters%1").arg(k + 1));
        slider->setGeometry(15, y + 20, 220, 21);
        slider->SetValue(DesignTimeValues[std::size_t(k)]);
        // A key moves the value label by one per cent; on the last slider too, whose whole
        // numbers lie within half a per cent of each mark.
        slider->SetKeySteps(255.0 / 100, 255.0 / 10);
        sliders_[std::size_t(k)] = slider;
        auto* value = new QLabel(content_);
        value->setObjectName(QStringLiteral("P%1Value").arg(k + 1));
        value->setGeometry(240, y + 20, 40, 21);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        values_[std::size_t(k)] = value;
        connect(slider, &TFloatSlider::Tracking, value,
                [value](double v) { value->setText(PercentText(v)); });
        connect(slider, &TFloatSlider::Changed, this, [this, value](double v) {
            value->setText(PercentText(v));
            emit ParameterChanged();
        });
    }

    draw_ = MakeButton(tr("Draw"), content_, DrawRect);
    draw_->setObjectName("DrawButton");
    back_ = MakeButton(tr("Back"), content_, BackRect);
    back_->setObjectName("Back_Button");
    footer_ = new QWidget(this);
    footer_->setObjectName("DrawButtonsBar");
    footer_->setFixedHeight(FooterHeight);
    footer_->hide();
    layout->addWidget(footer_);
    blankCanvas_ = new QCheckBox(tr("Start from blank canvas"), content_);
    blankCanvas_->setObjectName("CheckBox1");
    blankCanvas_->setGeometry(72, 733, 200, 22);
    blankCanvas_->setChecked(true);
    UseIndicatorColours(blankCanvas_);
    loadBrushes_ = MakeButton(tr("Load Custom Brushes"), content_, QRect(80, 727, 140, 30));
    loadBrushes_->setObjectName("LoadBrushesButton");
    loadBrushes_->hide();

    brushes_ = new QGroupBox(tr("Type of brushes"), content_);
    brushes_->setObjectName("BrushesGroupBox");
    brushes_->setGeometry(80, 765, 160, 150);
    auto* brushLayout = new QVBoxLayout(brushes_);
    const std::array<std::pair<const char*, const char*>, 5> sets = {
        {{"Oilpaint", "Oil painting"},
         {"Watercolor", "Watercolor"},
         {"Crosshatch", "Crosshatching"},
         {"Oilpastel", "Oil pastel"},
         {"Custom", "Custom brushes"}}};
    for (std::size_t k = 0; k < sets.size(); ++k) {
        auto* radio = new QRadioButton(tr(sets[k].second), brushes_);
        radio->setObjectName(QLatin1String(sets[k].first));
        UseIndicatorColours(radio);
        brushLayout->addWidget(radio);
        brushButtons_[k] = radio;
    }
    brushButtons_[0]->setChecked(true);

    saveParameters_ = MakeButton(tr("Save parameters"), content_, QRect(80, 0, 140, 30));
    saveParameters_->setObjectName("SaveParametersButton");
    loadParameters_ = MakeButton(tr("Load parameters"), content_, QRect(80, 0, 140, 30));
    loadParameters_->setObjectName("LoadParametersButton");
    resetParameters_ = MakeButton(tr("Reset parameters"), content_, QRect(80, 0, 140, 30));
    resetParameters_->setObjectName("ResetParametersButton");

    LoadParamLabels(QString()); // nothing chosen yet: the options stay hidden
    ChainTabOrder();
}

void TParametersPage::ChainTabOrder() {
    std::vector<QWidget*> order(sliders_.begin(), sliders_.end());
    order.insert(order.end(), {draw_, back_, blankCanvas_});
    order.insert(order.end(), brushButtons_.begin(), brushButtons_.end());
    order.insert(order.end(), {loadBrushes_, saveParameters_, loadParameters_, resetParameters_});
    for (std::size_t k = 1; k < order.size(); ++k)
        setTabOrder(order[k - 1], order[k]);
}

QString TParametersPage::PercentText(double value) {
    return QString::number(RoundHalfEven(value * 100 / 255)) + QLatin1Char('%');
}

void TParametersPage::LoadParamLabels(const QString& effectName) {
    loadBrushes_->hide();
    brushes_->hide();
    blankCanvas_->hide();
    const TEffectInfo* info = nullptr;
    for (const TEffectInfo& effect : Effects())
        if (effectName == QLatin1String(effect.Title))
            info = &effect;
    if (!info) {
        PlaceParameterFileButtons();
        return;
    }
    // In the interface's language where the translation tables hold the wording.
    title_->setText(tr(info->Title));
    for (int k = 0; k < 5; ++k)
        labels_[std::size_t(k)]->setText(tr(info->ParamLabels[std::size_t(k)]));
    for (int k = 0; k < 5; ++k)
        sliders_[std::size_t(k)]->SetValue(info->Defaults[std::size_t(k)]);
    blankCanvas_->setVisible(info->ShowsBlankCanvasOption);
    brushes_->setVisible(info->ShowsBrushSets);
    PlaceParameterFileButtons();
}

void TParametersPage::PlaceParameterFileButtons() {
    constexpr int Gap = 8;
    // Back's place in the content counts even while it stands in the bar below.
    int bottom = BackRect.bottom();
    for (const QWidget* option :
         {static_cast<QWidget*>(blankCanvas_), static_cast<QWidget*>(brushes_)})
        if (!option->isHidden())
            bottom = option->geometry().bottom();
    int y = bottom + 1 + 2 * Gap;
    for (QPushButton* button : {saveParameters_, loadParameters_, resetParameters_}) {
        button->move(button->x(), y);
        y += button->height() + Gap;
    }
    content_->setFixedHeight(y + 2 * Gap);
}

void TParametersPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceDrawButtons();
}

void TParametersPage::PlaceDrawButtons() {
    const bool pin = height() < BackRect.bottom() + 1 + FooterGap;
    if (pin == ButtonsPinned())
        return;
    // Whoever had the keyboard keeps it.
    const bool drawFocus = draw_->hasFocus();
    const bool backFocus = back_->hasFocus();
    if (pin) {
        const int w = (PanelWidth - 3 * FooterGap) / 2;
        const int h = FooterHeight - 2 * FooterGap;
        draw_->setParent(footer_);
        draw_->setGeometry(FooterGap, FooterGap, w, h);
        back_->setParent(footer_);
        back_->setGeometry(2 * FooterGap + w, FooterGap, w, h);
    } else {
        draw_->setParent(content_);
        draw_->setGeometry(DrawRect);
        back_->setParent(content_);
        back_->setGeometry(BackRect);
    }
    draw_->show();
    back_->show();
    footer_->setVisible(pin);
    ChainTabOrder(); // a new parent put them at the end of the chain
    if (drawFocus)
        draw_->setFocus();
    if (backFocus)
        back_->setFocus();
}

TSliderValues TParametersPage::SliderValues() const {
    TSliderValues values{};
    for (int k = 0; k < 5; ++k)
        values[std::size_t(k)] = sliders_[std::size_t(k)]->Value();
    return values;
}

void TParametersPage::SetSliderValues(const TSliderValues& values) {
    for (int k = 0; k < 5; ++k)
        sliders_[std::size_t(k)]->SetValue(values[std::size_t(k)]);
}

void TParametersPage::SetCheckedBrushSet(TBrushSet set) {
    brushButtons_[std::size_t(set)]->setChecked(true);
}

TBrushSet TParametersPage::CheckedBrushSet() const {
    for (std::size_t k = 0; k < brushButtons_.size(); ++k)
        if (brushButtons_[k]->isChecked())
            return TBrushSet(k);
    return TBrushSet::OilPainting;
}

// --- Dragging the preview region -------------------------------------------------------------

bool TParametersPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == content_) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            PresentedScrollBox2MouseDown(static_cast<QMouseEvent*>(event));
            break;
        case QEvent::MouseMove:
            PresentedScrollBox2MouseMove(static_cast<QMouseEvent*>(event));
            break;
        case QEvent::MouseButtonRelease:
            PresentedScrollBox2MouseUp(static_cast<QMouseEvent*>(event));
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TParametersPage::InsideInnerShadow(QPointF at) const {
    const QRect square = innerShadow_->geometry();
    return at.x() > square.left() && at.x() < square.left() + square.width() &&
           at.y() > square.top() && at.y() < square.top() + square.height();
}

void TParametersPage::PresentedScrollBox2MouseDown(QMouseEvent* event) {
    CanDrag = false;
    content_->setCursor(Qt::SizeAllCursor);
    if (InsideInnerShadow(event->position())) {
        CanDrag = true;
        if (event->buttons() == Qt::LeftButton && event->modifiers() == Qt::NoModifier)
            PreviewOldPoint = event->position();
    }
}

void TParametersPage::PresentedScrollBox2MouseMove(QMouseEvent* event) {
    const QPointF at = event->position();
    content_->setCursor(InsideInnerShadow(at) ? Qt::SizeAllCursor : Qt::ArrowCursor);
    if (event->buttons() != Qt::LeftButton || event->modifiers() != Qt::NoModifier || !CanDrag ||
        !InsideInnerShadow(at))
        return;
    // The picture follows the mouse: the region moves the other way, kept on the result picture.
    // The lower bound is applied first, so a picture smaller than the square pins the region at
    // a negative corner rather than at 0.
    const QSize result = resultSize_();
    const double maxX = result.width() - PreviewSide;
    const double maxY = result.height() - PreviewSide;
    const double x =
        std::min(std::max(PreviewAnchor.x() - at.x() + PreviewOldPoint.x(), 0.0), maxX);
    const double y =
        std::min(std::max(PreviewAnchor.y() - at.y() + PreviewOldPoint.y(), 0.0), maxY);
    PreviewAnchor = QPointF(x, y);
    PreviewOldPoint = at;
    emit PreviewAnchorMoved();
}

void TParametersPage::PresentedScrollBox2MouseUp(QMouseEvent*) {
    CanDrag = false;
    content_->setCursor(Qt::ArrowCursor);
    emit PreviewDragReleased();
}

} // namespace pictomill
