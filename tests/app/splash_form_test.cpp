// SPDX-License-Identifier: Apache-2.0
// The splash window: its animation over time, the ripple, and the hand-over to the main window.

#include <QElapsedTimer>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QVariantAnimation>

#include "app/panel/side_panel.h"
#include "app/startup/hand_over.h"
#include "app/window/image_viewer.h"
#include "app/window/main_form.h"
#include "app/window/picture_area.h"
#include "dialogs/languages_form.h"
#include "dialogs/splash_form.h"
#include "support/window_fixtures.h"
#include "support/window_test_main.h"
#include "widgets/panel_slider.h"
#include "widgets/ripple.h"
#include "widgets/sliding_stack.h"

using namespace pictomill;

class SplashFormTest : public QObject {
    Q_OBJECT

private:
    TRepository* repository_ = nullptr;

private slots:
    void initTestCase() { repository_ = new TRepository(); }
    void cleanupTestCase() { delete repository_; }

    // What shows when: fades in over the first second and out over the last; the ripple calms
    // from 0.3 s to 1.8 s; the text slides from 0.5 s to 1.5 s and turns orange by 2 s.
    void theAnimationFollowsItsSchedule_data() {
        QTest::addColumn<int>("ms");
        QTest::addColumn<double>("fond");
        QTest::addColumn<double>("image");
        QTest::addColumn<double>("frequency");
        QTest::addColumn<double>("labelX");
        QTest::addColumn<QColor>("colour");
        const QColor grey(0x5C, 0x5C, 0x5C), orange(0xFF, 0xA5, 0x00);
        QTest::newRow("0") << 0 << 0.9 << 0.0 << 55.0 << 95.0 << grey;
        QTest::newRow("0.3 s") << 300 << 0.9 << 0.3 << 55.0 << 95.0 << grey;
        QTest::newRow("1 s") << 1000 << 0.9 << 1.0 << 55.0 * 0.8 / 1.5 << 178.5
                             << QColor(0x92, 0x74, 0x3D);
        QTest::newRow("1.8 s") << 1800 << 0.9 << 1.0 << 0.0 << 262.0 << QColor(0xE9, 0x9B, 0x0C);
        QTest::newRow("2 s") << 2000 << 0.9 << 1.0 << 0.0 << 262.0 << orange;
        QTest::newRow("3 s") << 3000 << 0.45 << 0.5 << 0.0 << 262.0 << orange;
        QTest::newRow("3.5 s") << 3500 << 0.0 << 0.0 << 0.0 << 262.0 << orange;
    }
    void theAnimationFollowsItsSchedule() {
        QFETCH(int, ms);
        QFETCH(double, fond);
        QFETCH(double, image);
        QFETCH(double, frequency);
        QFETCH(double, labelX);
        QFETCH(QColor, colour);
        const TSplashFrame frame = TSplashForm::FrameAt(ms);
        QCOMPARE(frame.FondOpacity, fond);
        QCOMPARE(frame.ImageOpacity, image);
        QCOMPARE(frame.RippleFrequency, frequency);
        QCOMPARE(frame.LabelX, labelX);
        QCOMPARE(frame.LabelColour.rgb(), colour.rgb());
    }

    // Calm water shows the picture as it is; a running ripple moves it.
    void theRippleMovesThePictureUntilItCalms() {
        QImage picture(280, 280, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < 280; ++y)
            for (int x = 0; x < 280; ++x)
                picture.setPixel(x, y, qRgb(x % 256, y % 256, (x / 20 + y / 20) % 2 ? 255 : 0));
        TRipple ripple;
        ripple.Frequency = 0;
        QCOMPARE(Rippled(picture, ripple), picture);
        ripple.Frequency = 55;
        const QImage moved = Rippled(picture, ripple);
        QCOMPARE(moved.size(), picture.size());
        QVERIFY(moved != picture);
    }

