// SPDX-License-Identifier: Apache-2.0
#include "app/window/header_bar.h"

#include <QEnterEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>
#include <map>

#include "app/window/icons.h"
#include "widgets/float_slider.h"
#include "widgets/header_button.h"

namespace pictomill {

// The bar's drop shadow: black fading out downwards over the pictures and the panel below it.
class TShadowStrip : public QWidget {
public:
    static constexpr int Depth = 10;

    explicit TShadowStrip(QWidget* parent)
        : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QLinearGradient fade(0, 0, 0, height());
        fade.setColorAt(0, QColor(0, 0, 0, 150));
        fade.setColorAt(0.35, QColor(0, 0, 0, 60));
        fade.setColorAt(1, QColor(0, 0, 0, 0));
        QPainter(this).fillRect(rect(), fade);
    }
};

namespace {
constexpr int Top = 11;
const QColor HelpYellow(0xFF, 0xCB, 0x03);
const QColor HelpBlue(0x00, 0x34, 0xFC);
} // namespace

THeaderBar::THeaderBar(QWidget* parent)
    : QWidget(parent) {
    setObjectName("HeaderToolBar");
    setFixedHeight(55);
    setAttribute(Qt::WA_StyledBackground);
    setMouseTracking(true);

    open_ = AddButton("OpenButton", tr("Open new source image"), 25, 64);
    zoom_ = AddButton("ZoomButton2", tr("Zoom level"), 95, 89);
    beforeAfter_ = AddButton("BeforeAfterButton", tr("Show source image"), 190, 64);
    crop_ = AddButton("CropButton", tr("Crop image"), 260, 64);
    undo_ = AddButton("UndoButton", tr("Undo"), 330, 64);
    redo_ = AddButton("RedoButton", tr("Redo"), 400, 64);
    // The right-hand buttons stand where the window's resize handler puts them.
    help_ = AddButton("HelpButton", tr("Help"), 0, 64);
    coffee_ = AddButton("CoffeeButton", tr("A cup of coffee?"), 0, 64);
    share_ = AddButton("ShareButton", tr("Save image"), 0, 64);
    zoom_->SetIconOrigin(QPointF(5, 4));
    help_->SetInk(HelpYellow, HelpBlue);

    // The shadow is a strip of its own over what lies below the bar, not a graphics effect: an
    // effect's off-screen picture is not redrawn at the application scale.
    shadow_ = new TShadowStrip(parentWidget());

    pcLabel_ = new QLabel(QStringLiteral("100%"), zoom_);
    pcLabel_->setObjectName("PCLabel");
    pcLabel_->setGeometry(34, 0, 52, 32);
    pcLabel_->setAlignment(Qt::AlignCenter);
    pcLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    pcLabel_->setStyleSheet(QStringLiteral("color: white; font-size: 14px; font-weight: 600;"));

    // The zoom slider hangs under the zoom button, hidden until the pointer enters the button. It
    // reaches below the bar, so it belongs to the bar's parent and stands above the pictures.
    trackBar_ = new TFloatSlider(0.1, 10, 0.01, parentWidget());
    trackBar_->setObjectName("TrackBar1");
    trackBar_->SetValue(1);
    trackBar_->hide();
}

THeaderButton* THeaderBar::AddButton(const QString& name, const QString& hint, int x, int width) {
    static const std::map<QString, QPainterPath (*)()> icons = {
        {"OpenButton", Icons::Open},
        {"ZoomButton2", Icons::Zoom},
        {"BeforeAfterButton", Icons::BeforeAfter},
        {"CropButton", Icons::Crop},
        {"UndoButton", Icons::Undo},
        {"RedoButton", Icons::Redo},
        {"HelpButton", Icons::Help},
        {"CoffeeButton", Icons::Coffee},
        {"ShareButton", Icons::Share}};
    auto* button = new THeaderButton(icons.at(name)(), hint, this);
    button->setObjectName(name);
    button->setFixedSize(width, 32);
    button->move(x, Top);
    connect(button, &THeaderButton::Entered, this, [this, button] { ButtonMouseEnter(button); });
    connect(button, &THeaderButton::Left, this, [this, button] { ButtonMouseLeave(button); });
    return button;
}

double THeaderBar::ZoomValue() const {
    return trackBar_->Value();
}

void THeaderBar::SetZoomValue(double value) {
    trackBar_->SetValue(value);
}

void THeaderBar::UpdatePCLabel(double value) {
    pcLabel_->setText(QString::number(int(std::floor(value * 100))) + QLatin1Char('%'));
    pcLabel_->update();
}

void THeaderBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceShadow();
}

void THeaderBar::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    PlaceShadow();
}

void THeaderBar::PlaceShadow() {
    shadow_->setGeometry(x(), y() + height(), width(), TShadowStrip::Depth);
    shadow_->raise();
    if (trackBar_ && trackBar_->isVisible())
        trackBar_->raise();
}

void THeaderBar::enterEvent(QEnterEvent*) {
    HeaderToolBarMouseEnter();
}

void THeaderBar::mouseMoveEvent(QMouseEvent*) {
    if (trackBar_->isVisible() || zoom_->Highlighted())
        HeaderToolBarMouseEnter();
}

void THeaderBar::HeaderToolBarMouseEnter() {
    zoom_->SetHighlighted(false);
    pcLabel_->setStyleSheet(QStringLiteral("color: white; font-size: 14px; font-weight: 600;"));
    trackBar_->hide();
}

void THeaderBar::ZoomButton2MouseEnter() {
    zoom_->SetHighlighted(true);
    pcLabel_->setStyleSheet(QStringLiteral("color: black; font-size: 14px; font-weight: 600;"));
    // Right under the button, so the pointer reaches it from the button without crossing the
    // bar's background, which would hide it again.
    const QPoint below = zoom_->mapTo(trackBar_->parentWidget(), QPoint(0, zoom_->height()));
    trackBar_->setGeometry(below.x(), below.y(), 150, 17);
    trackBar_->show();
    trackBar_->raise();
}

void THeaderBar::SetCropping(bool cropping) {
    cropping_ = cropping;
    crop_->SetHighlighted(cropping);
}

void THeaderBar::ButtonMouseEnter(THeaderButton* button) {
    if (button == zoom_) {
        ZoomButton2MouseEnter();
        return;
    }
    button->SetHighlighted(true);
    if (button != help_)
        emit ButtonEntered();
}

void THeaderBar::ButtonMouseLeave(THeaderButton* button) {
    if (button == zoom_)
        return;
    if (button == help_) {
        button->SetHighlighted(false);
        return;
    }
    emit ButtonLeft();
    if (!(button == crop_ && cropping_))
        button->SetHighlighted(false);
}

} // namespace pictomill
