// SPDX-License-Identifier: Apache-2.0
// The resize dialog against a fake main window holding two pictures.

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QTimer>
#include <memory>

#include "dialogs/resize_form.h"
#include "dialogs/resize_target.h"
#include "raster/bitmap.h"
#include "support/window_test_main.h"

using namespace pictomill;

namespace {

// What the main window holds: two pictures, and a log of what the dialog asked of the viewers and
// the zoom slider.
class TFakeResizeTarget : public TResizeTarget {
public:
    TBitmap source, result;
    QStringList calls;

    TBitmap& SourcePicture() override { return source; }
    TBitmap& ResultPicture() override { return result; }
    void RepaintResult() override { calls << QStringLiteral("repaint"); }
    void RealignViewers() override { calls << QStringLiteral("realign"); }
    void SetZoomValue(double value) override { calls << QStringLiteral("zoom %1").arg(value); }
};

QSpinBox* Box(TResizeForm& form, const QString& name) {
    return form.findChild<QSpinBox*>(name);
}

} // namespace

class ResizeFormTest : public QObject {
    Q_OBJECT

private:
    TFakeResizeTarget target_;
    QWidget mainWindow_;
    std::unique_ptr<TResizeForm> form_;

    // Opens a dialog over pictures of these sizes (the source's ratio is 4:3 unless given) and
    // lets its first tick pass.
    void Open(QSize result = QSize(1000, 750), QSize source = QSize(1000, 750)) {
        target_.source = TBitmap(source.width(), source.height());
        target_.result = TBitmap(result.width(), result.height());
        form_ = std::make_unique<TResizeForm>(target_, &mainWindow_);
        form_->show();
        form_->Timer1().stop(); // the tests tick by hand
        form_->Timer1Timer();
    }

    void ExpectShown(int w, int h, int p1, int p2) {
        QCOMPARE(form_->WidthTrackbar()->value(), w);
        QCOMPARE(form_->HeightTrackbar()->value(), h);
        QCOMPARE(form_->NumberBox1()->value(), p1);
        QCOMPARE(form_->NumberBox2()->value(), p2);
    }

private slots:
    void init() {
        mainWindow_.setGeometry(100, 50, 1200, 800);
        target_.calls.clear();
    }
    void cleanup() { form_.reset(); }

    // Before the first tick the dialog shows the result's size and 100 %; the tick replaces the
    // percentages by the sizes over the source's and, locked, derives the width from the height
    // through the source's proportions.
    void openingShowsTheResultSizeUntilTheFirstTick_data() {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("p1");
        QTest::newRow("locked") << true << 400 << 40;
        QTest::newRow("free") << false << 500 << 50;
    }
    void openingShowsTheResultSizeUntilTheFirstTick() {
        QFETCH(bool, locked);
        QFETCH(int, width);
        QFETCH(int, p1);
        target_.source = TBitmap(1000, 750);
        target_.result = TBitmap(500, 300);
        form_ = std::make_unique<TResizeForm>(target_, &mainWindow_);
        QVERIFY(form_->AspectLocked());
        QVERIFY(!form_->Path1()->pixmap().isNull() && !form_->Path2()->pixmap().isNull());
        form_->show();
        form_->Timer1().stop();
        QCOMPARE(form_->ratio, 1000.0 / 750.0);
        ExpectShown(500, 300, 100, 100);
        if (!locked)
            form_->Rectangle1Click();
        form_->Timer1Timer();
        ExpectShown(width, 300, p1, 40);
    }

