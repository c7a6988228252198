// SPDX-License-Identifier: Apache-2.0
// TScaledContent with a plain content: the content's size and drawn size at each factor, and
// the mouse, wheel, keyboard, cursor and a pop-up menu reaching its controls through the scale,
// with pointer events entering at the native window under the pointer, as the windowing system
// delivers them.

#include <QApplication>
#include <QGraphicsView>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>
#include <memory>

#include "support/window_test_main.h"
#include "widgets/scaled_content.h"

using namespace pictomill;

namespace {

// A patch of the content that remembers what reached it.
class TRecorder : public QWidget {
public:
    explicit TRecorder(QWidget* parent)
        : QWidget(parent) {
        setFixedSize(120, 80);
        setCursor(Qt::PointingHandCursor);
    }
    QPoint pressedAt{-1, -1};
    int wheelDelta = 0;
    int enters = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override { pressedAt = event->position().toPoint(); }
    void wheelEvent(QWheelEvent* event) override { wheelDelta += event->angleDelta().y(); }
    void enterEvent(QEnterEvent*) override { ++enters; }
};

struct TContent {
    QWidget* root;
    TRecorder* recorder;
    QLineEdit* edit;
    QPushButton* button;
};

TContent MakeContent() {
    auto* root = new QWidget;
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(10, 10, 10, 10);
    TContent c{root, new TRecorder(root), new QLineEdit(root), new QPushButton("Menu", root)};
    column->addWidget(c.recorder);
    column->addWidget(c.edit);
    column->addWidget(c.button);
    column->addStretch(1);
    return c;
}

// Where a point of a control shows in the test's window, as the user sees it.
QPoint InWindow(const QWidget* window, const QWidget* control, QPointF local) {
    return window->mapFromGlobal(control->mapToGlobal(local)).toPoint();
}

} // namespace

class ScaledContentTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QWidget> window_;
    TScaledContent* host_ = nullptr;
    TContent content_{};

    // The native window that the windowing system hands a pointer event at this point of the
    // test's window to, and the point in it: the view's own while the content is scaled.
    std::pair<QWindow*, QPoint> WindowAt(QPoint at) const {
        QWidget* viewport = host_->View() ? host_->View()->viewport() : nullptr;
        if (viewport && viewport->isVisible())
            return {viewport->windowHandle(), viewport->mapFrom(window_.get(), at)};
        return {window_->windowHandle(), at};
    }
    void MouseMove(QPoint at) {
        const auto [window, local] = WindowAt(at);
        QTest::mouseMove(window, local);
    }
    void MouseClick(QPoint at) {
        const auto [window, local] = WindowAt(at);
        QTest::mouseClick(window, Qt::LeftButton, {}, local);
    }

    // A new factor takes effect at once; where the view's native window lies on the screen is
    // known once the windowing system has answered.
    void Scale(double factor) {
        host_->SetScale(factor);
        QCoreApplication::processEvents();
    }

