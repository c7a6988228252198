// SPDX-License-Identifier: Apache-2.0
#pragma once
// TPanelSlider: a side panel's width over time. The panel rests open (its open width) or collapsed
// (2), and moves between the two in 0.5 s (FloatAnimation3): collapsing from the hide buttons,
// re-opening from the drawer handle or when a picture is opened, and opening once at start-up
// from 0 after a delay. While the panel collapses, the handle that brings it back slides along
// with its edge (FloatAnimation9), the handle's overlap showing to the left of the edge.
//
// The slider knows the handle only as a TPanelHandle, so any widget can play the part.

#include <QEasingCurve>
#include <QObject>
#include <QTimer>

class QVariantAnimation;
class QWidget;

namespace pictomill {

// What the panel slider asks of the handle that brings a collapsed panel back.
class TPanelHandle {
public:
    // How far the handle reaches to the left of the panel's edge, in pixels.
    virtual int EdgeOverlap() const = 0;
    // Whether the handle pulses to draw the eye; off while the panel covers it.
    virtual void SetPulsing(bool pulsing) = 0;
    // Slides the handle's left edge from `from` to `to` in ms milliseconds along easing.
    virtual void SlideX(int from, int to, int ms, const QEasingCurve& easing) = 0;

protected:
    ~TPanelHandle() = default;
};

class TPanelSlider : public QObject {
    Q_OBJECT

public:
    // openWidth: the panel's width when open, in pixels.
    TPanelSlider(QWidget& panel, QWidget& pictureArea, TPanelHandle& handle, int openWidth,
                 QObject* parent = nullptr);

    static constexpr int DurationMs = 500;
    static constexpr int CollapsedWidth = 2;
    // Narrower than this, the panel counts as collapsed.
    static constexpr int ClosedBelow = 20;

    int Width() const { return width_; }
    bool Collapsed() const { return width_ < ClosedBelow; }
    void SetWidth(int width);

    // Runs the width from `from` to `to`, starting after delayMs. Replaces a run in progress or
    // still waiting, as restarting one animation would.
    void Run(int from, int to, int delayMs = 0);
    // Collapses the panel, the handle sliding with its edge (HideTabButtonClick).
    void Collapse();
    // Opens the collapsed panel again (OpenDrawerCircleClick).
    void Reopen();

private:
    QWidget& panel_;
    QWidget& pictureArea_;
    TPanelHandle& handle_;
    const int openWidth_;
    int width_ = -1;
    QTimer delay_;
    QVariantAnimation* run_;
};

} // namespace pictomill
