// SPDX-License-Identifier: Apache-2.0
#include "widgets/panel_slider.h"

#include <QVariantAnimation>
#include <QWidget>

namespace pictomill {

namespace {
// The panel's edge and the handle move on the same curve, so the handle keeps pace with it.
const QEasingCurve Easing(QEasingCurve::OutCubic);
} // namespace

TPanelSlider::TPanelSlider(QWidget& panel, QWidget& pictureArea, TPanelHandle& handle,
                           int openWidth, QObject* parent)
    : QObject(parent)
    , panel_(panel)
    , pictureArea_(pictureArea)
    , handle_(handle)
    , openWidth_(openWidth)
    , run_(new QVariantAnimation(this)) {
    run_->setDuration(DurationMs);
    run_->setEasingCurve(Easing);
    connect(run_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { SetWidth(value.toInt()); });
    delay_.setSingleShot(true);
    connect(&delay_, &QTimer::timeout, run_, [this] { run_->start(); });
}

void TPanelSlider::SetWidth(int width) {
    if (width == width_)
        return;
    width_ = width;
    panel_.setFixedWidth(width);
    // Once the panel covers the handle's visible half, its pulse would only wake the processor.
    handle_.SetPulsing(width < handle_.EdgeOverlap());
}

void TPanelSlider::Run(int from, int to, int delayMs) {
    delay_.stop();
    run_->stop();
    run_->setStartValue(from);
    run_->setEndValue(to);
    if (delayMs > 0)
        delay_.start(delayMs);
    else
        run_->start();
}

void TPanelSlider::Collapse() {
    const int area = pictureArea_.width();
    const int panel = panel_.width();
    Run(openWidth_, CollapsedWidth);
    handle_.SlideX(area - handle_.EdgeOverlap(), area + panel - handle_.EdgeOverlap(), DurationMs,
                   Easing);
}

void TPanelSlider::Reopen() {
    Run(CollapsedWidth, openWidth_);
}

} // namespace pictomill
