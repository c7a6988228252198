// SPDX-License-Identifier: Apache-2.0
#pragma once
// TFadingButton: an icon with no fill that brightens under the pointer: drawn at a resting
// opacity, it fades to 1 in 0.2 s as the pointer enters and back as it leaves. The side panel's
// hide buttons (HideTabButton, HideParamTab) are plain ones; the window's circles build on it.

#include <QColor>
#include <QPainterPath>
#include <QWidget>

class QPropertyAnimation;

namespace pictomill {

class TFadingButton : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double opacity READ Opacity WRITE SetOpacity)

public:
    // icon: in a 24 x 24 box, drawn at iconScale in the middle of the button.
    TFadingButton(QPainterPath icon, double restingOpacity, QWidget* parent = nullptr);

    static constexpr int FadeMs = 200;

    void SetIcon(QPainterPath icon);
    void SetIconLook(QColor ink, double iconScale);
    double Opacity() const { return opacity_; }
    void SetOpacity(double opacity);
    double RestingOpacity() const { return restingOpacity_; }

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    // Takes the press, so that it does not reach the controls below.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // Draws the icon in the middle; the painter already holds the opacity.
    void PaintIcon(QPainter& painter) const;

private:
    void FadeTo(double opacity);

    QPainterPath icon_;
    QColor ink_{Qt::white};
    double iconScale_ = 1;
    double restingOpacity_;
    double opacity_;
    QPropertyAnimation* fade_;
};

} // namespace pictomill
