// SPDX-License-Identifier: Apache-2.0
#pragma once
// TCoffeeForm: the donation window. A frameless modal window with a small three-dimensional
// scene, drawn by the program itself on the CPU: the program's logo on a lit sphere that turns
// once every 7 seconds, and in front of it a flat layer, tilted back, holding the message, the
// "Donate" button and a round close button that shows a red square under the pointer.
//
// "Donate" hands the donation page's address (given by whoever opens the window) to the desktop's
// browser opener and closes the window; the close circle closes it too, and so does Escape. Pointer
// positions reach the layer's controls through the same projection that draws them.
//
// The window's own geometry, in scene units (x right, y down, z away from the viewer): the camera
// looks along +z from 20 units in front of the origin with a 45-degree view; the sphere, 5 units
// in radius, sits 2 units above the origin, its axis leaning 13 degrees back; the layer, 80 by 80
// units at 50 layer pixels a unit, stands at the origin leaning 15 degrees back. The controls are
// placed on the layer in layer pixels.

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QTransform>
#include <functional>

#include "widgets/frameless_dialog.h"
#include "widgets/sphere_renderer.h"

class QVariantAnimation;

namespace pictomill {

class TCoffeeForm : public TFramelessDialog {
    Q_OBJECT

public:
    using TUrlOpener = std::function<void(const QString& address)>;

    // donationAddress is the page "Donate" opens; openUrl is how, by default tUrlOpen::Open.
    TCoffeeForm(QWidget* mainWindow, QString donationAddress, TUrlOpener openUrl = {});
    ~TCoffeeForm() override;

    // What the main window's coffee button does on its press: creates the window over
    // mainWindow, runs it modally and frees it when it closes, also when an exception passes.
    static void Execute(QWidget* mainWindow, const QString& donationAddress);

    // The controls' places on the layer, in layer pixels (their design sizes times their
    // scales: the button and the message are drawn twice their size, the close circle and the
    // red square at 0.8).
    static const QRectF Button1Rect;
    static const QRectF Label1Rect;
    static const QRectF Circle3Rect;

    // Where a point of the layer shows in the window.
    QPointF LayerToWindow(QPointF layerPoint) const;

    // The whole window's picture `seconds` after it opened, in device pixels. Painting shows the
    // frame for the time on the window's clock.
    const QImage& RenderFrame(double seconds);
    // The sphere's turn at that time: from 1 to 360 degrees every 7 seconds.
    static double SpinAt(double seconds);

    // The sphere turns (the window repaints itself) while the window is open.
    bool Spinning() const { return timer_.isActive(); }
    bool RedRectangleVisible() const { return redRectangleVisible_; }

    // Handlers, named after the control and event they answer.
    void Button1Click();
    void Circle3Click();
    void Circle3MouseEnter();
    void Circle3MouseLeave();

protected:
    // Enter donates, Escape closes.
    void Confirm() override { Button1Click(); }
    void Cancel() override { Circle3Click(); }
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    enum class THit { None, Button1, Circle3 };

    // Builds what does not change from frame to frame, for the window's size and pixel ratio.
    void PrepareScene();
    void DrawBackground();
    void DrawLayer();
    THit HitAt(QPointF windowPoint) const;
    void Hover(THit hit);
    void FadeCircle(double to);

    TUrlOpener openUrl_;
    QString donationAddress_;

    TCamera3D camera_;
    QTransform layerToWindow_;
    TSphereRenderer sphere_;
    QImage cup_;
    QSize preparedSize_;
    double preparedRatio_ = 0;
    QImage background_;
    QImage layer_;      // the layer's controls, projected, on transparent
    QRect layerBounds_; // the region of layer_ they cover, in device pixels
    bool layerDirty_ = true;
    QImage frame_;

    QTimer timer_;
    QElapsedTimer clock_;
    QVariantAnimation* floatAnimation6_;
    double circleOpacity_ = 0.55;
    bool redRectangleVisible_ = false;
    THit hovered_ = THit::None;
    THit pressed_ = THit::None;
};

} // namespace pictomill
