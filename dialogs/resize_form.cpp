// SPDX-License-Identifier: Apache-2.0
#include "dialogs/resize_form.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPauseAnimation>
#include <QPushButton>
#include <QSequentialAnimationGroup>
#include <QSpinBox>
#include <QTimer>
#include <QVariantAnimation>
#include <algorithm>

#include "raster/geometry.h"
#include "raster/numeric.h"
#include "raster/raster_error.h"
#include "dialogs/resize_target.h"

namespace pictomill {

namespace {

constexpr int ClientWidth = 297;
constexpr int ClientHeight = 182;
constexpr int TickMs = 100;
constexpr int MaxSide = 8000;
constexpr int MaxPercent = 1000;
constexpr int RampDelayMs = 1000;
constexpr int RampMs = 10000;
constexpr double RampEndStep = 100;
constexpr int IconSize = 24;

QSpinBox* NewBox(QWidget* parent, const char* name, int max, bool arrows) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(1, max);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setButtonSymbols(arrows ? QAbstractSpinBox::UpDownArrows : QAbstractSpinBox::NoButtons);
    // The step is ours to speed up; Qt's own acceleration would fight it.
    box->setAccelerated(false);
    return box;
}

// The padlock between the two rows: a borderless, fill-less area with a hand cursor that holds
// the two icons and reports clicks.
class TLockArea : public QAbstractButton {
public:
    explicit TLockArea(QWidget* parent)
        : QAbstractButton(parent) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setFixedSize(IconSize + 8, IconSize + 8);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!hasFocus())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5, 5);
    }
};

QLabel* NewIcon(QWidget* parent, const char* name, const QString& file) {
    auto* icon = new QLabel(parent);
    icon->setObjectName(QLatin1String(name));
    icon->setPixmap(QIcon(file).pixmap(IconSize, IconSize));
    icon->setGeometry(4, 4, IconSize, IconSize);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    return icon;
}

} // namespace

// The ramp of one box's step: a pause, then the step growing from its value at the start to
// 100, looping until stopped. Starting it while it runs changes nothing.
class TStepRamp : public QSequentialAnimationGroup {
public:
    TStepRamp(QSpinBox* box, QObject* parent)
        : QSequentialAnimationGroup(parent)
        , box_(box) {
        addPause(RampDelayMs);
        ramp_ = new QVariantAnimation(this);
        ramp_->setDuration(RampMs);
        ramp_->setEndValue(RampEndStep);
        ramp_->setLoopCount(-1);
        addAnimation(ramp_);
        QObject::connect(ramp_, &QVariantAnimation::valueChanged, box_, [this](const QVariant& v) {
            box_->setSingleStep(std::max(1, RoundHalfEven(v.toDouble())));
        });
    }

    void Enable() {
        if (state() == Running)
            return;
        ramp_->setStartValue(double(box_->singleStep()));
        start();
    }

private:
    QSpinBox* box_;
    QVariantAnimation* ramp_;
};

