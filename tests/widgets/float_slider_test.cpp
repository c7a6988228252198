// SPDX-License-Identifier: Apache-2.0
// The float slider on its own: clamping and snapping, which signals code, the mouse and the keys
// raise, and the keys' steps.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

#include "support/window_test_main.h"
#include "widgets/float_slider.h"

using namespace pictomill;

namespace {

// 255 + 2 x 8 pixels wide, so a 0..255 slider's value under x is x - 8.
constexpr int TrackWidth = 271;

// The event goes straight to the slider and is handled before the call returns, so the slider
// needs neither showing nor focus, and a test can check its result on the next line. `button` is
// the one whose state changes and `held` those still down after the event: a left press passes
// left for both, a move passes no button with left held, and a release passes left with none held.
void SendMouse(TFloatSlider& slider, QEvent::Type type, int x, Qt::MouseButton button,
               Qt::MouseButtons held) {
    // Row 10 is the middle of the 21 pixel height the mouse test gives the slider, so only x
    // decides the value.
    const QPointF at(x, 10);
    QMouseEvent event(type, at, slider.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&slider, &event);
}

// Sends the press alone, with no release after it, so whatever a key does must happen on the
// press.
void SendKey(TFloatSlider& slider, int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&slider, &event);
}

} // namespace

// Qt Test runs each private slot as a test, and one named with `_data` first fills the table whose
// rows the slot of the same name is run over. Each test builds sliders of its own, so no value or
// signal carries over from one to the next.
class FloatSliderTest : public QObject {
    Q_OBJECT

private slots:
    void settingAValueRaisesTrackingThenChangeOnlyWhenItDiffers() {
        // A frequency of 0 turns snapping off, so 12.7 is kept rather than becoming 13.
        TFloatSlider slider(0, 255, 0);
        QStringList events;
        connect(&slider, &TFloatSlider::Tracking, this, [&](double) { events << "tracking"; });
        connect(&slider, &TFloatSlider::Changed, this, [&](double) { events << "change"; });
        slider.SetValue(12.7);
        QCOMPARE(events, (QStringList{"tracking", "change"}));
        // The value is held in float precision, where 12.7 is not quite the double 12.7. The
        // repeated call must still count as no change, so the list stays at two entries.
        slider.SetValue(12.7);
        QCOMPARE(events.size(), 2);
        slider.SetValue(400);
        QCOMPARE(slider.Value(), 255.0);
    }

    void stepsRoundHalvesToEven_data() {
        QTest::addColumn<double>("frequency");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("whole numbers") << 1.0 << 127.5 << 128.0;
        QTest::newRow("whole numbers, even") << 1.0 << 126.5 << 126.0;
        // The expected value goes through float because QCOMPARE's tolerance for doubles is far
        // finer than float rounding: a plain 1.04 would not match.
        QTest::newRow("zoom step") << 0.01 << 1.04 << double(float(1.04));
        QTest::newRow("zoom below min") << 0.01 << 0.02 << double(float(0.1));
    }
    void stepsRoundHalvesToEven() {
        QFETCH(double, frequency);
        QFETCH(double, value);
        QFETCH(double, expected);
        // The frequency also picks the range: 1 gives 0 to 255, anything else 0.1 to 10.
        TFloatSlider slider(frequency == 1.0 ? 0 : 0.1, frequency == 1.0 ? 255 : 10, frequency);
        slider.SetValue(value);
        QCOMPARE(slider.Value(), expected);
    }

    // Clamped first; then snapped to the step unless it sits on a bound; a snap that overshoots
    // a bound is clamped again.
    void valuesAreClampedThenSnapped_data() {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("frequency");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("below the range") << 0.0 << 255.0 << 1.0 << -5.0 << 0.0;
        QTest::newRow("no step keeps fractions") << 0.0 << 255.0 << 0.0 << 12.34 << 12.34;
        QTest::newRow("max off the steps stays") << 0.0 << 10.0 << 3.0 << 10.0 << 10.0;
        QTest::newRow("above max lands on it") << 0.0 << 10.0 << 3.0 << 12.0 << 10.0;
        // 9.9 / 3 is 3.3, which rounds to 3 steps, hence 9. The value 10 in the rows above would
        // snap to 9 too, were a bound not exempt.
        QTest::newRow("below max snaps down") << 0.0 << 10.0 << 3.0 << 9.9 << 9.0;
        QTest::newRow("min off the steps stays") << 2.0 << 10.0 << 3.0 << 2.0 << 2.0;
        // Steps are counted from zero, not from min: 2.4 / 3 is 0.8, which rounds to one step,
        // hence 3. Counted from 2, the nearest mark would have been 2 itself.
        QTest::newRow("above min snaps up") << 2.0 << 10.0 << 3.0 << 2.4 << 3.0;
        // 10.5 / 4 is 2.625, which rounds to 3 steps, hence 12, and the second clamp brings that
        // back to 11.
        QTest::newRow("a snap past max is clamped") << 0.0 << 11.0 << 4.0 << 10.5 << 11.0;
        QTest::newRow("half a step, to even") << 0.0 << 255.0 << 1.0 << 2.5 << 2.0;
    }
    void valuesAreClampedThenSnapped() {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(double, frequency);
        QFETCH(double, value);
        QFETCH(double, expected);
        TFloatSlider slider(min, max, frequency);
        slider.SetValue(value);
        QCOMPARE(slider.Value(), double(float(expected)));
    }