    // An edit, then the tick that follows it: what the four boxes show.
    void editsFollowWithinOneTick_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("p1");
        QTest::addColumn<int>("p2");
        QTest::newRow("locked width 50%") << "NumberBox1" << true << 50 << 500 << 375 << 50 << 50;
        QTest::newRow("locked height 20%") << "NumberBox2" << true << 20 << 200 << 150 << 20 << 20;
        QTest::newRow("free width 50%") << "NumberBox1" << false << 50 << 500 << 750 << 50 << 100;
        QTest::newRow("free height 1000%")
            << "NumberBox2" << false << 1000 << 1000 << 7500 << 100 << 1000;
        // 10000 pixels cannot be had: the width stops at 8000 and the percentages say so.
        QTest::newRow("locked width 1000%")
            << "NumberBox1" << true << 1000 << 8000 << 6000 << 800 << 800;
        QTest::newRow("locked width 300 px")
            << "WidthTrackbar" << true << 300 << 300 << 225 << 30 << 30;
        QTest::newRow("locked height 600 px")
            << "HeightTrackbar" << true << 600 << 800 << 600 << 80 << 80;
        QTest::newRow("free width 250 px")
            << "WidthTrackbar" << false << 250 << 250 << 750 << 25 << 100;
        // 0.13 % is shown as the least the box holds.
        QTest::newRow("free height 1 px")
            << "HeightTrackbar" << false << 1 << 1000 << 1 << 100 << 1;
    }
    void editsFollowWithinOneTick() {
        QFETCH(QString, box);
        QFETCH(bool, locked);
        QFETCH(int, value);
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(int, p1);
        QFETCH(int, p2);
        Open();
        if (!locked)
            QTest::mouseClick(form_->Rectangle1(), Qt::LeftButton);
        QCOMPARE(form_->AspectLocked(), locked);
        QCOMPARE(form_->Path1()->isVisible(), locked);
        QCOMPARE(form_->Path2()->isVisible(), !locked);
        Box(*form_, box)->setValue(value); // as the box does when the user edits it
        form_->Timer1Timer();
        ExpectShown(w, h, p1, p2);
    }

    // Enter resizes both pictures to the size on show, following up a width typed an instant
    // before; Escape leaves everything as it was.
    void enterResizesEscapeCancels_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QStringList>("calls");
        const QStringList resized = {"repaint", "realign", "zoom 0.9", "zoom 1"};
        QTest::newRow("Enter") << "WidthTrackbar" << int(Qt::Key_Return) << QSize(400, 300)
                               << resized;
        QTest::newRow("Enter with Cancel focused")
            << "CancelButton" << int(Qt::Key_Enter) << QSize(400, 300) << resized;
        QTest::newRow("Escape") << "WidthTrackbar" << int(Qt::Key_Escape) << QSize(1000, 750)
                                << QStringList();
    }
    void enterResizesEscapeCancels() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(QSize, size);
        QFETCH(QStringList, calls);
        Open(QSize(1000, 750));
        QSpinBox* width = form_->WidthTrackbar();
        width->selectAll();
        QTest::keyClicks(width, QStringLiteral("400"));
        QCOMPARE(width->value(), 400);
        QWidget* focused = form_->findChild<QWidget*>(focus);
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key(key));
        QVERIFY(!form_->isVisible());
        QCOMPARE(form_->result(), int(calls.isEmpty() ? QDialog::Rejected : QDialog::Accepted));
        QCOMPARE(QSize(target_.result.Width(), target_.result.Height()), size);
        QCOMPARE(QSize(target_.source.Width(), target_.source.Height()), size);
        QCOMPARE(target_.calls, calls);
        QVERIFY(!form_->Timer1().isActive());
    }

    // A value that keeps changing steps faster after a second's pause; a tick without a change,
    // or letting go of the mouse, brings the step back to 1.
    void aHeldArrowStepsFaster_data() {
        QTest::addColumn<int>("heldMs");
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("release");
        QTest::newRow("0.5 s, then still") << 500 << 1 << false;
        QTest::newRow("6 s, then still") << 6000 << 50 << false; // 1 + 99 x 0.5, halves to even
        QTest::newRow("10.9 s, then released") << 10900 << 99 << true;
        QTest::newRow("16 s: the ramp began again") << 16000 << 50 << true;
    }
    void aHeldArrowStepsFaster() {
        QFETCH(int, heldMs);
        QFETCH(int, step);
        QFETCH(bool, release);
        Open();
        QSpinBox* width = form_->WidthTrackbar();
        QAbstractAnimation* ramp = form_->FloatAnimation1();
        width->stepUp();
        form_->Timer1Timer();
        QCOMPARE(ramp->state(), QAbstractAnimation::Running);
        ramp->setCurrentTime(heldMs);
        QCOMPARE(width->singleStep(), step);
        const int before = width->value();
        width->stepUp();
        QCOMPARE(width->value(), before + step);
        form_->Timer1Timer(); // changed since the last tick: the ramp goes on
        QCOMPARE(ramp->state(), QAbstractAnimation::Running);
        if (release)
            QTest::mouseRelease(width, Qt::LeftButton);
        else
            form_->Timer1Timer(); // no change since the last tick
        QCOMPARE(width->singleStep(), 1);
        QCOMPARE(ramp->state(), QAbstractAnimation::Stopped);
    }

    // Holding an arrow down with the mouse, with the dialog's own timer ticking: the box repeats
    // more slowly than the timer ticks, and ticks between two repeats must not end the
    // speed-up. After a second's pause the step grows, and the value climbs ever faster.
    void holdingTheArrowSpeedsUpWithTheRealTimer() {
        Open(QSize(100, 75), QSize(100, 75));
        form_->Timer1().start();
        QSpinBox* height = form_->HeightTrackbar();
        QStyleOptionSpinBox option;
        option.initFrom(height);
        option.subControls = QStyle::SC_SpinBoxUp;
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled;
        const QPoint up =
            height->style()
                ->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, height)
                .center();
        const int start = height->value();
        QTest::mousePress(height, Qt::LeftButton, {}, up);
        QTest::qWait(2000);
        const int afterTwo = height->value();
        QTest::qWait(1500);
        const int afterThreeAndAHalf = height->value();
        QVERIFY2(height->singleStep() > 5, qPrintable(QString::number(height->singleStep())));
        QTest::mouseRelease(height, Qt::LeftButton, {}, up);
        // The last 1.5 s climbed further than the first 2 s, whose repeats were all steps of 1.
        QVERIFY2(afterThreeAndAHalf - afterTwo > afterTwo - start,
                 qPrintable(
                     QStringLiteral("%1 %2 %3").arg(start).arg(afterTwo).arg(afterThreeAndAHalf)));
        QCOMPARE(height->singleStep(), 1);
    }

    // What the menu command does: the dialog shows centred on the main window, modal, and is gone
    // once it closes.
    void executeCentresTheDialogAndFreesIt() {
        target_.source = TBitmap(10, 10);
        target_.result = TBitmap(10, 10);
        mainWindow_.show();
        QPoint at;
        bool seen = false;
        QTimer::singleShot(0, this, [&] {
            auto* form = qobject_cast<TResizeForm*>(QApplication::activeModalWidget());
            QVERIFY(form);
            seen = true;
            at = form->pos();
            QCOMPARE(form->size(), QSize(297, 182));
            QTest::keyClick(form, Qt::Key_Escape);
        });
        TResizeForm::Execute(target_, &mainWindow_);
        mainWindow_.hide();
        QVERIFY(seen);
        const QRect main = mainWindow_.frameGeometry();
        QCOMPARE(at,
                 main.topLeft() + QPoint(main.width() / 2 - 297 / 2, main.height() / 2 - 182 / 2));
        QVERIFY(mainWindow_.findChildren<TResizeForm*>().isEmpty());
    }
};

PICTOMILL_WINDOW_TEST_MAIN(ResizeFormTest)

#include "resize_form_test.moc"
