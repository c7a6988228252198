// SPDX-License-Identifier: Apache-2.0
// The window's own frame: the menus, the circles, the resize handler's layout and minimum size,
// the help message, and the side panel's collapsing and re-opening.

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QtMath>
#include <cmath>

#include "app/panel/drawer_handle.h"
#include "app/panel/gallery_page.h"
#include "app/panel/parameters_page.h"
#include "app/startup/app_style.h"
#include "app/startup/program_settings.h"
#include "app/window/header_bar.h"
#include "app/window/main_form.h"
#include "app/window/menu_bar.h"
#include "app/window/picture_area.h"
#include "support/window_fixtures.h"
#include "support/window_test_main.h"
#include "widgets/fading_button.h"
#include "widgets/header_button.h"
#include "widgets/panel_slider.h"
#include "widgets/scaled_content.h"
#include "widgets/sliding_stack.h"
#include "widgets/window_circle.h"
#include "effects/painting2.h"
#include "effects/pencil_sketch1.h"

using namespace pictomill;

namespace {

// Builds the event and delivers it with sendEvent, so the widget has handled it when the call
// returns. The real pointer is never moved, and its place on the screen does not decide the
// outcome.
void SendEnterOrLeave(QWidget* widget, bool enter) {
    if (enter) {
        QEnterEvent event(QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)),
                          widget->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(widget, &event);
    } else {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(widget, &event);
    }
}

} // namespace

// Qt Test runs init() and cleanup() around each row of each test, so every row starts with a new
// form shown at 1200 x 800, and many expected positions below rest on that width. A slot ending in
// _data fills the table for the slot of the same name, which reads its row with QFETCH. Changes
// are made through the form, and the results are read back from its widgets. Checks of anything
// that slides, fades or depends on the window system use the QTRY macros, which keep the event
// loop running while they wait.
class WindowChromeTest : public QObject {
    Q_OBJECT

private:
    // Owned here and shared by all the forms of the run. It is passed to each form by reference,
    // so it is deleted in cleanupTestCase(), after cleanup() has destroyed the last form.
    TRepository* repository_ = nullptr;
    std::unique_ptr<TMainForm> form_;

    // Polls for up to 3 seconds while the panel slides. On a timeout the macro marks the test as
    // failed but returns from this helper alone, so the caller carries on with its next line.
    void WaitForPanel(int width) {
        QTRY_COMPARE_WITH_TIMEOUT(TabControl1(*form_)->width(), width, 3000);
    }

private slots:
    void initTestCase() { repository_ = new TRepository(); }
    void cleanupTestCase() { delete repository_; }
    void init() {
        form_ = std::make_unique<TMainForm>(*repository_);
        // A failure here makes Qt Test skip the test function for that row, so the tests can take
        // a shown form for granted.
        QVERIFY(ShowHandedOver(*form_, QSize(1200, 800)));
    }
    void cleanup() { form_.reset(); }

