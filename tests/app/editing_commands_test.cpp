// SPDX-License-Identifier: Apache-2.0
// The everyday editing commands on the offscreen platform: the clipboard, the drawing as the
// source, quarter turns, the history and zoom keys, and where each command sits.

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/commands/clipboard_commands.h"
#include "app/window/header_bar.h"
#include "app/window/image_viewer.h"
#include "app/window/main_form.h"
#include "app/window/menu_bar.h"
#include "app/window/picture_area.h"
#include "app/window/picture_dialogs.h"
#include "app/window/status_note.h"
#include "raster/picture_file.h"
#include "support/bitmap_fixtures.h"
#include "support/window_fixtures.h"
#include "support/window_test_main.h"

using namespace pictomill;

namespace {

using pictomill::testing::MakeGradient;

// Drives the editing commands of a real main form and reads the outcome from its document,
// history, views and error reports. A new form is shown for each test, starting from the sample
// picture, 936 pixels wide, and one history pair; tests that need a drawing put a 300 x 200
// gradient in place and push it as the second pair. Commands are then run through their menu
// actions, their keys or direct calls. Pictures that must survive unchanged are compared pixel by
// pixel with a newly made gradient, while those restored from the history are checked by width.
bool SamePixels(const TBitmap& a, const TBitmap& b) {
    return bool(pictomill::testing::SameBitmap(a, b));
}

} // namespace

class EditingCommandsTest : public QObject {
    Q_OBJECT

private:
    // Shared by the forms of all tests, which hold it by reference. It has to outlive them:
    // cleanup() destroys the form after each test, and cleanupTestCase() deletes the repository
    // last.
    TRepository* repository_ = nullptr;
    std::unique_ptr<TMainForm> form_;
    QStringList errors_;

    // A drawing different from the source, as a finished run leaves it.
    void ShowDrawing() {
        // The bitmap has to be in place before the push, which reads the drawing back through the
        // document. Afterwards the history holds two pairs, with UndoIndex 1 on the new one.
        DestImage(*form_)->Bitmap() = MakeGradient(300, 200);
        form_->View().PushHistory(form_->Document().SourcePicture(),
                                  form_->Document().ResultPicture());
    }
    // Finds the action by its object name. QVERIFY2 returns from this helper alone, so after a
    // missing action the failure is recorded but the calling test runs on.
    void Trigger(const char* action) {
        QAction* found = form_->findChild<QAction*>(QLatin1String(action));
        QVERIFY2(found, action);
        found->trigger();
    }

private slots:
    void initTestCase() { repository_ = new TRepository(); }
    void cleanupTestCase() { delete repository_; }
    // The form is rebuilt for every test and every data row, so history, zoom and pictures do not
    // carry over. The error list belongs to the test object and does carry over, hence the
    // clear().
    void init() {
        form_ = std::make_unique<TMainForm>(*repository_);
        form_->ReportError = [this](const QString& message) { errors_ << message; };
        errors_.clear();
        QVERIFY(ShowHandedOver(*form_, QSize(1200, 800)));
    }
    void cleanup() { form_.reset(); }

