// SPDX-License-Identifier: Apache-2.0
#include "app/startup/hand_over.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "app/window/main_form.h"
#include "app/window/picture_area.h"
#include "app/window/window_view.h"
#include "dialogs/languages_form.h"
#include "dialogs/splash_form.h"

namespace pictomill {

namespace {

// How long after the hand-over the window may still be taking its maximised size: a window
// manager maximises in its own time, and each size it gives the window meanwhile is fitted anew.
constexpr int SettleMs = 1500;

// Fits the picture to the area each time the window changes size in the first moments after the
// hand-over, then goes. The fit made when the window was first shown, off screen and at its
// design size, is not the one for the maximised window.
class TFitWhileSettling : public QObject {
public:
    explicit TFitWhileSettling(TMainForm& form)
        : QObject(&form)
        , form_(form) {
        form_.installEventFilter(this);
        QTimer::singleShot(SettleMs, this, &QObject::deleteLater);
        Fit();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &form_ && event->type() == QEvent::Resize)
            Fit();
        return false;
    }

private:
    void Fit() {
        // The picture area takes its size from the window's layout only once that has run.
        QMetaObject::invokeMethod(
            this, [this] { form_.View().Viewers().FitToView(); }, Qt::QueuedConnection);
    }

    TMainForm& form_;
};

} // namespace

void ShowAfterSplash(TMainForm& form) {
    form.RepaintViewers();
    form.hide();
    form.setWindowState(Qt::WindowNoState);
    const QScreen* screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
    const QRect desktop = screen->availableGeometry();
    form.resize(desktop.width() - 100, desktop.height() - 100);
    form.move(desktop.x() + (desktop.width() - form.width()) / 2,
              desktop.y() + (desktop.height() - form.height()) / 2);
    form.setWindowState(Qt::WindowMaximized);
    form.show();
    form.MainLayout()->setVisible(true);
    form.FormResize();
    new TFitWhileSettling(form);
}

void ConnectHandOver(TSplashForm& splash, TMainForm& form, TLanguagesForm* languages) {
    QObject::connect(&splash, &TSplashForm::HandedOver, &form, [&form] { ShowAfterSplash(form); });
    if (languages)
        QObject::connect(&splash, &TSplashForm::HandedOver, languages,
                         &TLanguagesForm::LoadLanguages);
}

} // namespace pictomill
