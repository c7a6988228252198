// SPDX-License-Identifier: Apache-2.0
// The main window from the keyboard alone: an effect chosen, set and drawn without the mouse,
// the gallery found again where it was left, the crop tool and before/after from their menu
// keys, and a visible focus on every control Tab reaches. Keys go to the window as a keyboard's
// would, to whatever holds the focus.

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "app/panel/gallery_page.h"
#include "app/panel/parameters_page.h"
#include "app/panel/thumbnail.h"
#include "app/startup/app_style.h"
#include "app/window/image_viewer.h"
#include "app/window/main_form.h"
#include "effects/effect_catalogue.h"
#include "effects/host/filters.h"
#include "effects/media/repository.h"
#include "effects/painting2.h"
#include "effects/pencil_sketch1.h"
#include "effects/pencil_sketch2.h"
#include "session/edit_history.h"
#include "support/window_fixtures.h"
#include "support/window_test_main.h"
#include "widgets/edge_scroll_area.h"
#include "widgets/float_slider.h"
#include "widgets/sliding_stack.h"

using namespace pictomill;

class KeyboardTest : public QObject {
    Q_OBJECT

private:
    TRepository* repository_ = nullptr;
    std::unique_ptr<TMainForm> form_;

    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(form_->windowHandle(), key, modifiers);
    }

    // Presses Tab until `reached` holds of the focused control; false after `most` presses.
    template <class TReached> bool TabUntil(TReached reached, int most = 60) {
        for (int k = 0; k < most; ++k) {
            if (reached(QApplication::focusWidget()))
                return true;
            Press(Qt::Key_Tab);
        }
        return reached(QApplication::focusWidget());
    }

    TThumbnail* TabToAThumbnail() {
        TabUntil([](QWidget* w) { return qobject_cast<TThumbnail*>(w) != nullptr; });
        return qobject_cast<TThumbnail*>(QApplication::focusWidget());
    }

    bool GalleryShown() const { return TabControl1(*form_)->currentWidget() == Gallery(*form_); }

