// SPDX-License-Identifier: Apache-2.0
#pragma once
// TDrawerHandle (OpenDrawerCircle): the round handle that brings a collapsed side panel back. It
// lies on the picture area at the panel's edge, half of it beyond the area (the panel covers
// that half while open). A dark circle with a white chevron, drawn at opacity 0.25 at rest.
//
// While the pointer is away, its opacity pulses between 0.4 and 0.7 (1 s each way). Under the
// pointer it comes forward in 0.2 s: opacity from 0.7 to 1, scale from 1 to 1.2 (from its
// top-left corner, as its size grows) and a move of 10 left and 5 up; leaving plays that back.
// The move's end points are set by the window's resize handler.

#include <QPainterPath>
#include <QPoint>
#include <QWidget>

#include "widgets/panel_slider.h"

class QParallelAnimationGroup;
class QPropertyAnimation;

namespace pictomill {

class TDrawerHandle : public QWidget, public TPanelHandle {
    Q_OBJECT
    Q_PROPERTY(double opacity READ Opacity WRITE SetOpacity)
    Q_PROPERTY(double scale READ Scale WRITE SetScale)

public:
    explicit TDrawerHandle(QWidget* parent = nullptr);

    static constexpr int Side = 50;
    // How much of the handle lies left of the panel's edge at rest.
    static constexpr int Overlap = 25;
    static constexpr double RestingOpacity = 0.25;

    double Opacity() const { return opacity_; }
    void SetOpacity(double opacity);
    double Scale() const { return scale_; }
    void SetScale(double scale);

    // Whether the handle pulses while the pointer is away. It need not while the open panel
    // covers it.
    void SetPulsing(bool pulsing) override;
    // Where the pointer's arrival moves the handle from and to (MoveXAnim and MoveYAnim).
    void SetMoveRange(QPoint start, QPoint stop);
    // Slides the handle horizontally from x = from to x = to over ms (FloatAnimation9), with the
    // given easing so that it can keep pace with the panel's edge.
    void SlideX(int from, int to, int ms, const QEasingCurve& easing) override;
    int EdgeOverlap() const override { return Overlap; }

signals:
    void Clicked();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool OnCircle(QPointF at) const;
    void Hover(bool entering);

    QPainterPath icon_;
    bool pulsing_ = true;
    double opacity_ = RestingOpacity;
    double scale_ = 1;
    QPropertyAnimation* pulse_;
    QParallelAnimationGroup* hover_;
    QPropertyAnimation* hoverMove_;
    QPropertyAnimation* slide_;
};

} // namespace pictomill
