// SPDX-License-Identifier: Apache-2.0
// The main window on the offscreen platform: start-up, the gallery and parameter page, the
// preview region, Draw, the edit history and the keys.

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QTest>

#include "app/panel/gallery_page.h"
#include "app/panel/parameters_page.h"
#include "app/panel/side_panel.h"
#include "app/panel/thumbnail.h"
#include "app/window/image_viewer.h"
#include "app/window/main_form.h"
#include "raster/picture_file.h"
#include "session/edit_history.h"
#include "support/window_fixtures.h"
#include "support/window_test_main.h"
#include "widgets/edge_scroll_area.h"
#include "widgets/float_slider.h"
#include "widgets/header_button.h"
#include "widgets/sliding_stack.h"
#include "effects/painting1.h"
#include "effects/painting2.h"
#include "effects/pen_and_ink1.h"
#include "effects/pencil_sketch1.h"

using namespace pictomill;

namespace {

// Reads one pixel, which must lie inside the bitmap. The colour is copied out before Unmap ends
// the access that Map began.
TAlphaColor PixelAt(const TBitmap& bitmap, int x, int y) {
    TBitmapData data;
    bitmap.Map(TMapAccess::Read, data);
    const TAlphaColor color = data.GetPixel(x, y);
    bitmap.Unmap(data);
    return color;
}

// Takes the red of the middle pixel, a sample that is enough to tell one picture from another,
// here the drawing from the photograph. The bitmap must not be empty.
int RedAt(const TBitmap& bitmap) {
    TBitmapData data;
    bitmap.Map(TMapAccess::Read, data);
    const int red = RedOf(data.GetPixel(bitmap.Width() / 2, bitmap.Height() / 2));
    bitmap.Unmap(data);
    return red;
}

} // namespace

// Every test gets a window of its own, already shown, with the sample picture in it. Tests drive
// it by clicks, keys and direct calls, then read the document, the history and the controls.
class MainFormTest : public QObject {
    Q_OBJECT

private:
    TRepository* repository_ = nullptr;
    std::unique_ptr<TMainForm> form_;

    // Call it right after starting a full run: if the run had already ended, its signal would be
    // missed. A failed check here leaves only this helper; the failure is recorded, but the
    // calling test goes on.
    void WaitForRun() {
        QSignalSpy finished(&form_->Filters(), &TFilters::RunFinished);
        QVERIFY(form_->Filters().FullRunActive());
        QVERIFY(finished.wait(60000));
    }

private slots:
    void initTestCase() { repository_ = new TRepository(); }
    void cleanupTestCase() { delete repository_; }
    void init() {
        form_ = std::make_unique<TMainForm>(*repository_);
        QVERIFY(ShowHandedOver(*form_, QSize(1200, 800)));
    }
    // Destroys the window after each test, so that none is left when cleanupTestCase() deletes the
    // repository.
    void cleanup() { form_.reset(); }

    void startsWithTheSampleAndOneHistoryPair() {
        QCOMPARE(form_->Document().History().Length(), 1);
        QCOMPARE(form_->Document().History().UndoIndex, 1);
        // The sample measures 936 by 811; other tests below count on the 936.
        QCOMPARE(DestImage(*form_)->Bitmap().Width(), 936);
        QCOMPARE(SourceImage(*form_)->Bitmap().Height(), 811);
        QVERIFY(!SourceImage(*form_)->isVisible());
        QVERIFY(DestImage(*form_)->isVisible());
        QCOMPARE(form_->Filters().CurrentEffect, EffectId::None);
        // With no effect chosen, the labels show where the sliders stand at the start.
        const QStringList labels = {"9%", "41%", "61%", "5%", "86%"};
        for (int k = 0; k < 5; ++k)
            QCOMPARE(ParametersPage(*form_)->ParamValue(k)->text(), labels[k]);
        QVERIFY(!ProgressLabel(*form_)->isVisible());
        // The sample's preview is scheduled as the window is made. Seen on a window not yet
        // shown: showing one runs the event loop, and on a busy machine the timer may fire.
        TMainForm fresh(*repository_);
        // Checked straight after construction, with no event loop run in between, so the timer
        // cannot have fired yet.
        QVERIFY(UpdatePreviewTimer(fresh).isActive());
    }

