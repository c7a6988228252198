// SPDX-License-Identifier: Apache-2.0
// The parameter page's parameter files: save, load and reset, on the offscreen platform.

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/commands/parameter_file_commands.h"
#include "app/panel/parameters_page.h"
#include "app/window/main_form.h"
#include "effects/effect_catalogue.h"
#include "support/window_fixtures.h"
#include "support/window_test_main.h"
#include "widgets/float_slider.h"
#include "effects/painting1.h"
#include "effects/painting2.h"
#include "effects/pencil_sketch1.h"

using namespace pictomill;

namespace {

// Slider values that are no slider's default, fractional where the slider allows it.
constexpr TSliderValues Moved = {3.25, 199.5, 7.125, 128.75, 17};

} // namespace

// Drives the parameter page through a real main form, with a fresh form for each test. Both file
// dialogs are replaced by functions that answer nextFile_, and reported errors are collected in
// errors_, so a test sets the name, clicks or calls a command, then reads the form and the
// messages. SetUpPainting2 brings the form into a state away from the defaults and ExpectPainting2
// checks that same state, which serves both for a load that must restore it and for a failed load
// that must leave it alone.
class ParameterFileCommandsTest : public QObject {
    Q_OBJECT

private:
    // Made once for the whole run and passed to every form by reference, so it has to outlive
    // them: cleanup drops the form before cleanupTestCase deletes this.
    TRepository* repository_ = nullptr;
    std::unique_ptr<TMainForm> form_;
    QTemporaryDir dir_;
    QStringList errors_;
    // The answer of both the save and the open dialog. Set it before the click or call that asks
    // for a name.
    QString nextFile_;

    TParametersPage* Page() const { return ParametersPage(*form_); }
    TParameterFileCommands* Commands() const { return ParameterFileCommands(*form_); }
    // The file is closed when the local QFile goes out of scope, so the bytes are on disk by the
    // time the caller uses the path. An existing file of that name is emptied first.
    QString File(const QString& name, const QByteArray& text) const {
        const QString path = dir_.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
        return path;
    }
    // Painting 2, watercolour brushes, painting over the result, the sliders moved.
    void SetUpPainting2() {
        // The effect is picked before anything else, so that the values and options set below are
        // the ones that stand, whatever the pick itself puts there.
        form_->EffectThumbnailClick(Painting2Effect.Id);
        Page()->SetSliderValues(Moved);
        Page()->BrushButton(TBrushSet::Watercolor)->setChecked(true);
        Page()->CheckBox1()->setChecked(false);
    }
    // A failed check here records the failure and returns from this helper only; the calling test
    // goes on with its next line.
    void ExpectPainting2() {
        QCOMPARE(form_->Filters().CurrentEffect, Painting2Effect.Id);
        QCOMPARE(form_->View().SliderValues(), Moved);
        QCOMPARE(form_->View().CheckedBrushSet(), TBrushSet::Watercolor);
        QVERIFY(!form_->View().StartFromBlankCanvas());
        QCOMPARE(Page()->EffectNameLabel()->text(), QStringLiteral("Painting 2"));
        // isVisibleTo asks whether the group would show if the page did, so the check does not
        // depend on the page itself being on screen.
        QVERIFY(Page()->BrushesGroupBox()->isVisibleTo(Page()));
    }

private slots:
    void initTestCase() { repository_ = new TRepository(); }
    void cleanupTestCase() { delete repository_; }
    // Runs before every test and every data row, so no row sees the sliders, errors or effect of
    // the one before. dir_ is the exception: files written there stay for the whole run.
    void init() {
        form_ = std::make_unique<TMainForm>(*repository_);
        form_->ReportError = [this](const QString& message) { errors_ << message; };
        Commands()->AskSaveFileName = [this](const QString&) { return nextFile_; };
        Commands()->AskOpenFileName = [this] { return nextFile_; };
        errors_.clear();
        QVERIFY(ShowHandedOver(*form_, QSize(1200, 800)));
    }
    void cleanup() { form_.reset(); }

    void saveChangeAndLoadRestoresEverything() {
        SetUpPainting2();
        // The name is not changed again in this test, so the load below reads the very file this
        // save writes.
        nextFile_ = dir_.filePath(QStringLiteral("watercolour.pmx"));
        QTest::mouseClick(Page()->SaveParametersButton(), Qt::LeftButton);
        QVERIFY(errors_.isEmpty());

        // Another effect, other values and options, as a later session might have them.
        form_->EffectThumbnailClick(PencilSketch1Effect.Id);
        Page()->CheckBox1()->setChecked(true);
        Page()->BrushButton(TBrushSet::OilPastel)->setChecked(true);
        // Stopped so that the active timer checked at the end can be put down to the load and not
        // to the changes made just above.
        UpdatePreviewTimer(*form_).stop();

        QTest::mouseClick(Page()->LoadParametersButton(), Qt::LeftButton);
        ExpectPainting2();
        QCOMPARE(Page()->ParamValue(1)->text(), QStringLiteral("78%")); // the labels follow
        QVERIFY(UpdatePreviewTimer(*form_).isActive());
        QVERIFY(errors_.isEmpty());
    }

