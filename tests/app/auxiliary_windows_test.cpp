// SPDX-License-Identifier: Apache-2.0
// The main window with its auxiliary windows wired in, as the program starts it: the commands
// open their windows, and what the dialogs do reaches the real window.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/panel/parameters_page.h"
#include "app/startup/auxiliary_windows.h"
#include "app/window/header_bar.h"
#include "app/window/image_viewer.h"
#include "app/window/main_form.h"
#include "app/window/picture_area.h"
#include "app/window/status_note.h"
#include "dialogs/batch_form.h"
#include "dialogs/coffee_form.h"
#include "dialogs/resize_form.h"
#include "effects/media/repository.h"
#include "support/window_fixtures.h"
#include "support/window_test_main.h"
#include "widgets/header_button.h"
#include "widgets/scaled_content.h"
#include "effects/painting2.h"

namespace pictomill {

class AuxiliaryWindowsTest : public QObject {
    Q_OBJECT

private:
    TRepository* repository_ = nullptr;
    std::unique_ptr<TMainForm> form_;
    std::unique_ptr<TAuxiliaryWindows> windows_;

    QAction* Action(const char* name) const { return form_->findChild<QAction*>(name); }

private slots:
    void initTestCase() { repository_ = new TRepository(); }
    void cleanupTestCase() { delete repository_; }
    void init() {
        form_ = std::make_unique<TMainForm>(*repository_);
        windows_ = std::make_unique<TAuxiliaryWindows>(*form_);
        QVERIFY(ShowHandedOver(*form_, QSize(1200, 800)));
    }
    void cleanup() {
        windows_.reset();
        form_.reset();
    }

    void theCommandsHaveTheirWindowsWhileWired() {
        QVERIFY(Action("ResizeMenuItem")->isEnabled());
        QVERIFY(Action("ScalingMenuItem")->isEnabled());
        QVERIFY(Action("BatchMenuItem")->isEnabled());
        QCOMPARE(Action("ResizeMenuItem")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
        windows_.reset();
        QVERIFY(!Action("ResizeMenuItem")->isEnabled());
        QVERIFY(!Action("ScalingMenuItem")->isEnabled());
        QVERIFY(!Action("BatchMenuItem")->isEnabled());
    }

    // "Batch processing..." in the File menu opens the dialog, which sees the side panel's
    // effect, sliders and brushes as they are when it asks.
    void batchProcessingSeesTheSidePanel() {
        QVERIFY(FileMenu(*form_)->actions().contains(Action("BatchMenuItem")));
        QCOMPARE(Action("BatchMenuItem")->text().remove(QLatin1Char('&')),
                 QStringLiteral("Batch processing..."));
        Action("BatchMenuItem")->trigger();
        QVERIFY(windows_->BatchForm() && windows_->BatchForm()->isVisible());
        QVERIFY(windows_->BatchForm()->EffectLabel()->text().contains(QLatin1String("Choose")));

        form_->EffectThumbnailClick(Painting2Effect.Id);
        ParametersPage(*form_)->BrushButton(TBrushSet::Watercolor)->setChecked(true);
        TPanelChoice choice = windows_->PanelChoice();
        QCOMPARE(choice.Recipe.Effect, Painting2Effect.Id);
        QCOMPARE(choice.Recipe.Panel.Sliders, form_->View().SliderValues());
        QCOMPARE(choice.Recipe.Panel.Brushes, TBrushSet::Watercolor);
        QVERIFY(choice.Recipe.Panel.StartFromBlankCanvas);
        QVERIFY(!choice.CustomBrushes);

        ParametersPage(*form_)->BrushButton(TBrushSet::Custom)->setChecked(true);
        choice = windows_->PanelChoice();
        QVERIFY(choice.CustomBrushes);
        QCOMPARE(choice.CustomBrushes->Width(), repository_->Brushes().Width());
        QCOMPARE(choice.Recipe.CustomBrushCount, form_->Filters().NumberOfCustomBrushes);

        windows_->BatchForm()->hide();
        Action("BatchMenuItem")->trigger(); // shown again, the same dialog
        QVERIFY(windows_->BatchForm()->EffectLabel()->text().contains(QLatin1String("Painting 2")));
    }

    // Typing a width with the proportions locked and confirming resizes both pictures to the
    // size shown, at zoom 1, with no history entry.
    void resizingReachesBothPicturesAndTheZoom() {
        TResizeForm dialog(*windows_, form_.get());
        dialog.FormActivate();
        dialog.Timer1Timer(); // the first tick, as the dialog opens
        dialog.WidthTrackbar()->setValue(400);
        dialog.ResizeButtonClick();
        QCOMPARE(form_->Document().ResultPicture().Width(), 400);
        QCOMPARE(form_->Document().ResultPicture().Height(),
                 347); // 811 x 400 / 936, to the nearest
        QCOMPARE(form_->Document().SourcePicture().Width(), 400);
        QCOMPARE(form_->Document().SourcePicture().Height(), 347);
        QCOMPARE(DestImage(*form_)->BitmapScale(), 1.0);
        QCOMPARE(SourceImage(*form_)->BitmapScale(), 1.0);
        QCOMPARE(form_->Document().History().Length(), 1);
    }

    // While a full run draws from the source, resizing, cropping and turning are refused with a
    // note in the status bar: the run's result would otherwise come back at the old size or
    // the old way up beside a source of the new one. They work again once the run is over.
    void resizeCropAndTurnWaitForAFullRun() {
        form_->EffectThumbnailClick(Painting2Effect.Id);
        UpdatePreviewTimer(*form_).stop();
        QSignalSpy finished(&form_->Filters(), &TFilters::RunFinished);
        form_->DrawButtonClick();
        QVERIFY(form_->Filters().FullRunActive());
        // A dialog that opens anyway is closed again, so that the test fails rather than hangs.
        bool dialogOpened = false;
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                dialogOpened = true;
                modal->close();
            }
        });
        closer.start(100);
        Action("ResizeMenuItem")->trigger();
        QVERIFY(!dialogOpened);
        QVERIFY(StatusNote(*form_)->text().contains(QLatin1String("resized")));
        THeaderButton* crop = HeaderToolBar(*form_)->CropButton();
        emit crop->Clicked();
        QVERIFY(!SourceImageContainer(*form_)->Cropping);
        QVERIFY(StatusNote(*form_)->text().contains(QLatin1String("cropped")));
        const int width = form_->Document().SourcePicture().Width();
        Action("RotateRightMenuItem")->trigger();
        QCOMPARE(form_->Document().SourcePicture().Width(), width);
        QVERIFY(StatusNote(*form_)->text().contains(QLatin1String("turned")));