    // Code and keys raise Tracking and Changed together; a drag raises Tracking while it moves
    // and Changed once on release, and only when the value moved.
    void eachWayOfMovingRaisesItsSignals_data() {
        // An action is a verb and its arguments, split at the spaces; the numbers are slider
        // values, not pixels. Each row starts from the value 12.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<double>("value");
        QTest::newRow("code, new value")
            << "set 40" << QStringList{"tracking 40", "change 40"} << 40.0;
        QTest::newRow("code, same value") << "set 12" << QStringList{} << 12.0;
        QTest::newRow("code, snapped to the same") << "set 12.3" << QStringList{} << 12.0;
        QTest::newRow("click beside the thumb")
            << "click 100" << QStringList{"tracking 100", "change 100"} << 100.0;
        QTest::newRow("click on the thumb") << "click 12" << QStringList{} << 12.0;
        QTest::newRow("right click") << "right 100" << QStringList{} << 12.0;
        QTest::newRow("drag") << "drag 50 100"
                              << QStringList{"tracking 50", "tracking 100", "change 100"} << 100.0;
        // The final value equals the starting one, yet Changed is still due, because the value
        // moved during the drag.
        QTest::newRow("drag back to where it started")
            << "drag 50 12" << QStringList{"tracking 50", "tracking 12", "change 12"} << 12.0;
        QTest::newRow("key right")
            << "key right" << QStringList{"tracking 13", "change 13"} << 13.0;
        QTest::newRow("key home") << "key home" << QStringList{"tracking 0", "change 0"} << 0.0;
    }
    void eachWayOfMovingRaisesItsSignals() {
        QFETCH(QString, action);
        QFETCH(QStringList, events);
        QFETCH(double, value);
        TFloatSlider slider(0, 255, 1);
        slider.resize(TrackWidth, 21);
        // Set before the signals are connected, so the starting value leaves nothing in `seen`.
        slider.SetValue(12);
        QStringList seen;
        connect(&slider, &TFloatSlider::Tracking, this,
                [&](double v) { seen << QStringLiteral("tracking %1").arg(v); });
        connect(&slider, &TFloatSlider::Changed, this,
                [&](double v) { seen << QStringLiteral("change %1").arg(v); });

        const QStringList words = action.split(QLatin1Char(' '));
        // Turns a value into the pixel that shows it, the inverse of the x - 8 given at
        // TrackWidth: 100 lies at x = 108.
        const auto x = [&](int k) { return int(words[k].toDouble()) + 8; };
        if (words[0] == "set") {
            slider.SetValue(words[1].toDouble());
        } else if (words[0] == "click" || words[0] == "right") {
            const Qt::MouseButton button = words[0] == "click" ? Qt::LeftButton : Qt::RightButton;
            SendMouse(slider, QEvent::MouseButtonPress, x(1), button, button);
            SendMouse(slider, QEvent::MouseButtonRelease, x(1), button, Qt::NoButton);
        } else if (words[0] == "drag") {
            SendMouse(slider, QEvent::MouseButtonPress, x(1), Qt::LeftButton, Qt::LeftButton);
            SendMouse(slider, QEvent::MouseMove, x(2), Qt::NoButton, Qt::LeftButton);
            SendMouse(slider, QEvent::MouseButtonRelease, x(2), Qt::LeftButton, Qt::NoButton);
        } else {
            SendKey(slider, words[1] == "right" ? Qt::Key_Right : Qt::Key_Home);
        }
        QCOMPARE(seen, events);
        QCOMPARE(slider.Value(), value);
    }

