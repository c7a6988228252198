// SPDX-License-Identifier: Apache-2.0
#include "dialogs/scaling_form.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>
#include <numbers>

#include "dialogs/scale_target.h"
#include "raster/numeric.h"
#include "widgets/float_slider.h"

namespace pictomill {

namespace {

constexpr int ClientWidth = 237;
constexpr int ClientHeight = 170;
constexpr int PanelWidth = 221;
constexpr int PanelHeight = 156;
constexpr double SliderMin = 3.3;
constexpr double SliderMax = 30;
constexpr double SliderStart = 10; // 100 %

// The dark panel: opaque grey 0x323232 at 95 % opacity, corners rounded by 10, no outline.
class TPanel : public QWidget {
public:
    explicit TPanel(QWidget* parent)
        : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x32, 0x32, 0x32, qRound(0.95 * 255)));
        p.drawRoundedRect(QRectF(rect()), 10, 10);
    }
};

// The panel's shadow: black at 60 %, 3 units away towards the lower right (45 degrees), soft.
QGraphicsDropShadowEffect* NewShadow(QObject* parent) {
    auto* shadow = new QGraphicsDropShadowEffect(parent);
    const double distance = 3;
    const double direction = 45 * std::numbers::pi / 180;
    shadow->setOffset(distance * std::cos(direction), distance * std::sin(direction));
    shadow->setBlurRadius(9);
    shadow->setColor(QColor(0, 0, 0, qRound(0.6 * 255)));
    return shadow;
}

QPushButton* NewButton(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    // Enter belongs to the form, which always confirms; Tab belongs to the form's own cycle.
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::ClickFocus);
    button->setMinimumHeight(30);
    return button;
}

} // namespace

TScalingForm::TScalingForm(TScaleTarget& target, QWidget* mainWindow)
    : TFramelessDialog(mainWindow)
    , target_(target) {
    setObjectName("ScalingForm");
    setWindowTitle(tr("Change application scale"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(ClientWidth, ClientHeight);
    GetScreenScale = [this] {
        const QWidget* main = parentWidget() ? parentWidget()->window() : this;
        const QScreen* screen = main->screen();
        return screen ? screen->devicePixelRatio() : 1.0;
    };

    rectangle1_ = new TPanel(this);
    rectangle1_->setObjectName("Rectangle1");
    rectangle1_->setGeometry((ClientWidth - PanelWidth) / 2, (ClientHeight - PanelHeight) / 2,
                             PanelWidth, PanelHeight);
    rectangle1_->setGraphicsEffect(NewShadow(rectangle1_));

    label1_ = new QLabel(QStringLiteral("100%"), rectangle1_);
    label1_->setObjectName("Label1");
    label1_->setAlignment(Qt::AlignCenter);
    label1_->setStyleSheet(QStringLiteral("color: white; font-size: 22px; font-weight: 600;"));
    trackBar2_ = new TFloatSlider(SliderMin, SliderMax, 0, rectangle1_);
    trackBar2_->setObjectName("TrackBar2");
    trackBar2_->SetValue(SliderStart);
    trackBar2_->setFocusPolicy(Qt::ClickFocus);
    // The keys reach every percentage the label shows: 1 % a press, 10 % a page.
    trackBar2_->SetKeySteps(0.1, 1);
    cancelButton_ = NewButton(tr("Cancel"), "CancelButton", rectangle1_);
    okButton_ = NewButton(tr("OK"), "OKButton", rectangle1_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(okButton_);
    auto* column = new QVBoxLayout(rectangle1_);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(10);
    column->addWidget(label1_);
    column->addWidget(trackBar2_);
    column->addStretch(1);
    column->addLayout(buttons);

    connect(trackBar2_, &TFloatSlider::Tracking, this, &TScalingForm::TrackBar2Tracking);
    connect(trackBar2_, &TFloatSlider::Changed, this, &TScalingForm::TrackBar2Change);
    connect(okButton_, &QPushButton::clicked, this, &TScalingForm::OKButtonClick);
    // "Cancel" acts as it is pressed, not when it is released.
    connect(cancelButton_, &QPushButton::pressed, this, &TScalingForm::CancelButtonMouseDown);
}

void TScalingForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOverParent();
    // Before the window is on screen: what lies behind it, not the window itself.
    backdrop_.Take(*this);
    // The scale to return to is the one the content had as the dialog opened. Re-activation
    // (after the user visited another program) does not take it again: a change made meanwhile
    // must still be cancellable.
    FormActivate();
}

void TScalingForm::hideEvent(QHideEvent* event) {
    backdrop_.Drop();
    QDialog::hideEvent(event);
}

void TScalingForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    backdrop_.Paint(p);
}

void TScalingForm::FormActivate() {
    CurrentScale = float(target_.ContentScale());
    trackBar2_->setFocus(Qt::ActiveWindowFocusReason);
}

void TScalingForm::TrackBar2Tracking(double value) {
    label1_->setText(QString::number(RoundHalfEven(value * 10)) + QLatin1Char('%'));
}

void TScalingForm::TrackBar2Change(double value) {
    const double factor = value / 10 / GetScreenScale();
    target_.SetContentScale(factor);
    target_.FormResize();
    target_.TrackBar1Change();
}

void TScalingForm::OKButtonClick() {
    accept();
}

void TScalingForm::CancelButtonMouseDown() {
    // Setting the slider brings the content back through TrackBar2Change, when it changes the
    // slider; the slider keeps the value within its range.
    trackBar2_->SetValue(CurrentScale * 10 * GetScreenScale());
    QDialog::reject();
}

void TScalingForm::reject() {
    CancelButtonMouseDown();
}

void TScalingForm::keyReleaseEvent(QKeyEvent* event) {
    FormKeyUp(event);
}

bool TScalingForm::focusNextPrevChild(bool) {
    return true;
}

void TScalingForm::FormKeyUp(QKeyEvent* event) {
    const bool backwards =
        event->key() == Qt::Key_Backtab ||
        (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier));
    if (event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab) {
        QDialog::keyReleaseEvent(event);
        return;
    }
    QWidget* const cycle[] = {trackBar2_, cancelButton_, okButton_};
    for (int k = 0; k < 3; ++k) {
        if (focusWidget() == cycle[k]) {
            // Moved on the release, past Qt's own Tab handling, the focus would go unseen: the
            // style draws a button's focus only once the keys have moved it in the window.
            setAttribute(Qt::WA_KeyboardFocusChange);
            cycle[(k + (backwards ? 2 : 1)) % 3]->setFocus(backwards ? Qt::BacktabFocusReason
                                                                     : Qt::TabFocusReason);
            return;
        }
    }
}

} // namespace pictomill