TResizeForm::TResizeForm(TResizeTarget& target, QWidget* mainWindow)
    : TFramelessDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , target_(target) {
    setObjectName("ResizeForm");
    setWindowTitle(tr("Resize image"));
    setFixedSize(ClientWidth, ClientHeight);
    ReportError = [this](const QString& message) {
        QMessageBox::critical(this, tr("Pictomill"), message);
    };

    auto* label1 = new QLabel(tr("Width:"), this);
    label1->setObjectName("Label1");
    auto* label2 = new QLabel(tr("Height:"), this);
    label2->setObjectName("Label2");
    widthTrackbar_ = NewBox(this, "WidthTrackbar", MaxSide, true);
    heightTrackbar_ = NewBox(this, "HeightTrackbar", MaxSide, true);
    numberBox1_ = NewBox(this, "NumberBox1", MaxPercent, false);
    numberBox2_ = NewBox(this, "NumberBox2", MaxPercent, false);
    auto* label3 = new QLabel(QStringLiteral("%"), this);
    label3->setObjectName("Label3");
    auto* label4 = new QLabel(QStringLiteral("%"), this);
    label4->setObjectName("Label4");

    rectangle1_ = new TLockArea(this);
    rectangle1_->setObjectName("Rectangle1");
    rectangle1_->setToolTip(tr("Keep proportions"));
    path1_ = NewIcon(rectangle1_, "Path1", QStringLiteral(":/pictomill/icons/lock_closed.png"));
    path2_ = NewIcon(rectangle1_, "Path2", QStringLiteral(":/pictomill/icons/lock_open.png"));
    path2_->hide();

    resizeButton_ = new QPushButton(tr("Resize"), this);
    resizeButton_->setObjectName("ResizeButton");
    cancelButton_ = new QPushButton(tr("Cancel"), this);
    cancelButton_->setObjectName("CancelButton");
    // Enter belongs to the form, which always resizes, whichever button has the focus.
    resizeButton_->setAutoDefault(false);
    cancelButton_->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    grid->addWidget(label1, 0, 0);
    grid->addWidget(widthTrackbar_, 0, 1);
    grid->addWidget(numberBox1_, 0, 2);
    grid->addWidget(label3, 0, 3);
    grid->addWidget(rectangle1_, 1, 1, Qt::AlignHCenter);
    grid->addWidget(label2, 2, 0);
    grid->addWidget(heightTrackbar_, 2, 1);
    grid->addWidget(numberBox2_, 2, 2);
    grid->addWidget(label4, 2, 3);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(resizeButton_);
    buttons->addWidget(cancelButton_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->addLayout(grid);
    column->addStretch(1);
    column->addLayout(buttons);
    setTabOrder(widthTrackbar_, numberBox1_);
    setTabOrder(numberBox1_, rectangle1_);
    setTabOrder(rectangle1_, heightTrackbar_);
    setTabOrder(heightTrackbar_, numberBox2_);
    setTabOrder(numberBox2_, resizeButton_);
    setTabOrder(resizeButton_, cancelButton_);

    timer1_ = new QTimer(this);
    timer1_->setInterval(TickMs);
    floatAnimation1_ = new TStepRamp(widthTrackbar_, this);
    floatAnimation2_ = new TStepRamp(heightTrackbar_, this);

    connect(timer1_, &QTimer::timeout, this, &TResizeForm::Timer1Timer);
    connect(numberBox1_, &QSpinBox::valueChanged, this, &TResizeForm::NumberBox1Change);
    connect(numberBox2_, &QSpinBox::valueChanged, this, &TResizeForm::NumberBox2Change);
    connect(rectangle1_, &QAbstractButton::clicked, this, &TResizeForm::Rectangle1Click);
    connect(resizeButton_, &QPushButton::clicked, this, &TResizeForm::ResizeButtonClick);
    connect(cancelButton_, &QPushButton::clicked, this, &TResizeForm::CancelButtonClick);
    widthTrackbar_->installEventFilter(this);
    heightTrackbar_->installEventFilter(this);

    // What the menu command fills in: the result picture's size, and 100 % until the first tick.
    SetBoxValue(widthTrackbar_, target_.ResultPicture().Width());
    SetBoxValue(heightTrackbar_, target_.ResultPicture().Height());
    SetBoxValue(numberBox1_, 100);
    SetBoxValue(numberBox2_, 100);
    widthTrackbar_->setFocus();
}

TResizeForm::~TResizeForm() = default;

void TResizeForm::Execute(TResizeTarget& target, QWidget* mainWindow) {
    // On the stack: whichever way the modal run ends, the dialog is freed with this frame.
    TResizeForm form(target, mainWindow);
    form.exec();
}

QAbstractAnimation* TResizeForm::FloatAnimation1() const {
    return floatAnimation1_;
}
QAbstractAnimation* TResizeForm::FloatAnimation2() const {
    return floatAnimation2_;
}

void TResizeForm::SetBoxValue(QSpinBox* box, double value) {
    const QSignalBlocker quiet(box);
    box->setValue(std::clamp(RoundHalfEven(value), box->minimum(), box->maximum()));
}

// An empty source (there is always a picture, but the dialog must not divide by zero) counts as
// one pixel.
int TResizeForm::SourceWidth() const {
    return std::max(1, target_.SourcePicture().Width());
}
int TResizeForm::SourceHeight() const {
    return std::max(1, target_.SourcePicture().Height());
}

void TResizeForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOverParent();
    // A modal dialog is activated as it shows, and nothing else is activated while it is open.
    FormActivate();
}

void TResizeForm::FormActivate() {
    ratio = double(SourceWidth()) / SourceHeight();
    timer1_->start();
}