    // Whatever is wrong with the file, it is named with the reason and nothing changes.
    void aFileThatCannotBeUsedChangesNothing_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("reason");
        // The length is given because the bytes contain zeros. Without it the array would end at
        // the first one, after eight bytes instead of 16.
        QTest::newRow("a picture")
            << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << "not a Pictomill parameter file";
        QTest::newRow("another program's settings")
            << QByteArray("[General]\nsize=3\n") << "not a Pictomill parameter file";
        // Everything but the effect's name is in order, with all five parameters present, so the
        // name alone can cause the refusal.
        QTest::newRow("an unknown effect")
            << QByteArray("pictomill-parameters = 1\neffect = Charcoal\nparameter1 = 1\n"
                          "parameter2 = 1\nparameter3 = 1\nparameter4 = 1\nparameter5 = 1\n")
            << "unknown effect";
        // The effect is known and parameter1 is there, so the reason has to name the first one
        // missing, parameter2.
        QTest::newRow("cut short")
            << QByteArray("pictomill-parameters = 1\neffect = Painting 1\nparameter1 = 1\n")
            << "no parameter2";
    }
    void aFileThatCannotBeUsedChangesNothing() {
        QFETCH(QByteArray, text);
        QFETCH(QString, reason);
        // Starting away from the defaults makes a half-applied load visible, and also one that
        // falls back to the defaults.
        SetUpPainting2();
        UpdatePreviewTimer(*form_).stop();
        nextFile_ = File(QStringLiteral("broken.pmx"), text);
        // Called directly instead of through the button, because a click would not hand back the
        // result.
        QVERIFY(!Commands()->LoadParameters());
        QCOMPARE(errors_.size(), 1);
        QVERIFY2(errors_.first().contains(nextFile_) && errors_.first().contains(reason),
                 qPrintable(errors_.first()));
        ExpectPainting2();
        QVERIFY(!UpdatePreviewTimer(*form_).isActive());
    }

    void aFileThatCannotBeWrittenIsReported() {
        SetUpPainting2();
        nextFile_ = dir_.filePath(QStringLiteral("no/such/folder/a.pmx"));
        Commands()->SaveParameters();
        QCOMPARE(errors_.size(), 1);
        QVERIFY(errors_.first().contains(nextFile_));
    }

    void resetRestoresTheEffectsDefaults() {
        SetUpPainting2();
        QTest::mouseClick(Page()->ResetParametersButton(), Qt::LeftButton);
        // Taken from the catalogue and not written out here, so the test still holds when the
        // effect's defaults are changed there.
        const TSliderValues defaults = FindEffect(Painting2Effect.Id)->Defaults;
        QCOMPARE(form_->View().SliderValues(), defaults);
        // SetUpPainting2 chose watercolour and cleared the check box, so this line and the next
        // can only pass if the reset reaches the options as well as the sliders.
        QCOMPARE(form_->View().CheckedBrushSet(), TBrushSet::OilPainting);
        QVERIFY(form_->View().StartFromBlankCanvas());
        QCOMPARE(form_->Filters().CurrentEffect, Painting2Effect.Id);
    }

    // The buttons stand under the lowest option the effect shows, and the page ends below them.
    void theButtonsFollowTheOptionsOnShow_data() {
        // The effect travels as an int, which a test column takes without registering a type, and
        // is cast back to EffectId when used. The second column is an object name for findChild.
        QTest::addColumn<int>("effect");
        QTest::addColumn<QString>("above");
        QTest::newRow("pencil sketch 1") << int(PencilSketch1Effect.Id) << "Back_Button";
        QTest::newRow("painting 1") << int(Painting1Effect.Id) << "CheckBox1";
        QTest::newRow("painting 2") << int(Painting2Effect.Id) << "BrushesGroupBox";
    }
    void theButtonsFollowTheOptionsOnShow() {
        QFETCH(int, effect);
        QFETCH(QString, above);
        // Tall enough for Draw and Back to stand in the scrolling part, above the options.
        form_->resize(1200, 1000);
        form_->EffectThumbnailClick(EffectId(effect));
        // Retried while events are processed, since the layout may settle only after the resize
        // and the change of effect have been handled.
        QTRY_VERIFY(!Page()->ButtonsPinned());
        const QWidget* lowest = Page()->Content()->findChild<QWidget*>(above);
        QVERIFY(lowest);
        const QRect save = Page()->SaveParametersButton()->geometry();
        // bottom() is the last row inside a rectangle, top + height - 1. An option at y = 100 and
        // 20 high has its bottom at 119, so this check and the next let the save button start
        // anywhere from 120 to 158. Both positions are relative to the parent widget, so the
        // comparison needs the two to share one.
        QVERIFY(save.top() > lowest->geometry().bottom());
        QVERIFY(save.top() < lowest->geometry().bottom() + 40);
        QVERIFY(Page()->LoadParametersButton()->y() > save.bottom());
        QVERIFY(Page()->ResetParametersButton()->y() > Page()->LoadParametersButton()->y());
        QVERIFY(Page()->Content()->height() > Page()->ResetParametersButton()->geometry().bottom());
    }
};

PICTOMILL_WINDOW_TEST_MAIN(ParameterFileCommandsTest)

#include "parameter_file_commands_test.moc"