    void choosingAnEffectLoadsItsLabelsAndOptions_data() {
        // The effect travels as an int in the table and is cast back to EffectId in the test.
        QTest::addColumn<int>("effect");
        QTest::addColumn<QString>("thirdLabel");
        QTest::addColumn<double>("thirdValue");
        QTest::addColumn<bool>("blankCanvas");
        QTest::addColumn<bool>("brushes");
        QTest::newRow("pencil sketch 1")
            << int(PencilSketch1Effect.Id) << "Darken/Lighten" << 140.0 << false << false;
        // An effect without a third parameter still fills the row: "N/A" for the label and 0 for
        // the slider.
        QTest::newRow("pen and ink 1")
            << int(PenAndInk1Effect.Id) << "N/A" << 0.0 << false << false;
        // The two options are independent: this effect offers the blank canvas but no brushes, the
        // next one both.
        QTest::newRow("painting 1")
            << int(Painting1Effect.Id) << "Shape complexity" << 64.0 << true << false;
        QTest::newRow("painting 2")
            << int(Painting2Effect.Id) << "Number of brushstrokes" << 25.0 << true << true;
    }
    void choosingAnEffectLoadsItsLabelsAndOptions() {
        QFETCH(int, effect);
        QFETCH(QString, thirdLabel);
        QFETCH(double, thirdValue);
        QFETCH(bool, blankCanvas);
        QFETCH(bool, brushes);
        // Stops the preview scheduled at start-up. Otherwise the timer could still be active from
        // then, and the check further down would say nothing about choosing the effect.
        UpdatePreviewTimer(*form_).stop();
        QTest::mouseClick(Gallery(*form_)->Thumbnail(EffectId(effect)), Qt::LeftButton);
        TParametersPage* page = ParametersPage(*form_);
        QCOMPARE(form_->Filters().CurrentEffect, EffectId(effect));
        QCOMPARE(page->EffectNameLabel()->text(),
                 QLatin1String(FindEffect(EffectId(effect))->Title));
        QCOMPARE(page->ParamLabel(2)->text(), thirdLabel);
        QCOMPARE(page->Parameters(2)->Value(), thirdValue);
        // isVisibleTo asks whether the control would show if the page did. The page may not be on
        // show yet, and isVisible would then be false for every control.
        QCOMPARE(page->CheckBox1()->isVisibleTo(page), blankCanvas);
        QCOMPARE(page->BrushesGroupBox()->isVisibleTo(page), brushes);
        QVERIFY(UpdatePreviewTimer(*form_).isActive());
        // The page may become the current one only after a while, so this check waits.
        QTRY_COMPARE(TabControl1(*form_)->currentWidget(), static_cast<QWidget*>(page));
    }

