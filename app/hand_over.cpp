/*
 * Swaps the splash window for the main one: ConnectHandOver ties the splash's HandedOver signal to
 * ShowAfterSplash, which sizes and shows the main window, and, when a language form is given, to
 * its LoadLanguages.
 */
#include "hand_over.h"

#include <QGuiApplication>
#include <QScreen>

#include "dialogs/languages_form.h"
#include "dialogs/splash_form.h"
#include "main_form.h"

namespace pictomill {

void ShowAfterSplash(TMainForm& form) {
    form.RepaintViewers();
    form.hide();
    form.setWindowState(Qt::WindowNoState);
    const QScreen* screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
    const QRect desktop = screen->availableGeometry();
    // The size the window returns to when it is no longer maximized: on a 1920 by 1080 desktop
    // 1820 by 980, centred with 50 pixels free on each side.
    form.resize(desktop.width() - 100, desktop.height() - 100);
    form.move(desktop.x() + (desktop.width() - form.width()) / 2,
              desktop.y() + (desktop.height() - form.height()) / 2);
    form.setWindowState(Qt::WindowMaximized);
    form.show();
    form.MainLayout()->setVisible(true);
    form.FormResize();
}

void ConnectHandOver(TSplashForm& splash, TMainForm& form, TLanguagesForm* languages) {
    QObject::connect(&splash, &TSplashForm::HandedOver, &form, [&form] { ShowAfterSplash(form); });
    if (languages)
        QObject::connect(&splash, &TSplashForm::HandedOver, languages,
                         &TLanguagesForm::LoadLanguages);
}

} // namespace pictomill
