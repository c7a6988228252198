// SPDX-License-Identifier: Apache-2.0
// The window's start-up as the user waits for it, the splash's animation aside: the program's
// own start-up (the splash and its first frame, then the windows behind it), then the splash
// hands over at once instead of after its 3.5 s, and the clock stops when the main window's
// first frame has been painted. Prints one line of milliseconds since main began;
// scripts/bench-startup adds the process's own start and takes medians over several runs.

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

#include "app/startup/app_style.h"
#include "app/startup/program_windows.h"
#include "dialogs/splash_form.h"

namespace {

// Stops the clock when a widget of `window` has been painted and the frame handed to the
// screen: the flush follows the paint within the same pass of the event loop, so the clock is
// read from the next one.
class TFirstFrame : public QObject {
public:
    TFirstFrame(QWidget& window, const QElapsedTimer& clock)
        : window_(window)
        , clock_(clock) {}

    qint64 Milliseconds() const { return painted_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && painted_ < 0 && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == &window_) {
            painted_ = 0;
            QTimer::singleShot(0, this, [this] {
                painted_ = clock_.elapsed();
                QApplication::quit();
            });
        }
        return false;
    }

private:
    QWidget& window_;
    const QElapsedTimer& clock_;
    qint64 painted_ = -1;
};

} // namespace

int main(int argc, char** argv) {
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    pictomill::ApplyAppStyle(app);
    const qint64 application = clock.elapsed();

    pictomill::TSplashForm splashForm;
    splashForm.Present();
    const qint64 splash = clock.elapsed();
    pictomill::TProgramWindows windows(splashForm);
    const qint64 built = clock.elapsed();

    TFirstFrame firstFrame(windows.MainForm(), clock);
    app.installEventFilter(&firstFrame);
    splashForm.Timer1Timer();
    QApplication::exec();

    std::printf("application %lld splash %lld built %lld first-frame %lld\n",
                static_cast<long long>(application), static_cast<long long>(splash),
                static_cast<long long>(built), static_cast<long long>(firstFrame.Milliseconds()));
    return firstFrame.Milliseconds() >= 0 ? 0 : 1;
}