    void valueLabelsShowPerCentHalvesToEven_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // Labels give the share of 255: 128 / 255 is 50.2 per cent, shown as 50%, and 22 / 255 is
        // 8.6 per cent, shown as 9%.
        QTest::newRow("128") << 128.0 << "50%";
        QTest::newRow("255") << 255.0 << "100%";
        QTest::newRow("0") << 0.0 << "0%";
        QTest::newRow("22") << 22.0 << "9%";
        QTest::newRow("51") << 51.0 << "20%";
    }
    void valueLabelsShowPerCentHalvesToEven() {
        QFETCH(double, value);
        QFETCH(QString, text);
        TFloatSlider* slider = ParametersPage(*form_)->Parameters(0);
        // If the slider already stands at the value, it is first moved one away, for instance to
        // 23 for 22, so that setting the value is a real change and the label has to follow.
        slider->SetValue(value == slider->Value() ? value + 1 : value);
        slider->SetValue(value);
        QCOMPARE(ParametersPage(*form_)->ParamValue(0)->text(), text);
    }

    void drawWithNoEffectShowsTheResultOnly() {
        // Hidden first, so that the click has something to show.
        DestImage(*form_)->hide();
        QTest::mouseClick(ParametersPage(*form_)->DrawButton(), Qt::LeftButton);
        QVERIFY(DestImage(*form_)->isVisible());
        QVERIFY(!form_->Filters().FullRunActive());
        // Nothing was drawn, so no pair is added.
        QCOMPARE(form_->Document().History().Length(), 1);
    }

    void drawRunsTheEffectAndUndoReturnsToTheSample() {
        form_->EffectThumbnailClick(PencilSketch1Effect.Id);
        form_->DrawButtonClick();
        form_->DrawButtonClick(); // a second Draw while the run works is ignored
        WaitForRun();
        // One pair more, not two: the second Draw left no run of its own behind.
        QCOMPARE(form_->Document().History().Length(), 2);
        // The index counts from 0 and now points at the newer of two pairs; undo below takes it to
        // 0, the sample's pair.
        QCOMPARE(form_->Document().History().UndoIndex, 1);
        // White marks a step that can be taken, grey one that cannot: there is something to undo
        // and nothing to redo.
        QCOMPARE(UndoButton(*form_)->Glow(), QColor(Qt::white));
        QCOMPARE(RedoButton(*form_)->Glow(), QColor(0x80, 0x80, 0x80));
        QCOMPARE(DestImage(*form_)->Bitmap().Width(), 936);
        QVERIFY(!ProgressLabel(*form_)->isVisible());

        QTest::mouseClick(UndoButton(*form_), Qt::LeftButton);
        QCOMPARE(form_->Document().History().UndoIndex, 0);
        const TBitmap sample = LoadPicture(QLatin1String(SamplePicturePath));
        // The history keeps its pictures as JPEG, which loses a little, so the red may differ by
        // up to 3 from the file's.
        QVERIFY(std::abs(RedAt(DestImage(*form_)->Bitmap()) - RedAt(sample)) <= 3);
    }

    // A pair that cannot be stored (here an empty result, which JPEG cannot hold; in use, memory
    // running out) is reported; the pictures stay on show and the history as it was.
    void aSnapshotThatFailsIsReportedAndTheHistoryStays() {
        QStringList errors;
        // Collects the messages in a list, where the test can count them.
        form_->ReportError = [&errors](const QString& message) { errors << message; };
        // Emptying the viewer's bitmap empties the document's result as well, which is what
        // PushHistory is handed next.
        DestImage(*form_)->Bitmap() = TBitmap();
        form_->View().PushHistory(form_->Document().SourcePicture(),
                                  form_->Document().ResultPicture());
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().contains(QLatin1String("history")));
        QCOMPARE(form_->Document().History().Length(), 1);
        // The index must not move either: a failed push leaves no half-made step, and undo stays
        // grey.
        QCOMPARE(form_->Document().History().UndoIndex, 1);
        QCOMPARE(form_->Document().SourcePicture().Width(), 936);
        QCOMPARE(UndoButton(*form_)->Glow(), QColor(0x80, 0x80, 0x80));
    }

    // A Draw while a full run works is ignored whole: the result viewer stays as it was.
    void drawDuringAFullRunChangesNothing_data() {
        QTest::addColumn<int>("effect");
        QTest::newRow("painting 2") << int(Painting2Effect.Id);
        QTest::newRow("pen and ink 1") << int(PenAndInk1Effect.Id);
    }
    void drawDuringAFullRunChangesNothing() {
        QFETCH(int, effect);
        form_->EffectThumbnailClick(EffectId(effect));
        // Without this the scheduled preview could start in the middle of the test.
        UpdatePreviewTimer(*form_).stop();
        // Set up before Draw, so the end of the run is counted however soon it comes.
        QSignalSpy finished(&form_->Filters(), &TFilters::RunFinished);
        form_->DrawButtonClick();
        QVERIFY(form_->Filters().FullRunActive());
        // A Draw that was not ignored could bring the result back on show, and the hidden viewer
        // would reveal it.
        DestImage(*form_)->hide(); // as if the user now held before/after
        form_->DrawButtonClick();
        QVERIFY(!DestImage(*form_)->isVisible());
        QVERIFY(form_->Filters().FullRunActive());
        form_->Filters().Cancel = true; // the run itself is not what this test is about
        // Cancel only asks the run to stop. The test waits for its end, so that the window is not
        // taken down with the run still working.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 60000);
    }

    void escapeSetsCancelAndAltOpensTheFileMenu() {
        form_->activateWindow();
        QTest::keyClick(form_.get(), Qt::Key_Escape);
        // The flag is set even though no full run is active.
        QVERIFY(form_->Filters().Cancel);
        // X is not the mnemonic of "&File", so it is Alt with a key, not the menu's own letter,
        // that opens it.
        QTest::keyClick(form_.get(), Qt::Key_X, Qt::AltModifier);
        QTRY_VERIFY(FileMenu(*form_)->isVisible());
        FileMenu(*form_)->close();
    }

    // An open menu keeps its keys: Escape closes it instead of going to the window.
    void escapeClosesAnOpenMenu_data() {
        QTest::addColumn<bool>("popup");
        QTest::newRow("File menu") << false;
        QTest::newRow("pop-up menu") << true;
    }
    void escapeClosesAnOpenMenu() {
        QFETCH(bool, popup);
        form_->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), form_.get());
        QMenu* menu = popup ? PopupMenu1(*form_) : FileMenu(*form_);
        // popup() returns at once, where exec() would hold the test until the menu closed.
        menu->popup(form_->mapToGlobal(QPoint(100, 100)));
        QTRY_VERIFY(menu->isVisible());
        // The key goes to the menu itself, as an open pop-up receives the keyboard.
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());
        // Back in the window, Escape still stops a run.
        form_->Filters().Cancel = false;
        // The flag was cleared just before, so finding it set again is due to this key press.
        QTest::keyClick(form_.get(), Qt::Key_Escape);
        QVERIFY(form_->Filters().Cancel);
    }

    void bothMenusOfferTheSameActions_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::newRow("open") << "OpenImageMenuItem" << QKeySequence(Qt::CTRL | Qt::Key_O);
        QTest::newRow("save") << "SaveMenuItem" << QKeySequence(Qt::CTRL | Qt::Key_S);
        QTest::newRow("quit") << "QuitMenuItem" << QKeySequence(Qt::CTRL | Qt::Key_Q);
    }
    void bothMenusOfferTheSameActions() {
        QFETCH(QString, name);
        QFETCH(QKeySequence, shortcut);
        const QList<QAction*> named = form_->findChildren<QAction*>(name);
        // Just one action has the name: both menus hold the same object, so its shortcut and
        // enabled state cannot differ between them.
        QCOMPARE(named.size(), 1);
        QCOMPARE(named.first()->shortcut(), shortcut);
        QVERIFY(named.first()->isEnabled());
        QVERIFY(FileMenu(*form_)->actions().contains(named.first()));
        QVERIFY(PopupMenu1(*form_)->actions().contains(named.first()));
    }

    // Both pages show their scroll bar only while the pointer is within 50 of their right edge.
    void scrollBarsShowNearTheRightEdge_data() {
        QTest::addColumn<bool>("parameters");
        QTest::addColumn<int>("fromRight");
        QTest::addColumn<bool>("shown");
        QTest::newRow("gallery, edge") << false << 10 << true;
        QTest::newRow("gallery, middle") << false << 150 << false;
        QTest::newRow("parameters, edge") << true << 10 << true;
        // Just inside the limit of 50.
        QTest::newRow("parameters, 49 from the edge") << true << 49 << true;
        QTest::newRow("parameters, middle") << true << 150 << false;
    }
    void scrollBarsShowNearTheRightEdge() {
        QFETCH(bool, parameters);
        QFETCH(int, fromRight);
        QFETCH(bool, shown);
        form_->resize(1000, 600); // too low for either page to show whole
        if (parameters)
            form_->EffectThumbnailClick(Painting2Effect.Id);
        // The panel must have its full width before positions are measured from its right edge.
        QTRY_COMPARE(TabControl1(*form_)->width(), PanelWidth);
        QScrollArea* box = parameters ? ParametersPage(*form_)->PresentedScrollBox2()
                                      : Gallery(*form_)->PresentedScrollBox1();
        QTRY_VERIFY(box->isVisible());
        QWidget* content = box->widget();
        // Counted in the scroll box: for 10 from the right, x is the box's width less 10.
        const QPoint at(box->width() - fromRight, 20);
        // The move is delivered to the content, which may be scrolled or shifted, so the point is
        // mapped from the box into it.
        QMouseEvent move(QEvent::MouseMove, QPointF(content->mapFrom(box, at)),
                         QPointF(box->mapToGlobal(at)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // Sent by hand, so the result does not depend on where the real pointer is.
        QApplication::sendEvent(content, &move);
        QCOMPARE(box->verticalScrollBar()->isVisible(), shown);
    }

    // A page opens at its top, however far it was scrolled before.
    void pagesOpenAtTheirTop() {
        QTRY_COMPARE(TabControl1(*form_)->width(), PanelWidth);
        QScrollArea* box = ParametersPage(*form_)->PresentedScrollBox2();
        form_->EffectThumbnailClick(Painting2Effect.Id);
        // The scroll range exists only once the page has been laid out; before that, the maximum
        // is 0 and the next line would scroll nowhere.
        QTRY_VERIFY(box->verticalScrollBar()->maximum() > 0);
        box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
        form_->Back_ButtonClick();
        // A different effect on the same page, so the scroll position would carry over if it were
        // not reset.
        form_->EffectThumbnailClick(Painting1Effect.Id);
        QCOMPARE(box->verticalScrollBar()->value(), 0);
    }

    // The painting options stand out from the dark panel as the rest of its controls do.
    void theOptionsIndicatorsAreVisibleOnThePanel_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("check box") << "CheckBox1";
        QTest::newRow("radio button") << "Watercolor";
        QTest::newRow("checked radio button") << "Oilpaint";
    }
    void theOptionsIndicatorsAreVisibleOnThePanel() {
        QFETCH(QString, name);
        form_->EffectThumbnailClick(Painting2Effect.Id);
        // Found through the common base class, as the rows name both check boxes and radio
        // buttons.
        auto* button = ParametersPage(*form_)->findChild<QAbstractButton*>(name);
        QVERIFY(button);
        QStyleOptionButton option;
        // Gives the style the button's size and state, from which it works out where the indicator
        // lies.
        option.initFrom(button);
        const QStyle::SubElement element = qobject_cast<QCheckBox*>(button)
                                               ? QStyle::SE_CheckBoxIndicator
                                               : QStyle::SE_RadioButtonIndicator;
        const QRect indicator = button->style()->subElementRect(element, &option, button);
        const QImage shot = button->grab().toImage();
        // The bottom right corner of the picture taken is used as the panel's own colour, away
        // from the indicator and the text.
        const QColor panel = shot.pixelColor(shot.width() - 1, shot.height() - 1);
        // The greatest difference in grey, on a scale of 0 to 255, between any pixel of the
        // indicator and the panel. One clearly visible pixel, such as one on its outline, is
        // enough.
        int contrast = 0;
        for (int y = indicator.top(); y <= indicator.bottom(); ++y)
            for (int x = indicator.left(); x <= indicator.right(); ++x)
                contrast =
                    std::max(contrast, std::abs(qGray(shot.pixel(x, y)) - qGray(panel.rgb())));
        QVERIFY2(contrast > 100, qPrintable(QStringLiteral("contrast %1").arg(contrast)));
    }

    void draggingThePreviewStopsAtThePicturesEdge() {
        form_->EffectThumbnailClick(PencilSketch1Effect.Id);
        TParametersPage* page = ParametersPage(*form_);
        QWidget* content = page->Content();
        // Starts 56 short of the right limit, so that a drag of 100 has to run into it.
        page->PreviewAnchor = QPointF(600, 20);
        const QPoint inside(240, 180); // inside the square at (5, 40)
        QTest::mousePress(content, Qt::LeftButton, {}, inside);
        // Dragging left by 100 pixels moves the region right by 100, but no further than the
        // picture's width less 280.
        const QPointF to = QPointF(inside) - QPointF(100, 5);
        // A move has no button of its own; the left one is passed as held down, which makes it a
        // drag.
        QMouseEvent move(QEvent::MouseMove, to, content->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(content, &move);
        // 600 + 100 would be 700, but the region is 280 wide and the picture 936, so it stops at
        // 656.
        QCOMPARE(page->PreviewAnchor.x(), 936.0 - 280);
        // The pointer went up by 5, so the region goes down by 5, from 20 to 25; the limit on x
        // does not hold y back. The pixels compared next include the picture's last column, 656 +
        // 279 = 935.
        QCOMPARE(page->PreviewAnchor.y(), 25.0);
        // The square shows the source from the new corner at once.
        for (const QPoint at : {QPoint(0, 0), QPoint(279, 140)})
            QCOMPARE(PixelAt(form_->Document().PreviewBitmap(), at.x(), at.y()),
                     PixelAt(form_->Document().SourcePicture(), 656 + at.x(), 25 + at.y()));
        QTest::mouseRelease(content, Qt::LeftButton, {}, inside);
        // The release ends the drag, so later moves no longer shift the region, and a preview of
        // the new region is due.
        QVERIFY(!page->CanDrag);
        QVERIFY(UpdatePreviewTimer(*form_).isActive());
    }
};

PICTOMILL_WINDOW_TEST_MAIN(MainFormTest)

#include "main_form_test.moc"