    void theWindowHasItsCaptionAndNoPlatformFrame() {
        QCOMPARE(form_->windowTitle(), QStringLiteral("Pictomill 4.00"));
        QVERIFY(form_->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(MenuBar1(*form_)->height(), 40);
    }

    // Every item sits in its menu with its shortcut; the items whose windows are not wired yet
    // stay disabled.
    void menuItems_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("open") << "OpenImageMenuItem"
                              << "&File" << QKeySequence("Ctrl+O") << true;
        QTest::newRow("save") << "SaveMenuItem"
                              << "&File" << QKeySequence("Ctrl+S") << true;
        QTest::newRow("quit") << "QuitMenuItem"
                              << "&File" << QKeySequence("Ctrl+Q") << true;
        QTest::newRow("resize") << "ResizeMenuItem"
                                << "&Edit" << QKeySequence("Ctrl+R") << false;
        QTest::newRow("scale") << "ScalingMenuItem"
                               << "&Settings" << QKeySequence() << false;
        QTest::newRow("help") << "HelpMenuItem"
                              << "&Help" << QKeySequence(Qt::Key_F1) << true;
        QTest::newRow("about") << "AboutMenuItem"
                               << "&Help" << QKeySequence() << true;
    }
    void menuItems() {
        QFETCH(QString, name);
        QFETCH(QString, menu);
        QFETCH(QKeySequence, shortcut);
        QFETCH(bool, enabled);
        auto* action = form_->findChild<QAction*>(name);
        QVERIFY(action);
        QCOMPARE(action->shortcut(), shortcut);
        QCOMPARE(action->isEnabled(), enabled);
        if (menu.isEmpty()) {
            QVERIFY(!action->menu());
            QVERIFY(MenuBar1(*form_)->actions().contains(action)); // a top-level item
        } else {
            QVERIFY(MenuTitled(MenuBar1(*form_), menu));
            QVERIFY(MenuTitled(MenuBar1(*form_), menu)->actions().contains(action));
        }
        // The key press is tried just for the rows with an enabled item and a shortcut: open,
        // save, quit and help. A disabled action does not answer its shortcut, and an empty
        // sequence has no key to press.
        if (shortcut.isEmpty() || !enabled)
            return;
        // Qt delivers a window's shortcuts while that window is active, so the key must wait for
        // the activation.
        form_->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), form_.get());
        // Disconnected first: the test only sees that the key reaches the action.
        action->disconnect();
        // The spy has to come after disconnect(), which drops all receivers of the action's
        // signals and would cut the spy off too.
        QSignalSpy triggered(action, &QAction::triggered);
        // The sequence's first combination is split into key and modifiers: Ctrl+O becomes Key_O
        // with ControlModifier, and F1 has no modifier.
        QTest::keyClick(form_.get(), shortcut[0].key(), shortcut[0].keyboardModifiers());
        QCOMPARE(triggered.size(), 1);
    }

    // Once given its command, an item is enabled and runs it; the coffee button's press too.
    void commandsGivenLaterRunFromTheirItems_data() {
        QTest::addColumn<QString>("item");
        QTest::newRow("resize") << "ResizeMenuItem";
        QTest::newRow("scale") << "ScalingMenuItem";
        QTest::newRow("coffee") << "CoffeeButton";
    }
    // The menu rows look up the action by its object name after the command is set, while the
    // coffee row goes through the mouse and returns early because there is no action to look up.
    void commandsGivenLaterRunFromTheirItems() {
        QFETCH(QString, item);
        int runs = 0;
        auto command = [&runs] { ++runs; };
        if (item == QLatin1String("CoffeeButton")) {
            form_->Actions().SetCoffeeCommand(command);
            // A press without a release: the command has to run on the press itself, not on a
            // completed click.
            QTest::mousePress(CoffeeButton(*form_), Qt::LeftButton);
            QCOMPARE(runs, 1);
            return;
        }
        (item == QLatin1String("ResizeMenuItem") ? form_->Actions().SetResizeCommand(command)
                                                 : form_->Actions().SetScalingCommand(command));
        auto* action = form_->findChild<QAction*>(item);
        // Checked before trigger(), which does nothing on a disabled action. menuItems() expects
        // these two items disabled in a new form, so setting the command must be what enables
        // them.
        QVERIFY(action->isEnabled());
        action->trigger();
        QCOMPARE(runs, 1);
    }

    // The resize handler's positions, each in its parent's coordinates: the header's right-hand
    // buttons 30 from the end and 5 apart, the circles 8 from the end and 8 apart, and the
    // drawer handle half over the panel's edge, halfway down it.
    void formResizePlacesTheChrome_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("buttons"); // share, coffee, help
        QTest::addColumn<QList<int>>("circles"); // Circle3, Circle2, Circle1
        // Share ends at 1200 - 30 = 1170 and starts at 1106, so a button is 64 wide, and each one
        // further left starts 64 + 5 = 69 earlier: 1037, then 968. A circle is 40 wide: 1200 - 8 -
        // 40 = 1152, then steps of 48 to 1104 and 1056. At a width of 700 the distances from the
        // right end are the same.
        QTest::newRow("1200") << 1200 << QList<int>{1106, 1037, 968}
                              << QList<int>{1152, 1104, 1056};
        QTest::newRow("700") << 700 << QList<int>{606, 537, 468} << QList<int>{652, 604, 556};
    }
    void formResizePlacesTheChrome() {
        QFETCH(int, width);
        QFETCH(QList<int>, buttons);
        QFETCH(QList<int>, circles);
        form_->resize(width, 600);
        // The header gets its new width as the resize is processed, so the positions are read
        // after it has arrived.
        QTRY_COMPARE(HeaderToolBar(*form_)->width(), width);
        THeaderBar* header = HeaderToolBar(*form_);
        QCOMPARE((QList<int>{header->ShareButton()->x(), header->CoffeeButton()->x(),
                             header->HelpButton()->x()}),
                 buttons);
        TMenuBar* bar = MenuBar1(*form_);
        QCOMPARE((QList<int>{bar->Circle3()->x(), bar->Circle2()->x(), bar->Circle1()->x()}),
                 circles);
        // Each highlight square must start at the same x as its circle, here the close circle and,
        // on the next line, Circle1.
        QCOMPARE(bar->findChild<QWidget*>("RedRectangle")->x(), circles[0]);
        QCOMPARE(bar->findChild<QWidget*>("GreyRectangle1")->x(), circles[2]);
        // At a width of 1200 the handle's x is 1175. The other 25 taken off half the panel's
        // height centres it vertically.
        QCOMPARE(OpenDrawerCircle(*form_)->pos(),
                 QPoint(width - 25, TabControl1(*form_)->height() / 2 - 25));
    }

    // Where the header is too narrow for the right-hand buttons beside the others (the smallest
    // window, or the content enlarged), they give way, the coffee button first, then help, then
    // save: no button covers another.
    void noHeaderButtonCoversAnother_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QStringList>("gone");
        // Width divided by scale explains the rows: 1200 and 700 lose no button, 640 loses one,
        // 1200 / 2 = 600 loses two, and 640 / 1.5 = 427 and 1200 / 3 = 400 lose three.
        QTest::newRow("1200 x 800") << QSize(1200, 800) << 1.0 << QStringList{};
        QTest::newRow("700 x 500") << QSize(700, 500) << 1.0 << QStringList{};
        QTest::newRow("640 x 480") << QSize(640, 480) << 1.0 << QStringList{"CoffeeButton"};
        QTest::newRow("640 x 480 at 150 %")
            << QSize(640, 480) << 1.5 << QStringList{"CoffeeButton", "HelpButton", "ShareButton"};
        QTest::newRow("1200 x 800 at 200 %")
            << QSize(1200, 800) << 2.0 << QStringList{"CoffeeButton", "HelpButton"};
        QTest::newRow("1200 x 800 at 300 %")
            << QSize(1200, 800) << 3.0 << QStringList{"CoffeeButton", "HelpButton", "ShareButton"};
    }
    // Compares the visible buttons pair by pair and collects the names of the hidden ones, then
    // goes back to normal size to see that the hiding is undone.
    void noHeaderButtonCoversAnother() {
        QFETCH(QSize, size);
        QFETCH(double, scale);
        QFETCH(QStringList, gone);
        form_->ScaledContent()->SetScale(scale);
        form_->resize(size);
        QTRY_COMPARE(form_->size(), size);
        // Called directly so that the header is laid out for both the new scale and the new size
        // before the buttons are looked at.
        form_->FormResize();
        const QList<THeaderButton*> buttons =
            HeaderToolBar(*form_)->findChildren<THeaderButton*>(Qt::FindDirectChildrenOnly);
        // Fixing the count keeps the loops below from passing on an empty list. A button added to
        // the header or taken from it changes this number.
        QCOMPARE(buttons.size(), 9);
        QStringList hidden;
        for (THeaderButton* button : buttons) {
            // isVisibleTo() asks whether the button would show if the header did, so the answer
            // does not depend on the state of the window around it.
            if (!button->isVisibleTo(HeaderToolBar(*form_))) {
                hidden << button->objectName();
                continue;
            }
            // A button is not compared with itself, and hidden buttons are passed over because
            // their old geometry may still overlap a visible one.
            for (THeaderButton* other : buttons)
                QVERIFY2(other == button || !other->isVisibleTo(HeaderToolBar(*form_)) ||
                             !button->geometry().intersects(other->geometry()),
                         qPrintable(button->objectName() + " covers " + other->objectName()));
        }
        // Both lists are sorted because the hidden names come in child order and the expected ones
        // in the order of the row.
        hidden.sort();
        gone.sort();
        QCOMPARE(hidden, gone);
        form_->ScaledContent()->SetScale(1);
        form_->resize(1200, 800);
        QTRY_COMPARE(form_->size(), QSize(1200, 800));
        form_->FormResize(); // as a change of scale runs it
        for (THeaderButton* button : buttons)
            QVERIFY(button->isVisibleTo(HeaderToolBar(*form_)));
    }

    // The drawer handle's edge stands out from the dark area behind it, even at the faintest
    // point of its pulse.
    void theDrawerHandleStandsOutFromTheBackground() {
        TDrawerHandle* handle = OpenDrawerCircle(*form_);
        // The pulse is stopped before the opacity is set, so that the animation cannot change the
        // value again before the handle is drawn.
        handle->SetPulsing(false);
        handle->SetOpacity(0.4);
        QImage shown(handle->size(), QImage::Format_RGB32);
        shown.fill(QColor(0x26, 0x26, 0x26)); // the program's window colour
        // DrawChildren is passed without DrawWindowBackground, which the default flags include, so
        // the colour filled in above stays behind the handle and its translucent parts blend with
        // it.
        handle->render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
        const double r = TDrawerHandle::Side / 2.0;
        // The fill colour has a grey value of 38. With the corner left at that, the rim must reach
        // at least 78, since nothing can be 40 darker.
        const int behind = qGray(shown.pixel(0, 0)); // outside the circle
        // Nine points from 100 to 260 degrees, all on the left half of the circle, the half that
        // stays inside the window when the handle sits on its right edge.
        for (int degrees = 100; degrees <= 260; degrees += 20) {
            const double a = qDegreesToRadians(double(degrees));
            // Samples 1.5 pixels inside the circle's edge. The sine is subtracted because y grows
            // downwards in an image. With r = 25, 180 degrees gives x = int(25 - 23.5) = 1.
            const QPoint rim(int(r + (r - 1.5) * std::cos(a)), int(r - (r - 1.5) * std::sin(a)));
            QVERIFY2(std::abs(qGray(shown.pixel(rim)) - behind) >= 40,
                     qPrintable(QStringLiteral("%1 degrees: %2 on %3")
                                    .arg(degrees)
                                    .arg(qGray(shown.pixel(rim)))
                                    .arg(behind)));
        }
    }

    // Draw stays within reach however short the panel is: when the page cannot show Draw and
    // Back without scrolling, they stand in a bar under the scrolling part.
    void theDrawButtonIsWithinReach_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("pinned");
        QTest::newRow("1200 x 1000") << QSize(1200, 1000) << 1.0 << false;
        QTest::newRow("1200 x 800") << QSize(1200, 800) << 1.0 << true;
        QTest::newRow("640 x 480") << QSize(640, 480) << 1.0 << true;
        QTest::newRow("1200 x 800 at 200 %") << QSize(1200, 800) << 2.0 << true;
    }
    // Opens the parameters page at the row's size and scale, checks that both buttons lie wholly
    // inside the page, then enlarges the window and expects them back in their usual place.
    void theDrawButtonIsWithinReach() {
        QFETCH(QSize, size);
        QFETCH(double, scale);
        QFETCH(bool, pinned);
        form_->ScaledContent()->SetScale(scale);
        form_->resize(size);
        QTRY_COMPARE(form_->size(), size);
        form_->EffectThumbnailClick(Painting2Effect.Id);
        TParametersPage* page = ParametersPage(*form_);
        QTRY_COMPARE(TabControl1(*form_)->currentWidget(), static_cast<QWidget*>(page));
        // Waited for, because the page settles into its pinned or unpinned layout while events are
        // processed.
        QTRY_COMPARE(page->ButtonsPinned(), pinned);
        for (QPushButton* button : {page->DrawButton(), page->BackButton()}) {
            QVERIFY(button->isVisible());
            // Mapped into the page's coordinates, so the check holds whichever parent the button
            // has at the moment, the scrolled content or the bar.
            const QRect onPage(button->mapTo(page, QPoint(0, 0)), button->size());
            QVERIFY2(page->rect().contains(onPage),
                     qPrintable(QStringLiteral("%1 at %2,%3 on a page %4 high")
                                    .arg(button->objectName())
                                    .arg(onPage.x())
                                    .arg(onPage.y())
                                    .arg(page->height())));
        }
        form_->ScaledContent()->SetScale(1);
        form_->resize(1200, 1000);
        QTRY_VERIFY(!page->ButtonsPinned());
        // Unpinning must hand the button back to the scrolled content as well as move it: the
        // geometry on the next line is relative to that parent, and its bottom there is 592 + 57 =
        // 649.
        QCOMPARE(page->DrawButton()->parentWidget(), page->Content());
        QCOMPARE(page->DrawButton()->geometry(), QRect(80, 592, 140, 57));
        // Back is clicked after the buttons have returned to the content, which shows that it
        // still works after a change of parent.
        QTest::mouseClick(page->BackButton(), Qt::LeftButton);
        QTRY_COMPARE(TabControl1(*form_)->currentWidget(), static_cast<QWidget*>(Gallery(*form_)));
    }

    // With the program's look, a button reached with Tab shows a ring that it does not show
    // otherwise.
    void aButtonReachedWithTabShowsARing() {
        // The style sheet and palette belong to the whole application and outlive this form, so
        // they are kept here and put back at the end for the tests that follow.
        const QString sheet = qApp->styleSheet();
        const QPalette palette = qApp->palette();
        ApplyAppStyle(*qApp);
        form_->EffectThumbnailClick(Painting2Effect.Id);
        TParametersPage* page = ParametersPage(*form_);
        QTRY_COMPARE(TabControl1(*form_)->currentWidget(), static_cast<QWidget*>(page));
        form_->activateWindow();
        // A widget has the focus only while its window is active, and hasFocus() below relies on
        // that.
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        for (QPushButton* button : page->findChildren<QPushButton*>()) {
            if (!button->isVisible())
                continue;
            // Takes away a focus the button may already have, so that the first picture is the one
            // without a ring.
            button->clearFocus();
            const QImage plain = button->grab().toImage();
            // The focus is given with the reason Tab would give, since a style may draw the ring
            // for keyboard focus alone. Any difference in pixels from the plain picture then
            // counts.
            button->setFocus(Qt::TabFocusReason);
            QVERIFY(button->hasFocus());
            QVERIFY2(button->grab().toImage() != plain, qPrintable(button->objectName()));
        }
        qApp->setStyleSheet(sheet);
        qApp->setPalette(palette);
    }

    // Once the content shows, the window keeps at least 640 x 480; before that it has no minimum.
    void theMinimumSizeHoldsOnceTheContentShows_data() {
        QTest::addColumn<bool>("handedOver");
        QTest::addColumn<QSize>("size");
        QTest::newRow("handed over") << true << QSize(640, 480);
        QTest::newRow("before the hand-over") << false << QSize(500, 400);
    }
    // The same request for 500 x 400 is made in both rows. The form from init() has been handed
    // over and must stay at 640 x 480, while the other must take the size as asked.
    void theMinimumSizeHoldsOnceTheContentShows() {
        QFETCH(bool, handedOver);
        QFETCH(QSize, size);
        if (!handedOver) {
            // Replaces the form from init() with one that is shown but not handed over. The new
            // form is built before the old one is destroyed, so both exist for a moment.
            form_ = std::make_unique<TMainForm>(*repository_);
            form_->show();
        }
        form_->resize(500, 400);
        // The next line compares without waiting, so the handler is run here to have its effect in
        // place by then.
        form_->FormResize();
        QCOMPARE(form_->size(), size);
    }

    // Collapsing from either page leaves the panel 2 wide and the handle half showing at the
    // window's right; the handle or an opened picture brings the panel back.
    void theSidePanelCollapsesAndReopens_data() {
        QTest::addColumn<bool>("fromParameters");
        QTest::addColumn<bool>("byOpeningAPicture");
        QTest::newRow("gallery, handle") << false << false;
        QTest::newRow("parameters, handle") << true << false;
        QTest::newRow("gallery, opened picture") << false << true;
    }
    // Hides the panel with the button of the page in front, checks the collapsed layout, then
    // re-opens it in the row's way and expects the full panel width.
    void theSidePanelCollapsesAndReopens() {
        QFETCH(bool, fromParameters);
        QFETCH(bool, byOpeningAPicture);
        if (fromParameters)
            form_->EffectThumbnailClick(PencilSketch1Effect.Id);
        TFadingButton* hide = fromParameters ? ParametersPage(*form_)->HideParamTab()
                                             : Gallery(*form_)->HideTabButton();
        // The page and its button may still be coming into view, and a click sent before the
        // button is visible would not test it.
        QTRY_VERIFY(hide->isVisible());
        QTest::mouseClick(hide, Qt::LeftButton);
        WaitForPanel(TPanelSlider::CollapsedWidth);
        // The picture area takes all that the panel gives up: 1200 - 2 = 1198.
        QCOMPARE(SourceImageContainer(*form_)->width(), 1200 - 2);
        // Polled, as the handle may reach its place later than the panel reaches its width. At x =
        // 1175, 25 pixels of it lie inside the window.
        QTRY_COMPARE(OpenDrawerCircle(*form_)->x(), 1200 - 25);
        QVERIFY(OpenDrawerCircle(*form_)->isVisible());

        if (byOpeningAPicture) {
            // Replaces the question for a file name, so that if it is asked it returns at once and
            // no dialog holds up the test. It has to be set before OpenNewPicture().
            form_->AskOpenFileName = [] { return QString(); };
            form_->OpenNewPicture(QString());
        } else {
            // The point is 10 from the handle's left side, within the 25 pixels that are inside
            // the window.
            QTest::mouseClick(OpenDrawerCircle(*form_), Qt::LeftButton, {}, QPoint(10, 25));
        }
        WaitForPanel(PanelWidth);
        QCOMPARE(SourceImageContainer(*form_)->width(), 1200 - PanelWidth);
    }

    void eachCircleShowsItsHighlightUnderThePointer_data() {
        QTest::addColumn<int>("circle");
        QTest::addColumn<QString>("highlight");
        QTest::newRow("minimise") << 1 << "GreyRectangle1";
        QTest::newRow("maximise") << 2 << "GreyRectangle2";
        QTest::newRow("close") << 3 << "RedRectangle";
    }
    // The highlight is checked straight after each event, so it must switch at once, while the
    // circle's opacity is polled because it fades: up to 1.0 under the pointer and back to 0.55.
    void eachCircleShowsItsHighlightUnderThePointer() {
        QFETCH(int, circle);
        QFETCH(QString, highlight);
        TMenuBar* bar = MenuBar1(*form_);
        TWindowCircle* c = circle == 1   ? bar->Circle1()
                           : circle == 2 ? bar->Circle2()
                                         : bar->Circle3();
        QWidget* square = bar->findChild<QWidget*>(highlight);
        // Compares pointers: the circle must drive that very square, not another one with the same
        // look.
        QCOMPARE(c->Highlight(), square);
        QVERIFY(!square->isVisible());
        SendEnterOrLeave(c, true);
        QVERIFY(square->isVisible());
        QTRY_COMPARE(c->Opacity(), 1.0);
        SendEnterOrLeave(c, false);
        QVERIFY(!square->isVisible());
        QTRY_COMPARE(c->Opacity(), 0.55);
    }

    // The maximise circle and a double-click on the menu bar's empty part both toggle the
    // maximised state.
    void maximisingToggles_data() {
        QTest::addColumn<bool>("byDoubleClick");
        QTest::newRow("circle") << false;
        QTest::newRow("double-click on the menu bar") << true;
    }
    void maximisingToggles() {
        QFETCH(bool, byDoubleClick);
        // In a bar 1200 wide and 40 high, (600, 20) is the centre, clear of the circles, which
        // start at 1056.
        auto toggle = [&] {
            if (byDoubleClick)
                QTest::mouseDClick(MenuBar1(*form_), Qt::LeftButton, {}, QPoint(600, 20));
            else
                QTest::mouseClick(MenuBar1(*form_)->Circle2(), Qt::LeftButton);
        };
        QVERIFY(!form_->isMaximized());
        toggle();
        // The window system may apply the new state later, so it is polled. The second toggle
        // waits for this, or it could act on the old state.
        QTRY_VERIFY(form_->isMaximized());
        toggle();
        QTRY_VERIFY(!form_->isMaximized());
    }

    // The help button and the Help item show the same four lines, with the configured address
    // and signature.
    void helpShowsFourLines_data() {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("button") << false;
        QTest::newRow("menu") << true;
    }
    void helpShowsFourLines() {
        QFETCH(bool, fromMenu);
        QStringList shown;
        // The text is recorded instead of shown, so no message box waits for an answer. The count
        // below also catches a message shown twice.
        form_->ShowHelpMessage = [&shown](const QString& text) { shown << text; };
        if (fromMenu)
            form_->findChild<QAction*>("HelpMenuItem")->trigger();
        else
            QTest::mouseClick(HelpButton(*form_), Qt::LeftButton);
        QCOMPARE(shown.size(), 1);
        // The address and signature are loaded as the program's settings rather than written out
        // here, so the test follows a change of configuration. The four lines are joined by three
        // CR LF pairs, and a bare line feed would fail the split.
        const TProgramSettings settings = TProgramSettings::Load();
        QCOMPARE(shown.first().split(QStringLiteral("\r\n")),
                 (QStringList{"Help is not yet available. For any question or bug report,",
                              "please send an e-mail to: " + settings.SupportAddress, "Thank you,",
                              settings.Signature}));
    }
};

// The class is declared in a .cpp file, so the output of moc is included after it. Without that
// include the code behind Q_OBJECT would be undefined at link time.
PICTOMILL_WINDOW_TEST_MAIN(WindowChromeTest)

#include "window_chrome_test.moc"