    // Each command sits in its menu with its key, and the picture commands in the pop-up too.
    void commandsSitInTheMenusWithTheirKeys_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<bool>("popup");
        QTest::newRow("print") << "PrintMenuItem"
                               << "&File" << QKeySequence("Ctrl+P") << true;
        QTest::newRow("undo") << "UndoMenuItem"
                              << "&Edit" << QKeySequence("Ctrl+Z") << true;
        QTest::newRow("redo") << "RedoMenuItem"
                              << "&Edit" << QKeySequence("Ctrl+Shift+Z") << true;
        QTest::newRow("copy") << "CopyDrawingMenuItem"
                              << "&Edit" << QKeySequence("Ctrl+C") << true;
        QTest::newRow("paste") << "PasteImageMenuItem"
                               << "&Edit" << QKeySequence("Ctrl+V") << true;
        // With no key, this row ends after the placement checks.
        QTest::newRow("drawing as source") << "DrawingAsSourceMenuItem"
                                           << "&Edit" << QKeySequence() << true;
        QTest::newRow("rotate right") << "RotateRightMenuItem"
                                      << "&Edit" << QKeySequence("Ctrl+]") << true;
        QTest::newRow("rotate left") << "RotateLeftMenuItem"
                                     << "&Edit" << QKeySequence("Ctrl+[") << true;
        QTest::newRow("fit") << "FitToWindowMenuItem"
                             << "&View" << QKeySequence("Ctrl+0") << false;
        QTest::newRow("100%") << "ActualSizeMenuItem"
                              << "&View" << QKeySequence("Ctrl+1") << false;
        QTest::newRow("zoom in") << "ZoomInMenuItem"
                                 << "&View" << QKeySequence("Ctrl++") << false;
        QTest::newRow("zoom out") << "ZoomOutMenuItem"
                                  << "&View" << QKeySequence("Ctrl+-") << false;
    }
    void commandsSitInTheMenusWithTheirKeys() {
        QFETCH(QString, name);
        QFETCH(QString, menu);
        QFETCH(QKeySequence, key);
        QFETCH(bool, popup);
        // Exactly one action may bear the name: the menu bar and the pop-up share it. A second
        // action with the same shortcut would make the key ambiguous, and Qt would then trigger
        // neither.
        const QList<QAction*> named = form_->findChildren<QAction*>(name);
        QCOMPARE(named.size(), 1);
        QAction* action = named.first();
        QCOMPARE(action->shortcut(), key);
        QVERIFY(action->isEnabled());
        // Checked on its own first, so that a missing menu fails the test here instead of being
        // dereferenced on the next line.
        QVERIFY(MenuTitled(MenuBar1(*form_), menu));
        QVERIFY(MenuTitled(MenuBar1(*form_), menu)->actions().contains(action));
        QCOMPARE(PopupMenu1(*form_)->actions().contains(action), popup);
        if (key.isEmpty())
            return;
        // Qt matches a shortcut against the active window, so the key press has to wait until the
        // form is active.
        form_->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), form_.get());
        // This must come before the spy is made, because it drops every connection of the action's
        // signals and would drop the spy's too. The form is thrown away after the row, so nothing
        // needs reconnecting.
        action->disconnect(); // only whether the key reaches the action is tested here
        QSignalSpy triggered(action, &QAction::triggered);
        QTest::keyClick(form_.get(), key[0].key(), key[0].keyboardModifiers());
        QCOMPARE(triggered.size(), 1);
    }

    void copyThenPasteMakesTheDrawingTheSource() {
        ShowDrawing();
        // Pairs count from 0, so the length before the paste is also the index of the pair the
        // paste adds: with 2 pairs present, the new one is number 2 and the length becomes 3.
        const int pairs = form_->Document().History().Length();
        ClipboardCommands(*form_)->CopyDrawing();
        QVERIFY(ClipboardCommands(*form_)->PasteImage());
        QVERIFY(SamePixels(form_->Document().SourcePicture(), MakeGradient(300, 200)));
        QVERIFY(SamePixels(form_->Document().ResultPicture(), MakeGradient(300, 200)));
        QCOMPARE(form_->Document().History().Length(), pairs + 1);
        QCOMPARE(form_->Document().History().UndoIndex,
                 pairs); // the new pair is the one on display
        // A paste also leaves the preview timer running, as the source has changed.
        QVERIFY(UpdatePreviewTimer(*form_).isActive());
        QVERIFY(errors_.isEmpty());
    }

    void pastingAPictureBeyond8192ScalesItDownAsOpeningDoes() {
        // The scale is 8192 / 10000 = 0.8192, and 50 x 0.8192 = 40.96. The expected height of 40
        // shows that the fraction is cut off, not rounded.
        QImage wide(10000, 50, QImage::Format_RGB32);
        wide.fill(Qt::darkGreen);
        QGuiApplication::clipboard()->setImage(wide);
        QVERIFY(ClipboardCommands(*form_)->PasteImage());
        QCOMPARE(form_->Document().SourcePicture().Width(), 8192);
        QCOMPARE(form_->Document().SourcePicture().Height(), 40);
    }

    // Nothing to paste: the user is told, and the pictures and the history stay.
    void pastingWithoutAnImageChangesNothing_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty clipboard") << QString();
        QTest::newRow("text") << "a shopping list";
    }
    void pastingWithoutAnImageChangesNothing() {
        QFETCH(QString, text);
        // The clipboard belongs to the application and outlives the form, so it may still hold an
        // image from an earlier test. The row without text has to empty it explicitly.
        if (text.isEmpty())
            QGuiApplication::clipboard()->clear();
        else
            QGuiApplication::clipboard()->setText(text);
        QVERIFY(!ClipboardCommands(*form_)->PasteImage());
        QCOMPARE(errors_.size(), 1);
        QVERIFY(errors_.first().contains(QLatin1String("no image")));
        // Still the single pair and the sample's width that a new form starts with.
        QCOMPARE(form_->Document().History().Length(), 1);
        QCOMPARE(form_->Document().SourcePicture().Width(), 936);
    }

    void aCopiedPictureFileIsOpened() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("copied.png"));
        QVERIFY(MakeGradient(120, 80).Image().save(file));
        // The clipboard takes ownership in setMimeData, so the object is not deleted here.
        auto* data = new QMimeData;
        // The data carries a file address and no image, so the paste can succeed only by opening
        // the file. That is also why PhotoFile names it afterwards, which pasted pixels could not
        // provide.
        data->setUrls({QUrl::fromLocalFile(file)});
        QGuiApplication::clipboard()->setMimeData(data);
        QVERIFY(ClipboardCommands(*form_)->PasteImage());
        QCOMPARE(form_->Document().SourcePicture().Width(), 120);
        QCOMPARE(form_->Document().PhotoFile(), file);
    }

    // The history grows from the sample's pair to 2 with the drawing and to 3 when the drawing
    // becomes the source. Undo then goes from pair 2 to pair 1, whose source is the 936 wide
    // sample and whose result is the 300 wide drawing; Redo returns to pair 2, where both are 300
    // wide.
    void theDrawingAsSourceStacksAndUndoReturns() {
        ShowDrawing();
        Trigger("DrawingAsSourceMenuItem");
        QVERIFY(SamePixels(form_->Document().SourcePicture(), MakeGradient(300, 200)));
        QVERIFY(SamePixels(form_->Document().ResultPicture(), MakeGradient(300, 200)));
        QCOMPARE(form_->Document().History().Length(), 3);

        // Undo shows the sample with its drawing again (through JPEG snapshots).
        Trigger("UndoMenuItem");
        QCOMPARE(form_->Document().SourcePicture().Width(), 936);
        QCOMPARE(form_->Document().ResultPicture().Width(), 300);
        QCOMPARE(form_->Document().History().UndoIndex, 1);
        Trigger("RedoMenuItem");
        QCOMPARE(form_->Document().SourcePicture().Width(), 300);
    }

    // The menu's Undo and Redo are the buttons' own, also at the history's ends.
    void undoAndRedoKeysDoWhatTheButtonsDo() {
        ShowDrawing(); // two pairs, the second on display
        form_->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), form_.get());
        // Starting at index 1, the first Undo shows pair 0 and the second stays there. Ctrl+Y, a
        // second key for Redo, shows pair 1 at index 1. The next Redo still shows pair 1 but moves
        // the index one past the end, to 2, where another Redo leaves it. Undo from 2 therefore
        // shows pair 1 again, not pair 0.
        const struct {
            QKeySequence key;
            int undoIndex, width;
        } steps[] = {{QKeySequence("Ctrl+Z"), 0, 936},       {QKeySequence("Ctrl+Z"), 0, 936},
                     {QKeySequence("Ctrl+Y"), 1, 300},       {QKeySequence("Ctrl+Shift+Z"), 2, 300},
                     {QKeySequence("Ctrl+Shift+Z"), 2, 300}, {QKeySequence("Ctrl+Z"), 1, 300}};
        for (const auto& step : steps) {
            QTest::keyClick(form_.get(), step.key[0].key(), step.key[0].keyboardModifiers());
            QCOMPARE(form_->Document().History().UndoIndex, step.undoIndex);
            QCOMPARE(form_->Document().ResultPicture().Width(), step.width);
        }
    }

    void quarterTurnsAreExactAndAddNoHistory() {
        ShowDrawing();
        // The source is given the drawing's sides swapped, 200 x 300 against 300 x 200. After one
        // turn each must have the other's width, which shows that both pictures were turned.
        form_->Document().SourcePicture() = MakeGradient(200, 300);
        using Turns = QStringList;
        // Both sequences add up to no turn: four to the right make a full circle, and a right is
        // cancelled by a left. Any resampling or lost edge row would show in the pixel comparison.
        for (const Turns& turns : {Turns{"RotateRightMenuItem", "RotateRightMenuItem",
                                         "RotateRightMenuItem", "RotateRightMenuItem"},
                                   Turns{"RotateRightMenuItem", "RotateLeftMenuItem"}}) {
            Trigger(qPrintable(turns.first()));
            QCOMPARE(form_->Document().ResultPicture().Width(), 200);
            QCOMPARE(form_->Document().SourcePicture().Width(), 300);
            // The first turn was made above to check the widths, so the loop takes up the rest.
            for (const QString& turn : turns.mid(1))
                Trigger(qPrintable(turn));
            QVERIFY(SamePixels(form_->Document().ResultPicture(), MakeGradient(300, 200)));
            QVERIFY(SamePixels(form_->Document().SourcePicture(), MakeGradient(200, 300)));
        }
        QCOMPARE(form_->Document().History().Length(), 2);
        QVERIFY(errors_.isEmpty());
    }

    // A turned picture is fitted afresh: a 2000 x 600 picture in a 900 x 600 area fits at 0.45;
    // turned, it is 600 x 2000 and fits at 0.3.
    void aTurnFitsThePicturesAfresh() {
        // The smaller ratio decides the fit: before the turn 900 / 2000 = 0.45 against 600 / 600 =
        // 1, after it 900 / 600 = 1.5 against 600 / 2000 = 0.3.
        SourceImageContainer(*form_)->resize(900, 600);
        DestImage(*form_)->Bitmap() = MakeGradient(2000, 600);
        form_->Document().SourcePicture() = MakeGradient(2000, 600);
        Trigger("RotateLeftMenuItem");
        // The expected value goes through float because the scale does. 0.3f widened to double is
        // about 0.300000012, too far from 0.3 for QCOMPARE's tolerance on doubles.
        QCOMPARE(DestImage(*form_)->BitmapScale(), double(0.3f));
        QCOMPARE(SourceImage(*form_)->BitmapScale(), double(0.3f));
    }

    void zoomKeysMoveTheSlider() {
        // An 1800 x 600 picture in this area fits at 900 / 1800 = 0.5, the value the last step
        // expects.
        SourceImageContainer(*form_)->resize(900, 600);
        DestImage(*form_)->Bitmap() = MakeGradient(1800, 600);
        form_->Document().SourcePicture() = MakeGradient(1800, 600);
        THeaderBar* header = HeaderToolBar(*form_);
        // Sets a known starting point, so the steps that follow can be worked out from 1.0.
        Trigger("ActualSizeMenuItem");
        QCOMPARE(DestImage(*form_)->BitmapScale(), 1.0);
        // One step multiplies the zoom by 1.25, and the slider and the source view have to agree
        // on the result.
        Trigger("ZoomInMenuItem");
        QCOMPARE(header->ZoomValue(), double(1.25f));
        QCOMPARE(SourceImage(*form_)->BitmapScale(), double(1.25f));
        // Two steps out divide by 1.25 twice: 1.25 goes to 1.0 and then to 0.8.
        Trigger("ZoomOutMenuItem");
        Trigger("ZoomOutMenuItem");
        QVERIFY(std::abs(header->ZoomValue() - 0.8) < 1e-6); // through the slider's hundredths
        Trigger("FitToWindowMenuItem");
        QCOMPARE(DestImage(*form_)->BitmapScale(), 0.5);
    }

    void savingSaysWhereTheFileWent() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("drawing.png"));
        // Stands in for the file dialog, which would otherwise wait for a user. The lambda refers
        // to the local path, so the path has to live until the save has asked for it.
        form_->AskSaveFileName = [&file] { return file; };
        form_->SavePicture();
        // Waits for the note instead of reading it once, so the test also holds if the save
        // finishes after SavePicture has returned. The note shows the path with the platform's own
        // separators.
        QTRY_VERIFY(StatusNote(*form_)->text().contains(QDir::toNativeSeparators(file)));
        QVERIFY(StatusNote(*form_)->isVisible());
    }

    void theSaveDialogProposesANameBesideThePhoto_data() {
        QTest::addColumn<QString>("photo");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("jpeg photo") << "/photos/coffee.jpg"
                                    << "/photos/coffee drawing.jpg";
        // The extension is recognised whatever its case and is proposed as the photo spells it, so
        // .PNG does not become .png.
        QTest::newRow("png photo") << "/photos/Coffee.PNG"
                                   << "/photos/Coffee drawing.PNG";
        QTest::newRow("tiff photo") << "/photos/scan.tiff"
                                    << "/photos/scan drawing.tiff";
        QTest::newRow("webp photo") << "/photos/leaf.webp"
                                    << "/photos/leaf drawing.webp";
        // BMP can be opened but is not among the formats for saving, so the folder and base name
        // are kept and the extension becomes .jpg.
        QTest::newRow("bmp photo, not offered") << "/photos/old.bmp"
                                                << "/photos/old drawing.jpg";
        // Without a photo there is no name to build on, so the plain name goes into the folder
        // passed as the second argument.
        QTest::newRow("no photo") << ""
                                  << "/last/drawing.jpg";
    }
    void theSaveDialogProposesANameBesideThePhoto() {
        QFETCH(QString, photo);
        QFETCH(QString, proposed);
        QCOMPARE(ProposedSaveName(photo, QStringLiteral("/last")), proposed);
    }

    void theFiltersListEveryExtensionThatWorks() {
        for (const char* extension :
             {"*.jpg", "*.jpeg", "*.png", "*.bmp", "*.tif", "*.tiff", "*.webp"})
            QVERIFY(PictureFileFilter().contains(QLatin1String(extension)));
        // A drawing is offered in the four formats that keep the photograph's metadata.
        for (const char* extension : {"*.jpg", "*.png", "*.webp", "*.tif"})
            QVERIFY(SavePictureFileFilter().contains(QLatin1String(extension)));
        // Agrees with the old.bmp row above: a type the save filter does not list must not be
        // proposed either.
        QVERIFY(!SavePictureFileFilter().contains(QLatin1String("*.bmp")));
    }
};

PICTOMILL_WINDOW_TEST_MAIN(EditingCommandsTest)

#include "editing_commands_test.moc"