        form_->Filters().Cancel = true;
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 60000);
        QCOMPARE(form_->Document().ResultPicture().Width(),
                 form_->Document().SourcePicture().Width());
        QCOMPARE(form_->Document().ResultPicture().Height(),
                 form_->Document().SourcePicture().Height());
        emit crop->Clicked();
        QVERIFY(SourceImageContainer(*form_)->Cropping);
        emit crop->Clicked();
        Action("RotateRightMenuItem")->trigger();
        QCOMPARE(form_->Document().SourcePicture().Height(), width);
    }

    // At a scale of 2 the content lays itself out in half the window and shows twice as large;
    // back at 1 it fills the window again.
    void theContentScalesWhileTheWindowKeepsItsSize() {
        const QSize window = form_->size();
        const QSize content = form_->MainLayout()->size();
        windows_->SetContentScale(2);
        windows_->FormResize();
        QCOMPARE(windows_->ContentScale(), 2.0);
        QCOMPARE(form_->size(), window);
        QTRY_COMPARE(form_->MainLayout()->size(), content / 2);
        windows_->SetContentScale(1);
        QTRY_COMPARE(form_->MainLayout()->size(), content);
    }

    void theCoffeeButtonOpensTheDonationWindow() {
        bool opened = false;
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&opened] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* coffee = qobject_cast<TCoffeeForm*>(window);
                    coffee && coffee->isVisible()) {
                    opened = true;
                    coffee->close();
                }
        });
        closer.start(50);
        QTest::mousePress(CoffeeButton(*form_), Qt::LeftButton);
        QTest::mouseRelease(CoffeeButton(*form_), Qt::LeftButton);
        QTRY_VERIFY(opened);
    }
};

} // namespace pictomill

PICTOMILL_WINDOW_TEST_MAIN(pictomill::AuxiliaryWindowsTest)

#include "auxiliary_windows_test.moc"