    // The timer hands over once: the splash goes, and the main window comes maximised with its
    // content, a centred normal size 100 smaller than the desktop each way, and the table
    // loaded; its side panel then opens by itself.
    void theHandOverShowsTheMainWindow() {
        TSplashForm splash;
        TMainForm form(*repository_);
        TLanguagesForm languages;
        ConnectHandOver(splash, form, &languages);
        splash.Present();
        QVERIFY(splash.isVisible());
        QVERIFY(splash.Timer1.isActive());
        QCOMPARE(splash.Timer1.interval(), 3500);
        QCOMPARE(splash.size(), QSize(420, 424));
        QVERIFY(
            (splash.geometry().center() - splash.screen()->geometry().center()).manhattanLength() <=
            2);
        QVERIFY(!form.isVisible());
        QVERIFY(!form.MainLayout()->isVisibleTo(&form));
        QCOMPARE(PanelSlider(form)->Width(), 0);

        splash.Timer1Timer();
        QVERIFY(!splash.isVisible());
        QVERIFY(!splash.Timer1.isActive());
        QVERIFY(form.isVisible());
        QVERIFY(form.windowState() & Qt::WindowMaximized);
        QVERIFY(form.MainLayout()->isVisible());
        const QRect desktop = form.screen()->availableGeometry();
        QCOMPARE(form.normalGeometry(), desktop.adjusted(50, 50, -50, -50));
        QCOMPARE(form.minimumSize(), QSize(640, 480));
        QCOMPARE(languages.windowTitle(), QStringLiteral("25"));
        QTRY_COMPARE_WITH_TIMEOUT(TabControl1(form)->width(), PanelWidth, 8000);
    }

    // A start that holds the thread before the splash shows (a loaded machine) starts the
    // animation after the timer. The hand-over waits for the fade-out's end; a fade that never
    // ends is given up after a fixed wait.
    void theHandOverWaitsForTheFadeOut_data() {
        QTest::addColumn<int>("lateMs");
        QTest::addColumn<bool>("fadeEnds");
        QTest::newRow("animation 0.8 s late") << 800 << true;
        QTest::newRow("animation stopped") << 0 << false;
    }
    void theHandOverWaitsForTheFadeOut() {
        QFETCH(int, lateMs);
        QFETCH(bool, fadeEnds);
        TSplashForm splash;
        QThread::msleep(static_cast<unsigned long>(lateMs));
        splash.Present();
        int frameAtHandOver = -1;
        QElapsedTimer sinceTimer;
        qint64 waited = -1;
        connect(&splash.Timer1, &QTimer::timeout, [&] { sinceTimer.start(); });
        connect(&splash, &TSplashForm::HandedOver, [&] {
            frameAtHandOver = splash.FrameMs();
            waited = sinceTimer.elapsed();
        });
        QVariantAnimation* clock = splash.findChild<QVariantAnimation*>();
        QVERIFY(clock);
        if (!fadeEnds) {
            QTest::qWait(TSplashForm::HandOverMs - 500);
            clock->pause();
        }
        QTRY_VERIFY_WITH_TIMEOUT(frameAtHandOver >= 0, 8000);
        QVERIFY(!splash.isVisible());
        if (fadeEnds) {
            QCOMPARE(frameAtHandOver, TSplashForm::HandOverMs);
            QCOMPARE(TSplashForm::FrameAt(frameAtHandOver).FondOpacity, 0.0);
        } else {
            QVERIFY2(waited >= TSplashForm::FadeWaitMs - 50 &&
                         waited < TSplashForm::FadeWaitMs + 1000,
                     qPrintable(QString::number(waited)));
        }
    }

    // A window manager maximises in its own time: the window first shows at its normal size and
    // takes the maximised one a moment later. The sample is fitted to the size it ends with, so
    // on a large enough screen it opens at 100 %.
    void theSampleIsFittedToTheSizeTheWindowSettlesAt() {
        TSplashForm splash;
        TMainForm form(*repository_);
        ConnectHandOver(splash, form);
        splash.Timer1Timer();
        QTRY_VERIFY(DestImage(form)->BitmapScale() < 1); // the offscreen desktop is small
        form.resize(1700, 1200);                         // the maximised size arrives
        QTRY_COMPARE(DestImage(form)->BitmapScale(), 1.0);
        QCOMPARE(SourceImage(form)->BitmapScale(), 1.0);
        SourceImageContainer(form)->FitToView();
        QCOMPARE(DestImage(form)->BitmapScale(), 1.0);
    }
};

PICTOMILL_WINDOW_TEST_MAIN(SplashFormTest)

#include "splash_form_test.moc"