    // An arrow key moves by the step, or by a hundredth of the range when there is none; a page
    // key by a tenth of the range.
    void arrowKeysMoveByTheStep_data() {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("frequency");
        QTest::addColumn<int>("key");
        QTest::addColumn<double>("expected");
        QTest::newRow("whole steps, left") << 0.0 << 255.0 << 1.0 << int(Qt::Key_Left) << 4.0;
        QTest::newRow("whole steps, up") << 0.0 << 255.0 << 1.0 << int(Qt::Key_Up) << 6.0;
        QTest::newRow("quarter steps, right") << 0.0 << 10.0 << 0.25 << int(Qt::Key_Right) << 5.25;
        // A hundredth of the range 0 to 10 is 0.1, so 5 becomes 4.9.
        QTest::newRow("no step, down") << 0.0 << 10.0 << 0.0 << int(Qt::Key_Down) << 4.9;
        QTest::newRow("no step, page up") << 0.0 << 10.0 << 0.0 << int(Qt::Key_PageUp) << 6.0;
        // A tenth of 255 is 25.5, which would take 5 below zero, so the result is clamped to min.
        QTest::newRow("whole steps, page down")
            << 0.0 << 255.0 << 1.0 << int(Qt::Key_PageDown) << 0.0;
        QTest::newRow("end") << 0.0 << 10.0 << 0.0 << int(Qt::Key_End) << 10.0;
        QTest::newRow("home") << 0.0 << 10.0 << 0.0 << int(Qt::Key_Home) << 0.0;
    }
    void arrowKeysMoveByTheStep() {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(double, frequency);
        QFETCH(int, key);
        QFETCH(double, expected);
        TFloatSlider slider(min, max, frequency);
        slider.SetValue(5);
        SendKey(slider, key);
        QCOMPARE(slider.Value(), double(float(expected)));
    }

    // Steps of one per cent of 0..255, as the effect sliders take them: a key moves from the
    // mark nearest the value, so a value a drag left between marks lands on one.
    void keysMoveFromTheNearestMark_data() {
        QTest::addColumn<double>("frequency");
        QTest::addColumn<double>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<double>("expected");
        // 22 / 2.55 is about 8.6, so the nearest mark is the ninth, 22.95. Right goes to the
        // tenth, 25.5, left to the eighth, 20.4, and page up ten marks on to the nineteenth,
        // 48.45.
        QTest::newRow("right from 22") << 0.0 << 22.0 << int(Qt::Key_Right) << 25.5;
        QTest::newRow("left from 22") << 0.0 << 22.0 << int(Qt::Key_Left) << 20.4;
        QTest::newRow("page up from 22") << 0.0 << 22.0 << int(Qt::Key_PageUp) << 48.45;
        QTest::newRow("page down from 22") << 0.0 << 22.0 << int(Qt::Key_PageDown) << 0.0;
        QTest::newRow("right at the end") << 0.0 << 255.0 << int(Qt::Key_Right) << 255.0;
        // 220 is nearest to mark 86; mark 87 is 221.85, which then snaps to 222.
        QTest::newRow("snapping, right from 220") << 1.0 << 220.0 << int(Qt::Key_Right) << 222.0;
        QTest::newRow("snapping, page up from 220") << 1.0 << 220.0 << int(Qt::Key_PageUp) << 245.0;
    }
    void keysMoveFromTheNearestMark() {
        QFETCH(double, frequency);
        QFETCH(double, start);
        QFETCH(int, key);
        QFETCH(double, expected);
        TFloatSlider slider(0, 255, frequency);
        // The first step is for the arrow keys, the second for the page keys; they replace the
        // steps otherwise taken from the frequency or the range.
        slider.SetKeySteps(2.55, 25.5);
        slider.SetValue(start);
        SendKey(slider, key);
        QCOMPARE(slider.Value(), double(float(expected)));
    }

    // Pressed from the start, the right arrow shows every per cent from 0 to 100 in turn, with
    // and without snapping to whole numbers.
    void eachPressShowsTheNextPercent() {
        // With snapping, the first press gives 3 instead of 2.55. Adding 2.55 to each snapped
        // value would gain 3 a press and reach 12 on the fourth, which shows as 5 per cent;
        // starting from the nearest mark keeps the rounding from adding up.
        for (const double frequency : {0.0, 1.0}) {
            TFloatSlider slider(0, 255, frequency);
            slider.SetKeySteps(2.55, 25.5);
            for (int percent = 1; percent <= 100; ++percent) {
                SendKey(slider, Qt::Key_Right);
                QCOMPARE(qRound(slider.Value() * 100 / 255), percent);
            }
        }
    }
};

// The generated main sets the offscreen platform and the configuration folder before it creates
// the application object, which reads the platform on construction.
PICTOMILL_WINDOW_TEST_MAIN(FloatSliderTest)

#include "float_slider_test.moc"
