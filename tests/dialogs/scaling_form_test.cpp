// SPDX-License-Identifier: Apache-2.0
// The application scale dialog against a fake main window that records the scale it is given
// and the handlers that ran, with the display's scale injected.

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "dialogs/scale_target.h"
#include "dialogs/scaling_form.h"
#include "support/window_test_main.h"
#include "widgets/float_slider.h"
#include "widgets/screen_backdrop.h"

using namespace pictomill;

namespace {

// Stores the factor like a real window would, so the dialog can read back what it set, and logs
// the three calls that change something. Reading ContentScale is not logged.
class TFakeScaleTarget : public TScaleTarget {
public:
    double scale = 1;
    QStringList calls;

    double ContentScale() const override { return scale; }
    void SetContentScale(double factor) override {
        scale = factor;
        calls << QStringLiteral("scale");
    }
    void FormResize() override { calls << QStringLiteral("resize"); }
    void TrackBar1Change() override { calls << QStringLiteral("zoom"); }
};

// What one change of scale must log: the new factor first, then the resize handler, then the zoom
// handler. Comparing whole lists checks the order as well as the number of calls.
const QStringList OneChange = {"scale", "resize", "zoom"};

} // namespace

// The tests drive the dialog through its slider, buttons and keys, and judge it by its label, its
// result and what target_ recorded. A new form and a reset target for each test row keep one row's
// scale out of the next.
class ScalingFormTest : public QObject {
    Q_OBJECT

private:
    TFakeScaleTarget target_;
    QWidget mainWindow_;
    // Declared after target_ and mainWindow_, which it is built on, so it is destroyed before them
    // even without cleanup.
    std::unique_ptr<TScalingForm> form_;
    double displayScale_ = 1;

    // Waits for the window to be active because keyboard focus depends on it, then drops whatever
    // the opening itself logged, so that tests count only the calls they cause.
    void Open() {
        form_->show();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        target_.calls.clear();
    }

private slots:
    void init() {
        target_ = TFakeScaleTarget();
        displayScale_ = 1;
        form_ = std::make_unique<TScalingForm>(target_, &mainWindow_);
        // The lambda reads displayScale_ at the time of the call, so a test may still set it after
        // init, as long as it does so before the dialog asks.
        form_->GetScreenScale = [this] { return displayScale_; };
    }
    void cleanup() { form_.reset(); }

    // Without a compositor the window's clear margins and corners would come out black: the
    // screen behind the window, taken as it shows, is painted under the panel, afresh at each
    // showing.
    void theScreenBehindShowsInTheMargins() {
        QColor behind = Qt::green;
        QList<QRect> taken;
        // GrabBehind is static and so shared by all tests; the original is kept here to be put
        // back at the end, as the replacement refers to locals of this function.
        const auto grab = TScreenBackdrop::GrabBehind;
        TScreenBackdrop::GrabBehind = [&](const QWidget& window) {
            taken << window.geometry();
            QPixmap screen(window.size());
            screen.fill(behind);
            return screen;
        };
        mainWindow_.setGeometry(100, 50, 1200, 800);
        Open();
        QCOMPARE(taken.size(), 1);
        QCOMPARE(taken[0], form_->geometry()); // where the window stands once centred
        const QImage shown = form_->grab().toImage();
        // One pixel in from two opposite corners lies in the clear margin and shows the backdrop,
        // while the centre is covered by the panel.
        QCOMPARE(shown.pixelColor(1, 1), QColor(Qt::green));
        QCOMPARE(shown.pixelColor(shown.width() - 2, shown.height() - 2), QColor(Qt::green));
        QVERIFY(shown.pixelColor(shown.width() / 2, shown.height() / 2) != QColor(Qt::green));
        form_->hide();
        behind = Qt::blue;
        Open();
        QCOMPARE(taken.size(), 2);
        // Blue proves that the second showing took a new picture and did not reuse the green one.
        QCOMPARE(form_->grab().toImage().pixelColor(1, 1), QColor(Qt::blue));
        TScreenBackdrop::GrabBehind = grab;
    }