private slots:
    void initTestCase() {
        ApplyAppStyle(*qApp); // the focus the user sees is partly the style sheet's
        repository_ = new TRepository();
    }
    void cleanupTestCase() { delete repository_; }
    void init() {
        form_ = std::make_unique<TMainForm>(*repository_);
        QVERIFY(ShowHandedOver(*form_, QSize(1200, 800)));
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }
    void cleanup() { form_.reset(); }

    // Tab to the gallery, the arrows to an effect, Enter; a slider set by keys; Draw by its key,
    // the drawing waited for; Back by its key, to the thumbnail the user came from.
    void anEffectIsChosenSetAndDrawnWithKeysOnly() {
        TGalleryPage* gallery = Gallery(*form_);
        TParametersPage* page = ParametersPage(*form_);
        QCOMPARE(TabToAThumbnail(), gallery->Thumbnail(PencilSketch1Effect.Id));
        Press(Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), gallery->Thumbnail(PencilSketch2Effect.Id));
        Press(Qt::Key_Return);
        QTRY_COMPARE(TabControl1(*form_)->currentWidget(), static_cast<QWidget*>(page));
        QCOMPARE(form_->Filters().CurrentEffect, PencilSketch2Effect.Id);
        QCOMPARE(QApplication::focusWidget(), page->Parameters(0));

        QCOMPARE(page->ParamValue(0)->text(), QStringLiteral("5%")); // the default, 12
        Press(Qt::Key_Right);
        QCOMPARE(page->ParamValue(0)->text(), QStringLiteral("6%"));
        Press(Qt::Key_PageUp);
        QCOMPARE(page->ParamValue(0)->text(), QStringLiteral("16%"));

        QVERIFY(TabUntil([page](QWidget* w) { return w == page->DrawButton(); }, 6));
        Press(Qt::Key_Return);
        // The drawing is done when it enters the history.
        QTRY_COMPARE_WITH_TIMEOUT(form_->Document().History().Length(), 2, 60000);
        QVERIFY(!form_->Filters().FullRunActive());

        Press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), page->BackButton());
        Press(Qt::Key_Space);
        QTRY_VERIFY(GalleryShown());
        QCOMPARE(QApplication::focusWidget(), gallery->Thumbnail(PencilSketch2Effect.Id));
    }

    // Back finds the gallery scrolled as the user left it, the focus on the effect left.
    void backKeepsTheGalleryWhereItWas() {
        form_->resize(1000, 600); // too low to show the whole gallery
        TGalleryPage* gallery = Gallery(*form_);
        QScrollBar* bar = gallery->PresentedScrollBox1()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        QVERIFY(TabToAThumbnail());
        Press(Qt::Key_End);
        auto* last = qobject_cast<TThumbnail*>(QApplication::focusWidget());
        QVERIFY(last);
        const int scrolled = bar->value();
        QVERIFY(scrolled > 0);
        Press(Qt::Key_Enter);
        QTRY_VERIFY(!GalleryShown());
        TParametersPage* page = ParametersPage(*form_);
        QVERIFY(TabUntil([page](QWidget* w) { return w == page->BackButton(); }, 8));
        Press(Qt::Key_Enter);
        QTRY_VERIFY(GalleryShown());
        QCOMPARE(bar->value(), scrolled);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(last));
    }

    // The crop tool and before/after stand in the menus with their keys; each key changes over
    // and the next press changes back.
    void cropAndBeforeAfterAnswerTheirMenuKeys_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("crop") << "EditMenu"
                              << "CropMenuItem" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C);
        QTest::newRow("before/after")
            << "ViewMenu"
            << "BeforeAfterMenuItem" << QKeySequence(Qt::CTRL | Qt::Key_B);
    }
    void cropAndBeforeAfterAnswerTheirMenuKeys() {
        QFETCH(QString, menu);
        QFETCH(QString, action);
        QFETCH(QKeySequence, keys);
        QAction* command = ActionNamed(*form_, qPrintable(action));
        QVERIFY(command);
        QVERIFY(Named<QMenu>(*form_, qPrintable(menu))->actions().contains(command));
        QCOMPARE(command->shortcut(), keys);

        TPictureArea* area = SourceImageContainer(*form_);
        const auto state = [&] {
            return action == "CropMenuItem" ? area->Cropping : SourceImage(*form_)->isVisible();
        };
        QVERIFY(!state());
        for (const bool expected : {true, false}) {
            Press(keys[0].key(), keys[0].keyboardModifiers());
            QCOMPARE(state(), expected);
            if (action == "BeforeAfterMenuItem") {
                QCOMPARE(DestImage(*form_)->isVisible(), !expected);
                QCOMPARE(command->isChecked(), expected);
            }
        }
    }

    // The check mark of before/after says what is on show, also after the comparison ended
    // without it (the pointer leaving a header button), and the next key press shows the source.
    void beforeAfterFollowsWhatIsOnShow() {
        QAction* command = ActionNamed(*form_, "BeforeAfterMenuItem");
        TPictureArea* area = SourceImageContainer(*form_);
        Press(Qt::Key_B, Qt::ControlModifier);
        QVERIFY(SourceImage(*form_)->isVisible());
        area->SetSourceImageVisible(false);
        area->SetDestImageVisible(true);
        emit Named<QMenu>(*form_, "ViewMenu")->aboutToShow();
        QVERIFY(!command->isChecked());
        Press(Qt::Key_B, Qt::ControlModifier);
        QVERIFY(SourceImage(*form_)->isVisible());
        QVERIFY(command->isChecked());
    }

    // The panel, which the mouse collapses and re-opens by its buttons, has a key of its own;
    // the focus leaves it as it closes and comes back to the gallery as it opens.
    void thePanelClosesAndOpensFromItsKey() {
        QAction* command = ActionNamed(*form_, "PanelMenuItem");
        QVERIFY(Named<QMenu>(*form_, "ViewMenu")->actions().contains(command));
        QCOMPARE(command->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
        QVERIFY(command->isChecked());
        QVERIFY(TabToAThumbnail());
        Press(Qt::Key_E, Qt::ControlModifier);
        QTRY_VERIFY(PanelSlider(*form_)->Collapsed());
        QVERIFY(!command->isChecked());
        QVERIFY(!TabControl1(*form_)->isAncestorOf(QApplication::focusWidget()));
        Press(Qt::Key_E, Qt::ControlModifier);
        QTRY_COMPARE(PanelSlider(*form_)->Width(), PanelWidth);
        QVERIFY(command->isChecked());
        QCOMPARE(QApplication::focusWidget(), Gallery(*form_)->Thumbnail(Effects().front().Id));
    }

    // Every control Tab reaches, on the gallery and on the fullest parameter page, looks
    // different while it has the focus.
    void everyControlTabReachesShowsItsFocus_data() {
        QTest::addColumn<bool>("parameters");
        QTest::newRow("gallery") << false;
        QTest::newRow("parameter page") << true;
    }
    void everyControlTabReachesShowsItsFocus() {
        QFETCH(bool, parameters);
        if (parameters) {
            form_->EffectThumbnailClick(Painting2Effect.Id); // all the options on show
            QTRY_VERIFY(!GalleryShown());
        }
        QList<QWidget*> reached;
        for (int k = 0; k < 80; ++k) {
            Press(Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused);
            if (reached.contains(focused))
                break;
            reached << focused;
        }
        QVERIFY(reached.size() >= (parameters ? 12 : 8));
        for (QWidget* control : reached) {
            const QString name = control->objectName();
            QVERIFY2(control->isVisible(), qPrintable(name));
            control->setFocus(Qt::TabFocusReason);
            const QImage focused = control->grab().toImage();
            control->clearFocus();
            const QImage unfocused = control->grab().toImage();
            QVERIFY2(focused != unfocused, qPrintable(name));
        }
    }
};

PICTOMILL_WINDOW_TEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
