// SPDX-License-Identifier: Apache-2.0
#include "dialogs/splash_form.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGraphicsBlurEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QVariantAnimation>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "widgets/ripple.h"

namespace pictomill {

namespace {

const QPoint FondAt(0, 0);
const QPoint Image1At(65, 60);
const QPoint Image2At(72, 65);
const QPoint Label1At(95, 310);
const QPoint Label2Offset(3, 3);
constexpr double LabelSlide = 167;
const QColor LabelStart(0x5C, 0x5C, 0x5C);
const QColor LabelEnd(0xFF, 0xA5, 0x00); // orange
constexpr double FondRestingOpacity = 0.9;
// The card's shadow: 12 away towards the lower right, soft.
const QPointF ShadowOffset(12 / std::numbers::sqrt2, 12 / std::numbers::sqrt2);
constexpr double ShadowBlur = 14;
constexpr double LabelBlur = 2;
constexpr int LabelMargin = 6; // room round the text for its blur
constexpr int LabelRoom = 128; // from the slide's end to the rule inside the card's edge

// The value of an animation from `from` to `to` that waits `delay` ms and then runs linearly
// for `duration` ms, at `ms` from the start.
double Ramp(int ms, int delay, int duration, double from, double to) {
    const double t = std::clamp(double(ms - delay) / duration, 0.0, 1.0);
    return from + (to - from) * t;
}

// An image passed once through a Qt graphics effect, on a transparent canvas of the given size.
QImage WithEffect(const QImage& image, QPointF at, QSize canvas, QGraphicsEffect* effect) {
    QGraphicsScene scene(0, 0, canvas.width(), canvas.height());
    QGraphicsPixmapItem* item = scene.addPixmap(QPixmap::fromImage(image));
    item->setPos(at);
    item->setGraphicsEffect(effect); // the item takes it
    QImage out(canvas, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    scene.render(&p, QRectF(QPointF(0, 0), canvas), QRectF(QPointF(0, 0), canvas));
    return out;
}

QGraphicsBlurEffect* Blur(double radius) {
    auto* blur = new QGraphicsBlurEffect;
    blur->setBlurRadius(radius);
    blur->setBlurHints(QGraphicsBlurEffect::QualityHint);
    return blur;
}

QImage Resource(const char* name) {
    return QImage(QStringLiteral(":/pictomill/%1").arg(QLatin1String(name)))
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

TSplashForm::TSplashForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , clock_(new QVariantAnimation(this)) {
    setObjectName("Splashform");
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(ClientSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - QPoint(ClientSize.width() / 2, ClientSize.height() / 2));

    fond_ = Resource("splash_background.png");
    image1_ = Resource("splash_title.png");
    image2_ = Resource("splash_title_shadow.png");

    // The card's shadow, kept to where the card does not cover it: the card is translucent.
    QImage silhouette(fond_.size(), QImage::Format_ARGB32_Premultiplied);
    silhouette.fill(Qt::black);
    {
        QPainter p(&silhouette);
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, fond_);
    }
    fondShadow_ =
        WithEffect(silhouette, QPointF(FondAt) + ShadowOffset, ClientSize, Blur(ShadowBlur));
    {
        QPainter p(&fondShadow_);
        p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        p.drawImage(FondAt, fond_);
    }

    // The text ends its slide at x = 262: as large as lets it end inside the card's rule.
    labelFont_ = font();
    labelFont_.setWeight(QFont::DemiBold);
    for (int size = 13; size > 8; --size) {
        labelFont_.setPixelSize(size);
        if (QFontMetrics(labelFont_).horizontalAdvance(QLatin1String(VersionText)) <= LabelRoom)
            break;
    }
    const QFontMetrics metrics(labelFont_);
    const QSize text(metrics.horizontalAdvance(QLatin1String(VersionText)), metrics.height());
    QImage label(text + QSize(2 * LabelMargin, 2 * LabelMargin),
                 QImage::Format_ARGB32_Premultiplied);
    label.fill(Qt::transparent);
    {
        QPainter p(&label);
        p.setFont(labelFont_);
        p.setPen(Qt::black);
        p.drawText(QRect(QPoint(LabelMargin, LabelMargin), text), Qt::AlignRight,
                   QLatin1String(VersionText));
    }
    label2_ = WithEffect(label, QPointF(0, 0), label.size(), Blur(LabelBlur));

    clock_->setStartValue(0);
    clock_->setEndValue(HandOverMs);
    clock_->setDuration(HandOverMs);
    connect(clock_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        ms_ = value.toInt();
        update();
    });

    Timer1.setInterval(HandOverMs);
    connect(&Timer1, &QTimer::timeout, this, &TSplashForm::HandOverAfterFade);
    Timer1.start();
}

void TSplashForm::Present() {
    show();
    // The window manager maps the window in its own time; a second is far more than it takes.
    QElapsedTimer waited;
    waited.start();
    while (!windowHandle()->isExposed() && waited.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    repaint();
    clock_->start();
}

TSplashFrame TSplashForm::FrameAt(int ms) {
    const double labelT = Ramp(ms, 500, 1500, 0, 1);
    const QColor colour = QColor::fromRgbF(
        float(LabelStart.redF() + (LabelEnd.redF() - LabelStart.redF()) * labelT),
        float(LabelStart.greenF() + (LabelEnd.greenF() - LabelStart.greenF()) * labelT),
        float(LabelStart.blueF() + (LabelEnd.blueF() - LabelStart.blueF()) * labelT));
    return {Ramp(ms, 2500, 1000, FondRestingOpacity, 0),
            ms < 2500 ? Ramp(ms, 0, 1000, 0, 1) : Ramp(ms, 2500, 1000, 1, 0),
            Ramp(ms, 300, 1500, TRipple().Frequency, 0),
            Ramp(ms, 500, 1000, Label1At.x(), Label1At.x() + LabelSlide), colour};
}

void TSplashForm::showEvent(QShowEvent*) {
    // Taken once, before the window appears.
    backdrop_.Take(*this);
}

void TSplashForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    backdrop_.Paint(p);
    PaintFrame(p, FrameAt(ms_));
}

void TSplashForm::PaintFrame(QPainter& p, const TSplashFrame& frame) {
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The card, and on it the version text, whose opacity is the card's.
    p.setOpacity(frame.FondOpacity / FondRestingOpacity);
    p.drawImage(0, 0, fondShadow_);
    p.setOpacity(frame.FondOpacity);
    p.drawImage(FondAt, fond_);
    const QPointF label1(frame.LabelX, Label1At.y());
    p.drawImage(label1 + QPointF(Label2Offset) - QPointF(LabelMargin, LabelMargin), label2_);
    p.setFont(labelFont_);
    p.setPen(frame.LabelColour);
    p.drawText(QRectF(label1, QSizeF(label2_.size() - QSize(2 * LabelMargin, 2 * LabelMargin))),
               Qt::AlignRight, QLatin1String(VersionText));
    // The title and its shadow, through the ripple.
    TRipple ripple;
    ripple.Frequency = frame.RippleFrequency;
    p.setOpacity(frame.ImageOpacity);
    if (frame.ImageOpacity > 0) {
        p.drawImage(Image2At, Rippled(image2_, ripple));
        p.drawImage(Image1At, Rippled(image1_, ripple));
    }
}

void TSplashForm::HandOverAfterFade() {
    Timer1.stop();
    if (clock_->state() == QAbstractAnimation::Stopped) { // never started, or ended
        Timer1Timer();
        return;
    }
    // Whichever comes first hands over; the other then finds the window gone.
    auto handOver = [this] {
        if (!handedOver_)
            Timer1Timer();
    };
    connect(clock_, &QAbstractAnimation::finished, this, handOver, Qt::QueuedConnection);
    QTimer::singleShot(FadeWaitMs, this, handOver);
}

void TSplashForm::Timer1Timer() {
    handedOver_ = true;
    Timer1.stop();
    hide();
    emit HandedOver();
}

} // namespace pictomill