    void theLabelShowsTenTimesTheValue_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("least") << 3.3 << "33%";
        QTest::newRow("most") << 30.0 << "300%";
        // Ten times 12.25 is 122.5 and ten times 12.75 is 127.5. Both are exact in binary, so
        // these are true ties: each goes to the even neighbour, 122 and 128.
        QTest::newRow("half down to even") << 12.25 << "122%";
        QTest::newRow("half up to even") << 12.75 << "128%";
    }
    void theLabelShowsTenTimesTheValue() {
        QFETCH(double, value);
        QFETCH(QString, text);
        // Checked before any SetValue: a new dialog stands at 100%, that is, at a slider value of
        // 10.
        QCOMPARE(form_->Label1()->text(), QStringLiteral("100%"));
        form_->TrackBar2()->SetValue(value);
        QCOMPARE(form_->Label1()->text(), text);
    }

    // A drag moves the label only; the content is scaled once, when the thumb is let go.
    void aDragScalesTheContentOnRelease() {
        Open();
        TFloatSlider* slider = form_->TrackBar2();
        const int y = slider->height() / 2;
        QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(slider->width() / 2, y));
        // Just short of the right edge is far enough for the thumb to reach the maximum of 30,
        // which the label shows as 300%.
        QTest::mouseMove(slider, QPoint(slider->width() - 2, y));
        QCOMPARE(form_->Label1()->text(), QStringLiteral("300%"));
        QVERIFY(target_.calls.isEmpty());
        QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(slider->width() - 2, y));
        // Exactly one round of calls for the whole drag, with the factor 30 / 10 / 1 = 3.
        QCOMPARE(target_.calls, OneChange);
        QCOMPARE(target_.scale, 3.0);
    }

    // A picked percentage is relative to an unscaled display, so the display's own scale is
    // divided out: 300% on a display at 200% gives 30 / 10 / 2 = 1.5.
    void theFactorIsTheValueOverTenOverTheDisplayScale_data() {
        QTest::addColumn<double>("display");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("factor");
        QTest::newRow("100 % at 150 %") << 1.5 << 10.0 << 1 / 1.5;
        QTest::newRow("200 % at 100 %") << 1.0 << 20.0 << 2.0;
        QTest::newRow("300 % at 200 %") << 2.0 << 30.0 << 1.5;
        // The slider holds a float, and float(3.3) is off by about 5e-8. QCOMPARE allows doubles a
        // relative difference of only about 1e-12, so a plain 0.33 would not match.
        QTest::newRow("33 % at 100 %") << 1.0 << 3.3 << double(float(3.3)) / 10;
    }
    void theFactorIsTheValueOverTenOverTheDisplayScale() {
        QFETCH(double, display);
        QFETCH(double, value);
        QFETCH(double, factor);
        displayScale_ = display;
        Open();
        // Moves the slider off the value under test first, to 11 for the row that tests 10, so
        // that the second SetValue is a real change whatever opening left there. The calls of this
        // first move are then cleared.
        form_->TrackBar2()->SetValue(value == 10 ? 11 : 10);
        target_.calls.clear();
        form_->TrackBar2()->SetValue(value);
        QCOMPARE(target_.scale, factor);
        QCOMPARE(target_.calls, OneChange);
    }

    // On a display at 150 %: the slider moved to 20, then the dialog closed one way or another.
    void closingKeepsOrRestoresTheScale_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("kept");
        QTest::newRow("OK") << "OK" << true;
        QTest::newRow("Enter") << "Enter" << true;
        QTest::newRow("Cancel, on the press") << "Cancel" << false;
        QTest::newRow("Escape") << "Escape" << false;
        QTest::newRow("closed by the window manager") << "close" << false;
    }
    void closingKeepsOrRestoresTheScale() {
        QFETCH(QString, how);
        QFETCH(bool, kept);
        displayScale_ = 1.5;
        target_.scale = 0.8; // what an earlier visit left
        Open();
        // The form was built in init while the scale was still 1, so finding 0.8 here shows that
        // the scale to go back to is read when the dialog opens.
        QCOMPARE(form_->CurrentScale, 0.8f);
        form_->TrackBar2()->SetValue(20);
        // 20 / 10 is an integer division that happens to be exact; 2 / 1.5 gives a factor of about
        // 1.333, applied before the dialog is closed.
        QCOMPARE(target_.scale, 20 / 10 / 1.5);
        // Cancel gets a press without a release, since it must close the dialog on the press
        // already; OK gets a full click. The keys go to the slider, which has to let them through
        // to the dialog.
        if (how == "OK")
            QTest::mouseClick(form_->OKButton(), Qt::LeftButton);
        else if (how == "Cancel")
            QTest::mousePress(form_->CancelButton(), Qt::LeftButton);
        else if (how == "close")
            form_->close();
        else
            QTest::keyClick(form_->TrackBar2(), how == "Enter" ? Qt::Key_Enter : Qt::Key_Escape);
        QVERIFY(!form_->isVisible());
        QCOMPARE(form_->result(), int(kept ? QDialog::Accepted : QDialog::Rejected));
        if (kept) {
            QCOMPARE(target_.scale, 20 / 10 / 1.5);
            // Accepting adds no calls: the scale was already applied when the slider moved.
            QCOMPARE(target_.calls, OneChange);
        } else {
            // The old scale comes back through the float CurrentScale, and 0.8f differs from 0.8
            // by about 1e-8, hence the tolerance.
            QVERIFY(std::abs(target_.scale - 0.8) < 1e-6);
            // The second round is the restoring, which goes through the same three calls so that
            // the layout and zoom follow the old scale as well.
            QCOMPARE(target_.calls, OneChange + OneChange);
        }
    }

    // Every percentage the dialog offers is reached from the keyboard: an arrow moves the label
    // by 1 %, a page key by 10 %, each press scaling the content at once.
    void theKeysReachEveryPercentage_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("presses");
        QTest::addColumn<QString>("text");
        QTest::newRow("Right to 101 %") << int(Qt::Key_Right) << 1 << "101%";
        // A hundred steps of 0.1 in a row: rounding errors that pile up in the slider's value must
        // not reach the label.
        QTest::newRow("Up a hundred times to 200 %") << int(Qt::Key_Up) << 100 << "200%";
        QTest::newRow("PageUp ten times to 200 %") << int(Qt::Key_PageUp) << 10 << "200%";
        QTest::newRow("Left to 99 %") << int(Qt::Key_Left) << 1 << "99%";
        QTest::newRow("PageDown to 90 %") << int(Qt::Key_PageDown) << 1 << "90%";
        // Six presses lead from 100% to 40%; the seventh would give 30% and is held at the least
        // value, 33%. It still moves the slider, so it counts as a change.
        QTest::newRow("PageDown to the least") << int(Qt::Key_PageDown) << 7 << "33%";
        QTest::newRow("End") << int(Qt::Key_End) << 1 << "300%";
    }
    void theKeysReachEveryPercentage() {
        QFETCH(int, key);
        QFETCH(int, presses);
        QFETCH(QString, text);
        Open();
        QCOMPARE(form_->focusWidget(), form_->TrackBar2());
        for (int k = 0; k < presses; ++k)
            QTest::keyClick(form_->TrackBar2(), Qt::Key(key));
        QCOMPARE(form_->Label1()->text(), text);
        // Holds because no row presses on after reaching an end of the range, so each press
        // changes the value.
        QCOMPARE(target_.calls.size(), presses * OneChange.size());
        QCOMPARE(target_.scale, form_->TrackBar2()->Value() / 10);
    }

    // Backward steps come in both forms, as Key_Backtab with Shift and as Key_Tab with Shift, and
    // the dialog has to treat them alike.
    void tabCyclesTheThreeControls_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("to");
        const int tab = Qt::Key_Tab;
        const int backtab = Qt::Key_Backtab;
        const int shift = Qt::ShiftModifier;
        QTest::newRow("slider, Tab") << "TrackBar2" << tab << 0 << "CancelButton";
        QTest::newRow("Cancel, Tab") << "CancelButton" << tab << 0 << "OKButton";
        QTest::newRow("OK, Tab") << "OKButton" << tab << 0 << "TrackBar2";
        QTest::newRow("slider, Shift+Tab") << "TrackBar2" << backtab << shift << "OKButton";
        QTest::newRow("OK, Shift+Tab") << "OKButton" << backtab << shift << "CancelButton";
        QTest::newRow("Cancel, Shift+Tab") << "CancelButton" << tab << shift << "TrackBar2";
    }
    void tabCyclesTheThreeControls() {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, to);
        Open();
        QCOMPARE(form_->focusWidget(), form_->TrackBar2()); // the slider has it on opening
        auto* start = form_->findChild<QWidget*>(from);
        start->setFocus();
        QTest::keyPress(start, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(form_->focusWidget(), start); // the focus moves as the key comes up
        QTest::keyRelease(start, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(form_->focusWidget(), form_->findChild<QWidget*>(to));
        form_->accept();
    }

    // A control the Tab cycle reaches shows that it has the focus: each looks otherwise with it.
    void theTabCycleShowsWhereTheFocusIs() {
        Open();
        // Listed in Tab order. The Tab that takes the focus from one control hands it to the next,
        // which the first check of the following round confirms.
        for (QWidget* control : {static_cast<QWidget*>(form_->TrackBar2()),
                                 static_cast<QWidget*>(form_->CancelButton()),
                                 static_cast<QWidget*>(form_->OKButton())}) {
            QCOMPARE(form_->focusWidget(), control);
            const QImage focused = control->grab().toImage();
            QTest::keyClick(control, Qt::Key_Tab);
            // The same control is grabbed again after losing the focus, so a difference can only
            // come from how it draws its focus.
            QVERIFY2(control->grab().toImage() != focused, qPrintable(control->objectName()));
        }
        form_->accept();
    }
};

PICTOMILL_WINDOW_TEST_MAIN(ScalingFormTest)

#include "scaling_form_test.moc"
