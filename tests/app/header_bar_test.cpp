// SPDX-License-Identifier: Apache-2.0
// The header bar in the window: where the zoom slider shows and when it hides, the buttons' hover
// looks, and a before/after comparison ending as the pointer leaves its button.

#include <QCursor>
#include <QDialog>
#include <QLabel>
#include <QTest>

#include "app/window/header_bar.h"
#include "app/window/image_viewer.h"
#include "app/window/main_form.h"
#include "app/window/menu_bar.h"
#include "app/window/picture_area.h"
#include "support/window_fixtures.h"
#include "support/window_test_main.h"
#include "widgets/float_slider.h"
#include "widgets/header_button.h"

using namespace pictomill;

namespace {

QRect GlobalRect(const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

void SendMouseMove(QWidget* widget, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::NoButton,
                     buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

} // namespace

class HeaderBarTest : public QObject {
    Q_OBJECT

private:
    TRepository* repository_ = nullptr;
    std::unique_ptr<TMainForm> form_;

    THeaderBar* Header() const { return HeaderToolBar(*form_); }
    TFloatSlider* Slider() const { return Header()->TrackBar1(); }

private slots:
    void initTestCase() { repository_ = new TRepository(); }
    void cleanupTestCase() { delete repository_; }
    void init() {
        form_ = std::make_unique<TMainForm>(*repository_);
        QVERIFY(ShowHandedOver(*form_, QSize(1200, 800)));
    }
    void cleanup() { form_.reset(); }

    // The slider hangs just under the zoom button and leaves the button and its label free, so
    // a click on "100%" reaches the button.
    void theZoomSliderHangsUnderTheZoomButton() {
        THeaderButton* zoom = Header()->ZoomButton2();
        Header()->ZoomButton2MouseEnter();
        QVERIFY(Slider()->isVisible());
        const QRect button = GlobalRect(zoom);
        const QRect slider = GlobalRect(Slider());
        QCOMPARE(slider.left(), button.left());
        QCOMPARE(slider.top(), button.bottom() + 1);
        QVERIFY(!slider.intersects(button));
        const QPoint label = Header()->PCLabel()->geometry().center();
        QCOMPARE(form_->childAt(form_->mapFromGlobal(zoom->mapToGlobal(label))),
                 static_cast<QWidget*>(zoom));
    }

    // Once shown, the slider hides when the pointer moves over the header's own background or
    // comes onto the menu bar.
    void theZoomSliderHidesOverTheHeaderAndTheMenuBar_data() {
        QTest::addColumn<bool>("menuBar");
        QTest::newRow("header background") << false;
        QTest::newRow("menu bar") << true;
    }
    void theZoomSliderHidesOverTheHeaderAndTheMenuBar() {
        QFETCH(bool, menuBar);
        Header()->ZoomButton2MouseEnter();
        QVERIFY(Slider()->isVisible());
        if (menuBar) {
            QEnterEvent enter(QPointF(300, 20), QPointF(300, 20), QPointF(300, 20));
            QApplication::sendEvent(MenuBar1(*form_), &enter);
        } else {
            SendMouseMove(Header(), QPoint(Header()->width() / 2, 5), Qt::NoButton);
        }
        QVERIFY(!Slider()->isVisible());
        QVERIFY(!Header()->ZoomButton2()->Highlighted());
    }

    // The help icon is yellow on black, and blue once the button turns white.
    void theHelpIconChangesColourUnderThePointer_data() {
        QTest::addColumn<bool>("entered");
        QTest::addColumn<QColor>("ink");
        QTest::newRow("at rest") << false << QColor(0xFF, 0xCB, 0x03);
        QTest::newRow("under the pointer") << true << QColor(0x00, 0x34, 0xFC);
    }
    void theHelpIconChangesColourUnderThePointer() {
        QFETCH(bool, entered);
        QFETCH(QColor, ink);
        THeaderButton* help = Header()->HelpButton();
        if (entered) {
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QApplication::sendEvent(help, &enter);
        }
        QCOMPARE(help->Highlighted(), entered);
        const QImage shot = help->grab().toImage();
        QVERIFY(shot.pixelColor(help->width() / 2, 2) ==
                (entered ? QColor(Qt::white) : QColor(Qt::black)));
        bool found = false;
        for (int y = 0; y < shot.height() && !found; ++y)
            for (int x = 0; x < shot.width() && !found; ++x)
                found = shot.pixelColor(x, y) == ink;
        QVERIFY(found);
    }

    // The crop button stays white while the crop tool is on, and turns black when left after it.
    void theCropButtonStaysLitWhileCropping() {
        THeaderButton* crop = Header()->CropButton();
        QTest::mouseClick(crop, Qt::LeftButton);
        QVERIFY(SourceImageContainer(*form_)->Cropping);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(crop, &leave);
        QVERIFY(crop->Highlighted());
        QTest::mouseClick(crop, Qt::LeftButton); // the tool ends
        QVERIFY(!SourceImageContainer(*form_)->Cropping);
        QApplication::sendEvent(crop, &leave);
        QVERIFY(!crop->Highlighted());
    }

    // Dragging off the before/after button with the button held ends the comparison at once.
    void leavingBeforeAfterWhilePressedShowsTheResult() {
        THeaderButton* button = Header()->BeforeAfterButton();
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(30, 16));
        QVERIFY(SourceImage(*form_)->isVisible());
        QVERIFY(!DestImage(*form_)->isVisible());
        SendMouseMove(button, QPoint(30, 100), Qt::LeftButton);
        QVERIFY(!SourceImage(*form_)->isVisible());
        QVERIFY(DestImage(*form_)->isVisible());
        QVERIFY(!button->Highlighted());
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(30, 100));
        QVERIFY(DestImage(*form_)->isVisible());
    }