void TResizeForm::hideEvent(QHideEvent* event) {
    // FormClose: nothing ticks or ramps once the dialog is gone.
    timer1_->stop();
    floatAnimation1_->stop();
    floatAnimation2_->stop();
    QDialog::hideEvent(event);
}

void TResizeForm::Timer1Timer() {
    // 1. The height first: a changed height keeps ramping and, locked, drags the width along.
    if (heightTrackbar_->value() != oldh) {
        oldh = float(heightTrackbar_->value());
        floatAnimation2_->Enable();
        if (locked_)
            SetBoxValue(widthTrackbar_, heightTrackbar_->value() * ratio);
    } else if (!heightHeld_) {
        floatAnimation2_->stop();
        heightTrackbar_->setSingleStep(1);
    }
    // 2. Then the width, which has the last word when both changed.
    if (widthTrackbar_->value() != oldw) {
        oldw = float(widthTrackbar_->value());
        floatAnimation1_->Enable();
        if (locked_)
            SetBoxValue(heightTrackbar_, widthTrackbar_->value() / ratio);
        oldh = float(heightTrackbar_->value());
    } else if (!widthHeld_) {
        floatAnimation1_->stop();
        widthTrackbar_->setSingleStep(1);
    }
    // 3. Both percentages from the sizes as they now stand.
    SetBoxValue(numberBox1_, widthTrackbar_->value() * 100.0 / SourceWidth());
    SetBoxValue(numberBox2_, heightTrackbar_->value() * 100.0 / SourceHeight());
}

void TResizeForm::NumberBox1Change() {
    SetBoxValue(widthTrackbar_, double(SourceWidth()) * numberBox1_->value() / 100);
    if (!locked_)
        return;
    SetBoxValue(heightTrackbar_, widthTrackbar_->value() / ratio);
    SetBoxValue(numberBox2_, heightTrackbar_->value() * 100.0 / SourceHeight());
}

void TResizeForm::NumberBox2Change() {
    SetBoxValue(heightTrackbar_, double(SourceHeight()) * numberBox2_->value() / 100);
    if (!locked_)
        return;
    SetBoxValue(widthTrackbar_, heightTrackbar_->value() * ratio);
    SetBoxValue(numberBox1_, widthTrackbar_->value() * 100.0 / SourceWidth());
}

void TResizeForm::Rectangle1Click() {
    locked_ = !locked_;
    path1_->setVisible(locked_);
    path2_->setVisible(!locked_);
}

// Letting go of the mouse ends the ramp too: left running, it would set the step again at its
// next frame.
void TResizeForm::WidthTrackbarMouseUp() {
    floatAnimation1_->stop();
    widthTrackbar_->setSingleStep(1);
}
void TResizeForm::HeightTrackbarMouseUp() {
    floatAnimation2_->stop();
    heightTrackbar_->setSingleStep(1);
}

bool TResizeForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        if (watched == widthTrackbar_)
            widthHeld_ = true;
        else if (watched == heightTrackbar_)
            heightHeld_ = true;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == widthTrackbar_) {
            widthHeld_ = false;
            WidthTrackbarMouseUp();
        } else if (watched == heightTrackbar_) {
            heightHeld_ = false;
            HeightTrackbarMouseUp();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TResizeForm::ResizeButtonClick() {
    // A size typed and confirmed before the next tick has not been followed up yet: let the tick
    // that was due run now, so that a locked height matches the width the user just typed.
    if (oldw != 0 && (widthTrackbar_->value() != oldw || heightTrackbar_->value() != oldh))
        Timer1Timer();

    const int w = widthTrackbar_->value();
    const int h = heightTrackbar_->value();
    try {
        ResizeBitmapTo(target_.ResultPicture(), QRectF(0, 0, w, h));
        ResizeBitmapTo(target_.SourcePicture(), QRectF(0, 0, w, h));
    } catch (const RasterError& error) {
        // The operation ends here; whatever was resized is shown as it is.
        target_.RepaintResult();
        target_.RealignViewers();
        ReportError(QString::fromStdString(error.what()));
        reject();
        return;
    }
    target_.RepaintResult();
    target_.RealignViewers();
    // 0.9 first, so that setting 1 is a change whatever the zoom was and both viewers return to 1.
    target_.SetZoomValue(0.9);
    target_.SetZoomValue(1.0);
    accept();
}

void TResizeForm::CancelButtonClick() {
    reject();
}

} // namespace pictomill
