// SPDX-License-Identifier: Apache-2.0
// The main window at application scales other than 100 %: its content then lives in a graphics
// proxy, and every control must answer a click through the window as it does unscaled. Clicks go
// to the window itself, at the place the control shows on screen, as a user's would.

#include <QAbstractButton>
#include <QScrollArea>
#include <QTest>
#include <memory>

#include "app/panel/drawer_handle.h"
#include "app/panel/gallery_page.h"
#include "app/panel/parameters_page.h"
#include "app/panel/thumbnail.h"
#include "app/startup/auxiliary_windows.h"
#include "app/window/main_form.h"
#include "app/window/picture_area.h"
#include "effects/media/repository.h"
#include "support/window_fixtures.h"
#include "support/window_test_main.h"
#include "widgets/fading_button.h"
#include "widgets/panel_slider.h"
#include "widgets/scaled_content.h"
#include "widgets/sliding_stack.h"
#include "effects/painting1.h"
#include "effects/pen_and_ink1.h"
#include "effects/pencil_sketch2.h"

namespace pictomill {

class ScaledWindowTest : public QObject {
    Q_OBJECT

private:
    TRepository* repository_ = nullptr;
    std::unique_ptr<TMainForm> form_;
    std::unique_ptr<TAuxiliaryWindows> windows_;

    void SetScale(double factor) {
        windows_->SetContentScale(factor);
        windows_->FormResize();
        QCoreApplication::processEvents();
    }

    // A left click through the window on widget as it shows on screen, at its centre unless
    // given.
    void ClickOnScreen(QWidget* widget, QPoint on = QPoint(-1, -1)) {
        QVERIFY(widget->isVisible());
        QWindow* window = form_->windowHandle();
        if (on.x() < 0)
            on = widget->rect().center();
        const QPoint at = window->mapFromGlobal(widget->mapToGlobal(on));
        QVERIFY2(QRect(QPoint(0, 0), window->size()).contains(at), "off the window");
        QTest::mouseMove(window, at);
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }

    void ChooseEffectByClick(EffectId id) {
        TThumbnail* thumbnail = Gallery(*form_)->Thumbnail(id);
        Gallery(*form_)
            ->findChild<QScrollArea*>("PresentedScrollBox1")
            ->ensureWidgetVisible(thumbnail);
        ClickOnScreen(thumbnail);
        QTRY_COMPARE(TabControl1(*form_)->currentWidget(),
                     static_cast<QWidget*>(ParametersPage(*form_)));
        QCOMPARE(form_->View().CurrentEffect(), id);
    }

    void GoBackByClick() {
        ClickOnScreen(ParametersPage(*form_)->findChild<QAbstractButton*>("Back_Button"));
        QTRY_COMPARE(TabControl1(*form_)->currentWidget(), static_cast<QWidget*>(Gallery(*form_)));
    }

private slots:
    void initTestCase() { repository_ = new TRepository(); }
    void cleanupTestCase() { delete repository_; }
    void init() {
        form_ = std::make_unique<TMainForm>(*repository_);
        windows_ = std::make_unique<TAuxiliaryWindows>(*form_);
        QVERIFY(ShowHandedOver(*form_, QSize(1600, 1000)));
    }
    void cleanup() {
        windows_.reset();
        form_.reset();
    }

    void aThumbnailOpensItsPageAtEveryScale_data() {
        QTest::addColumn<double>("scale");
        for (double scale : {0.33, 0.5, 1.5, 2.0, 3.0})
            QTest::addRow("%d %%", int(scale * 100 + 0.5)) << scale;
    }
    // A thumbnail that took no press got no release inside the proxy; once scaled, the window
    // must not stay broken back at 100 % either.
    void aThumbnailOpensItsPageAtEveryScale() {
        QFETCH(double, scale);
        SetScale(scale);
        ChooseEffectByClick(Painting1Effect.Id);
        GoBackByClick();
        ChooseEffectByClick(PencilSketch2Effect.Id);
        GoBackByClick();
        SetScale(1);
        ChooseEffectByClick(PenAndInk1Effect.Id);
    }

    void thePanelHidesAndReopensByClickWhenScaled_data() {
        QTest::addColumn<double>("scale");
        // At 33 % the handle shows 8 pixels wide at the window's edge, most of them under the
        // window's resize grip.
        for (double scale : {0.5, 1.5, 2.0, 3.0})
            QTest::addRow("%d %%", int(scale * 100 + 0.5)) << scale;
    }
    void thePanelHidesAndReopensByClickWhenScaled() {
        QFETCH(double, scale);
        SetScale(scale);
        ClickOnScreen(Gallery(*form_)->findChild<TFadingButton*>("HideTabButton"));
        QTRY_VERIFY(PanelSlider(*form_)->Width() <= 2);
        // Only the handle's left half shows, at the picture area's right edge.
        TDrawerHandle* handle = OpenDrawerCircle(*form_);
        QTRY_COMPARE(handle->x(), SourceImageContainer(*form_)->width() + 2 - 25);
        ClickOnScreen(handle, QPoint(handle->width() / 4, handle->height() / 2));
        QTRY_COMPARE(PanelSlider(*form_)->Width(), PanelWidth);
    }
};

} // namespace pictomill

PICTOMILL_WINDOW_TEST_MAIN(pictomill::ScaledWindowTest)
#include "scaled_window_test.moc"
