// SPDX-License-Identifier: Apache-2.0
// The donation window with a fake browser opener and a donation page address of the test's own.

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <memory>

#include "dialogs/coffee_form.h"
#include "support/window_test_main.h"

using namespace pictomill;

namespace {

const QString Address = QStringLiteral("https://coffee.example/for-the-tests");

// Points of the layer, in layer pixels: inside the button clear of its icon and text, the close
// circle's centre, a corner of the red square outside the circle, and a bare spot of the layer.
const QPointF OnButton = TCoffeeForm::Button1Rect.topLeft() + QPointF(16, 57);
const QPointF OnCircle = TCoffeeForm::Circle3Rect.center();
const QPointF InSquareCorner = TCoffeeForm::Circle3Rect.topLeft() + QPointF(3, 3);
const QPointF OnBareLayer = QPointF(1700, 1700);

bool Reddish(QRgb c) {
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 80;
}

} // namespace

class CoffeeFormTest : public QObject {
    Q_OBJECT

private:
    QWidget mainWindow_;
    std::unique_ptr<TCoffeeForm> form_;
    QStringList opened_;

    QPoint At(QPointF layerPoint) const { return form_->LayerToWindow(layerPoint).toPoint(); }
    QRgb PixelAt(QPointF layerPoint, double seconds = 0) {
        return form_->RenderFrame(seconds).pixel(At(layerPoint));
    }

private slots:
    void init() {
        opened_.clear();
        mainWindow_.setGeometry(100, 50, 1200, 800);
        form_ = std::make_unique<TCoffeeForm>(&mainWindow_, Address,
                                              [this](const QString& url) { opened_ << url; });
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        QVERIFY(form_->Spinning());
    }
    void cleanup() { form_.reset(); }

    // The button is drawn where its clicks land.
    void donateOpensTheConfiguredAddressAndCloses() {
        QCOMPARE(form_->size(), QSize(435, 496));
        const QRgb button = PixelAt(OnButton);
        QVERIFY(qBlue(button) > qRed(button) + 60);
        QTest::mouseClick(form_.get(), Qt::LeftButton, {}, At(OnButton));
        QCOMPARE(opened_, QStringList{Address});
        QVERIFY(!form_->isVisible());
        QVERIFY(!form_->Spinning());
    }

    void whatClosesTheWindow_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("closes");
        QTest::newRow("the close circle") << "circle" << true;
        QTest::newRow("Escape") << "Escape" << true;
        QTest::newRow("a click on the bare layer") << "bare" << false;
        QTest::newRow("Donate pressed, released off it") << "slip" << false;
    }
    void whatClosesTheWindow() {
        QFETCH(QString, action);
        QFETCH(bool, closes);
        if (action == "circle") {
            QTest::mouseClick(form_.get(), Qt::LeftButton, {}, At(OnCircle));
        } else if (action == "Escape") {
            QTest::keyClick(form_.get(), Qt::Key_Escape);
        } else if (action == "bare") {
            QTest::mouseClick(form_.get(), Qt::LeftButton, {}, At(OnBareLayer));
        } else {
            QTest::mousePress(form_.get(), Qt::LeftButton, {}, At(OnButton));
            QTest::mouseRelease(form_.get(), Qt::LeftButton, {}, At(OnBareLayer));
        }
        QCOMPARE(form_->isVisible(), !closes);
        QCOMPARE(form_->Spinning(), !closes);
        QVERIFY(opened_.isEmpty());
    }

    // From the bare layer onto the close circle, then on to the row's point: the red square
    // shows while the pointer is over the circle, in the state and in the picture.
    void theRedSquareFollowsThePointer_data() {
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<bool>("shown");
        QTest::newRow("stays on the circle") << OnCircle << true;
        QTest::newRow("on to the button") << OnButton << false;
        QTest::newRow("off to the bare layer") << OnBareLayer << false;
    }
    void theRedSquareFollowsThePointer() {
        QFETCH(QPointF, to);
        QFETCH(bool, shown);
        QTest::mouseMove(form_.get(), At(OnBareLayer));
        QVERIFY(!form_->RedRectangleVisible());
        QVERIFY(!Reddish(PixelAt(InSquareCorner)));
        QTest::mouseMove(form_.get(), At(OnCircle));
        QVERIFY(form_->RedRectangleVisible());
        QTest::mouseMove(form_.get(), At(to));
        QCOMPARE(form_->RedRectangleVisible(), shown);
        QCOMPARE(Reddish(PixelAt(InSquareCorner)), shown);
        QCOMPARE(form_->cursor().shape(),
                 to == OnBareLayer ? Qt::ArrowCursor : Qt::PointingHandCursor);
    }

    // The sphere turns: frames differ with the time, and a whole turn takes 7 seconds.
    void theSphereTurnsOnceEverySevenSeconds() {
        const QImage start = form_->RenderFrame(0);
        QVERIFY(form_->RenderFrame(1.5) != start);
        QCOMPARE(form_->RenderFrame(7.0), start);
        QCOMPARE(TCoffeeForm::SpinAt(3.5), 1 + 359 * 0.5);
    }

    void executeCentresTheWindowAndFreesIt() {
        form_.reset();
        mainWindow_.show();
        QPoint at;
        QTimer::singleShot(0, this, [&] {
            auto* form = qobject_cast<TCoffeeForm*>(QApplication::activeModalWidget());
            QVERIFY(form);
            at = form->pos();
            QTest::keyClick(form, Qt::Key_Escape);
        });
        TCoffeeForm::Execute(&mainWindow_, Address);
        mainWindow_.hide();
        const QRect main = mainWindow_.frameGeometry();
        QCOMPARE(at,
                 main.topLeft() + QPoint(main.width() / 2 - 435 / 2, main.height() / 2 - 496 / 2));
        QVERIFY(mainWindow_.findChildren<TCoffeeForm*>().isEmpty());
    }
};

PICTOMILL_WINDOW_TEST_MAIN(CoffeeFormTest)

#include "coffee_form_test.moc"