    // A menu or a modal dialog that opens while the pointer is over a button takes the leave
    // events from it; once it closes with the pointer elsewhere, the button is black again. With
    // the pointer back over it, it stays white.
    void aButtonIsNotLeftLitByAWindowClosingOverIt_data() {
        QTest::addColumn<bool>("menu");
        QTest::addColumn<bool>("pointerStays");
        QTest::newRow("menu, pointer away") << true << false;
        QTest::newRow("dialog, pointer away") << false << false;
        QTest::newRow("menu, pointer back") << true << true;
    }
    void aButtonIsNotLeftLitByAWindowClosingOverIt() {
        QFETCH(bool, menu);
        QFETCH(bool, pointerStays);
        THeaderButton* open = Header()->OpenButton();
        const QPoint onButton = open->mapToGlobal(open->rect().center());
        QCursor::setPos(onButton);
        QTest::mouseMove(form_->windowHandle(), form_->windowHandle()->mapFromGlobal(onButton));
        QTRY_VERIFY(open->Highlighted());
        QWidget* over = nullptr;
        QDialog dialog(form_.get());
        if (menu) {
            FileMenu(*form_)->popup(onButton);
            over = FileMenu(*form_);
        } else {
            dialog.resize(300, 200);
            dialog.open();
            over = &dialog;
        }
        QVERIFY(QTest::qWaitForWindowExposed(over));
        QCursor::setPos(pointerStays ? onButton : form_->mapToGlobal(QPoint(600, 500)));
        over->close();
        // As the window comes back, X11 has Qt send an enter to the control under the place
        // where it last saw the pointer, which is the button, whatever the pointer did meanwhile.
        QEnterEvent stale(open->rect().center(), open->rect().center(), onButton);
        QApplication::sendEvent(open, &stale);
        QCoreApplication::processEvents();
        if (pointerStays) {
            QTest::qWait(50);
            QVERIFY(open->Highlighted());
        } else {
            QTRY_VERIFY(!open->Highlighted());
        }
    }
};

PICTOMILL_WINDOW_TEST_MAIN(HeaderBarTest)

#include "header_bar_test.moc"