private slots:
    void init() {
        window_ = std::make_unique<QWidget>();
        content_ = MakeContent();
        host_ = new TScaledContent(content_.root, window_.get());
        host_->setGeometry(20, 30, 600, 400);
        window_->resize(640, 460);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    void cleanup() { window_.reset(); }

    void theContentFillsTheHostAtTheFactor_data() {
        QTest::addColumn<double>("factor");
        QTest::addColumn<QSize>("inner");
        QTest::newRow("1") << 1.0 << QSize(600, 400);
        QTest::newRow("2") << 2.0 << QSize(300, 200);
        QTest::newRow("0.5") << 0.5 << QSize(1200, 800);
        QTest::newRow("1/1.5") << 1 / 1.5 << QSize(900, 600);
        QTest::newRow("2.4, rounded up") << 2.4 << QSize(250, 167);
    }
    void theContentFillsTheHostAtTheFactor() {
        QFETCH(double, factor);
        QFETCH(QSize, inner);
        Scale(factor);
        QCOMPARE(host_->Scale(), factor);
        QCOMPARE(host_->geometry(), QRect(20, 30, 600, 400));
        QCOMPARE(content_.root->size(), inner);
        // The recorder is drawn, and found on the screen, at factor times its size.
        const QPoint topLeft = InWindow(window_.get(), content_.recorder, QPointF(0, 0));
        const QPoint bottomRight = InWindow(window_.get(), content_.recorder, QPointF(120, 80));
        QCOMPARE(topLeft,
                 QPoint(20 + int(std::lround(10 * factor)), 30 + int(std::lround(10 * factor))));
        QCOMPARE(bottomRight - topLeft,
                 QPoint(int(std::lround(120 * factor)), int(std::lround(80 * factor))));
        // A control laid out to the content's width reaches the host's right edge.
        QCOMPARE(
            InWindow(window_.get(), content_.edit, QPointF(content_.edit->width() + 10, 0)).x(),
            20 + 600);
    }

    void inputReachesTheControlsThroughTheScale_data() {
        QTest::addColumn<double>("factor");
        QTest::newRow("1") << 1.0;
        QTest::newRow("2") << 2.0;
        QTest::newRow("1/1.5") << 1 / 1.5;
    }
    void inputReachesTheControlsThroughTheScale() {
        QFETCH(double, factor);
        Scale(factor);
        TRecorder* recorder = content_.recorder;

        MouseMove(InWindow(window_.get(), recorder, QPointF(60, 40)));
        QTRY_VERIFY(recorder->enters > 0);
        QWidget* surface =
            host_->View() && host_->View()->isVisible() ? host_->View()->viewport() : recorder;
        QCOMPARE(surface->cursor().shape(), Qt::PointingHandCursor);

        MouseClick(InWindow(window_.get(), recorder, QPointF(30, 20)));
        QVERIFY((recorder->pressedAt - QPoint(30, 20)).manhattanLength() <= 1);

        const auto [window, local] = WindowAt(InWindow(window_.get(), recorder, QPointF(60, 40)));
        QWheelEvent wheel(local, window->mapToGlobal(QPointF(local)), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window, &wheel);
        QCOMPARE(recorder->wheelDelta, 120);

        MouseClick(InWindow(window_.get(), content_.edit, QPointF(20, 8)));
        QTRY_VERIFY(content_.edit->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc"));
        QCOMPARE(content_.edit->text(), QStringLiteral("abc"));
    }

    // A menu that belongs to the content opens under its button and its item answers a click.
    void aPopUpMenuOfTheContentWorks_data() {
        QTest::addColumn<double>("factor");
        QTest::newRow("1") << 1.0;
        QTest::newRow("2") << 2.0;
        QTest::newRow("0.5") << 0.5;
    }
    void aPopUpMenuOfTheContentWorks() {
        QFETCH(double, factor);
        Scale(factor);
        auto* menu = new QMenu(content_.button);
        bool triggered = false;
        menu->addAction(QStringLiteral("First"));
        connect(menu->addAction(QStringLiteral("Second")), &QAction::triggered, this,
                [&] { triggered = true; });
        menu->popup(content_.button->mapToGlobal(QPoint(0, content_.button->height())));
        QTRY_VERIFY(menu->isVisible());
        // Opened just under the button, where the user sees it.
        const QPoint menuTop = InWindow(window_.get(), menu, QPointF(0, 0));
        const QPoint buttonBottom =
            InWindow(window_.get(), content_.button, QPointF(0, content_.button->height()));
        QVERIFY2((menuTop - buttonBottom).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("menu at %1,%2, button bottom at %3,%4")
                                .arg(menuTop.x())
                                .arg(menuTop.y())
                                .arg(buttonBottom.x())
                                .arg(buttonBottom.y())));
        QAction* second = menu->actions().at(1);
        const QPoint item =
            InWindow(window_.get(), menu, QRectF(menu->actionGeometry(second)).center());
        MouseMove(item);
        MouseClick(item);
        QTRY_VERIFY(triggered);
        QTRY_VERIFY(!menu->isVisible());
    }

    // Back at 1 the content is an ordinary child again, with what was typed into it.
    void returningToOneKeepsTheContent() {
        content_.edit->setText(QStringLiteral("kept"));
        Scale(2);
        QCOMPARE(content_.root->parentWidget(), nullptr);
        Scale(1);
        QCOMPARE(content_.root->parentWidget(), host_);
        QVERIFY(content_.root->isVisible());
        QVERIFY(!host_->View()->isVisible());
        QCOMPARE(content_.root->geometry(), QRect(0, 0, 600, 400));
        QCOMPARE(content_.edit->text(), QStringLiteral("kept"));
        QCOMPARE(InWindow(window_.get(), content_.recorder, QPointF(0, 0)), QPoint(30, 40));
    }
};

PICTOMILL_WINDOW_TEST_MAIN(ScaledContentTest)

#include "scaled_content_test.moc"
