// SPDX-License-Identifier: Apache-2.0
#pragma once
// TSplashForm: the first window of the program. A 420 x 424 frameless, translucent window that
// stays on top at the centre of the screen and shows the animated title for 3.5 s while the main
// window is built, hidden, behind it. Then its timer hands over: it hides itself and says so
// (HandedOver); the program's start-up has connected that to what comes next. The splash knows
// nothing of the windows behind it.
//
// Building the main window holds the program's only thread for a moment, so Present puts the
// opening frame on screen before anything else is built; the animation keeps to the clock
// through the pause, so that its fade-out still ends as the timer fires.
//
// What it shows, later layers over earlier ones: the background card Fond (opacity 0.9, with a
// drop shadow), on it the version text Label1 and its blurred shadow Label2, then the title's
// shadow picture Image2 and the title picture Image1, both seen through a ripple. The animation,
// in ms from the window's showing:
//   the two pictures fade in over 0..1000 and out over 2500..3500; their ripple calms from
//   frequency 55 to 0 over 300..1800;
//   the version text and its shadow slide 167 to the right over 500..1500, and the text turns
//   from dark grey to orange over 500..2000;
//   the card, with the text on it, fades from 0.9 to 0 over 2500..3500.

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include "widgets/screen_backdrop.h"

class QVariantAnimation;

namespace pictomill {

// Everything animated, at one moment.
struct TSplashFrame {
    double FondOpacity;
    double ImageOpacity;
    double RippleFrequency;
    double LabelX; // Label1's left; its shadow Label2 stands 3 right and 3 down of it
    QColor LabelColour;
};

class TSplashForm : public QWidget {
    Q_OBJECT

public:
    explicit TSplashForm(QWidget* parent = nullptr);

    static constexpr QSize ClientSize{420, 424};
    static constexpr int HandOverMs = 3500;
    static constexpr const char* VersionText = "Version 4.00 alpha 1.0";

    // Shows the window, has its opening frame painted on screen before returning, and starts
    // the animation.
    void Present();

    // Fires once, 3.5 s after creation.
    QTimer Timer1;
    // The hand-over: hides the window, then emits HandedOver.
    void Timer1Timer();
    // What Timer1 runs: the hand-over once the fade-out has ended. The animation started when
    // the window first showed, a little after Timer1; under load its last frames come late. The
    // hand-over waits for them, but never more than FadeWaitMs.
    void HandOverAfterFade();
    static constexpr int FadeWaitMs = 1500;

    // The moment of the animation last drawn, in ms from its start.
    int FrameMs() const { return ms_; }

    static TSplashFrame FrameAt(int ms);

signals:
    // The splash has gone; the main window may come.
    void HandedOver();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintFrame(QPainter& p, const TSplashFrame& frame);

    QImage fond_, fondShadow_, image1_, image2_, label2_;
    QFont labelFont_;
    // What the screen showed behind the window, where translucency needs a compositor that
    // may not be there.
    TScreenBackdrop backdrop_;
    QVariantAnimation* clock_;
    int ms_ = 0;
    bool handedOver_ = false;
};

} // namespace pictomill
