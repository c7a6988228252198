// SPDX-License-Identifier: Apache-2.0
// The batch dialog against a fake side panel: its list of files, its folder choice, and a batch
// run from it to its summary.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>

#include "dialogs/batch_form.h"
#include "dialogs/batch_source.h"
#include "effects/effect_catalogue.h"
#include "effects/media/repository.h"
#include "raster/picture_file.h"
#include "support/window_test_main.h"
#include "effects/pen_and_ink1.h"

using namespace pictomill;

namespace {

// The side panel: an effect with its default sliders, or none.
class TFakeBatchSource : public TBatchSource {
public:
    // Tests change this directly to play the user picking another effect in the panel. The object
    // outlives a single test, so init sets it back.
    EffectId effect = PenAndInk1Effect.Id;

    EffectId ChosenEffect() const override { return effect; }
    // For an effect the catalogue does not know, FindEffect gives null and the sliders stay as a
    // new TPanelChoice has them.
    TPanelChoice PanelChoice() const override {
        TPanelChoice choice;
        choice.Recipe.Effect = effect;
        if (const TEffectInfo* info = FindEffect(effect))
            choice.Recipe.Panel.Sliders = info->Defaults;
        return choice;
    }
};

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Draws dark columns at x = 0, 7, 14 and so on up to 56, so the effect has more than a flat colour
// to work on. The file format follows the extension. A failed QVERIFY leaves just this helper; the
// calling test goes on.
void WritePicture(const QString& path, QRgb color) {
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(color);
    for (int x = 0; x < 60; x += 7)
        for (int y = 0; y < 40; ++y)
            image.setPixel(x, y, qRgb(10, 20, 30));
    QVERIFY(image.save(path));
}

} // namespace

// Qt Test runs the private slots as tests, with init before and cleanup after each one. The dialog
// is new every time, but the source, the main window and the folder are shared, so files written
// by one test are still there for the next. The dialog's questions and messages go through
// replaceable functions, which the tests fill in so that no chooser or message box waits for a
// user.
class BatchFormTest : public QObject {
    Q_OBJECT

private:
    TFakeBatchSource source_;
    QWidget mainWindow_;
    // Declared after the source and the main window and therefore destroyed before them: the form
    // goes on asking the source for its effect as long as it lives.
    std::unique_ptr<TBatchForm> form_;
    QTemporaryDir dir_;
    QStringList problems_;
    QString summary_, details_;

    QString Path(const QString& name) const { return dir_.filePath(name); }

private slots:
    void init() {
        source_.effect = PenAndInk1Effect.Id;
        form_ = std::make_unique<TBatchForm>(source_, &mainWindow_);
        problems_.clear();
        summary_.clear();
        details_.clear();
        // Collects the messages in order, so a test can check how many problems were reported as
        // well as that there was one.
        form_->ReportProblem = [this](const QString& message) { problems_ << message; };
        form_->ShowSummary = [this](const QString& summary, const QString& details) {
            summary_ = summary;
            details_ = details;
        };
        form_->show();
    }

    void cleanup() { form_.reset(); }

    void filesAreAddedByTheButtonAndByDroppingAndRemoved() {
        QString offered;
        form_->AskInputFiles = [this, &offered](const QString& filter) {
            offered = filter;
            // a.jpg is returned twice but must be listed once, in the place where it first came.
            // None of these files exists: the list works with names.
            return QStringList{Path("a.jpg"), Path("b.png"), Path("a.jpg")};
        };
        form_->AddFilesButtonClick();
        QCOMPARE(form_->Files(), (QStringList{Path("a.jpg"), Path("b.png")}));
        // Every picture the program reads is offered, as File > Open offers it.
        for (const char* pattern :
             {"*.jpg", "*.jpeg", "*.png", "*.bmp", "*.tif", "*.tiff", "*.webp"})
            QVERIFY2(offered.contains(QLatin1String(pattern)), qPrintable(offered));

        QMimeData data;
        // Of the four dropped files two are new: c.TIF counts despite its capitals, notes.txt is
        // no picture and b.png is listed already. One usable file is enough for the drag to be
        // accepted.
        data.setUrls({QUrl::fromLocalFile(Path("c.TIF")), QUrl::fromLocalFile(Path("notes.txt")),
                      QUrl::fromLocalFile(Path("b.png")), QUrl::fromLocalFile(Path("d.webp"))});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(form_.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form_.get(), &drop);
        QCOMPARE(form_->Files(),
                 (QStringList{Path("a.jpg"), Path("b.png"), Path("c.TIF"), Path("d.webp")}));

        QMimeData text;
        text.setUrls({QUrl::fromLocalFile(Path("notes.txt"))});
        QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton,
                                Qt::NoModifier);
        // Starts out refused, so the check below fails only if the form itself accepts the drag.
        refused.setAccepted(false);
        QApplication::sendEvent(form_.get(), &refused);
        QVERIFY(!refused.isAccepted());

        QVERIFY(!form_->RemoveButton()->isEnabled());
        form_->FilesList()->item(0)->setSelected(true);
        QVERIFY(form_->RemoveButton()->isEnabled());
        QTest::mouseClick(form_->RemoveButton(), Qt::LeftButton);
        QCOMPARE(form_->Files(), (QStringList{Path("b.png"), Path("c.TIF"), Path("d.webp")}));
        form_->FilesList()->setFocus();
        // With a.jpg gone the list is b.png, c.TIF, d.webp, so item 1 is c.TIF. The Delete key
        // must do the same as the button.
        form_->FilesList()->item(1)->setSelected(true);
        QTest::keyClick(form_->FilesList(), Qt::Key_Delete);
        QCOMPARE(form_->Files(), (QStringList{Path("b.png"), Path("d.webp")}));
    }

    void everyWrittenFormatIsOffered() {
        QStringList offered;
        // Each entry carries its format as a number in the item data, which is turned back into a
        // suffix here. The order matters as well: the processing test picks PNG by its index, 1.
        for (int k = 0; k < form_->FormatBox()->count(); ++k)
            offered << OutputSuffix(TOutputFormat(form_->FormatBox()->itemData(k).toInt()));
        QCOMPARE(offered, (QStringList{"jpg", "png", "webp", "tif"}));
    }

    void theFolderChooserFillsTheOutputDirectory() {
        form_->AskOutputDirectory = [this] { return Path("out"); };
        QTest::mouseClick(form_->ChooseDirectoryButton(), Qt::LeftButton);
        QCOMPARE(form_->OutputDirectoryEdit()->text(), QDir::toNativeSeparators(Path("out")));
        // An empty answer must leave the folder chosen before in place, not clear the field.
        form_->AskOutputDirectory = [] { return QString(); }; // the chooser was cancelled
        form_->ChooseDirectoryButtonClick();
        QCOMPARE(form_->OutputDirectoryEdit()->text(), QDir::toNativeSeparators(Path("out")));
    }

    void theDialogNamesTheEffectOfTheSidePanel() {
        QVERIFY(form_->EffectLabel()->text().contains(QLatin1String("Pen and Ink 1")));
        source_.effect = EffectId::None;
        // The panel changed while the dialog was open; hiding it and showing it again makes it
        // name the current choice.
        form_->hide();
        form_->show();
        QVERIFY(form_->EffectLabel()->text().contains(QLatin1String("Choose an effect")));
        // Files and folder are filled in so that the missing effect is the one thing left to
        // complain about: exactly one problem, and no batch started.
        form_->AddFiles({Path("a.jpg")});
        form_->OutputDirectoryEdit()->setText(Path("out"));
        form_->ProcessButtonClick();
        QCOMPARE(problems_.size(), 1);
        QVERIFY(!form_->Running());
    }

    void processingWritesEachPictureAndEndsWithASummary() {
        WritePicture(Path("good.png"), qRgb(200, 120, 60));
        WritePicture(Path("kept.jpg"), qRgb(60, 200, 120));
        QFile broken(Path("broken.jpg"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        broken.close();
        QDir().mkpath(Path("out"));
        // With PNG chosen, kept.jpg would be written to this very name, so the batch meets a file
        // that is not its own.
        QFile existing(Path("out/kept.png"));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("the user's own");
        existing.close();

        // The order fixes the list rows checked below: 0 is written, 1 fails and 2 is skipped.
        form_->AddFiles({Path("good.png"), Path("broken.jpg"), Path("kept.jpg")});
        form_->OutputDirectoryEdit()->setText(Path("out"));
        form_->FormatBox()->setCurrentIndex(1); // PNG
        // Set up before the click, so the signal is caught however soon the batch ends.
        QSignalSpy finished(form_.get(), &TBatchForm::BatchFinished);
        QTest::mouseClick(form_->ProcessButton(), Qt::LeftButton);
        // The click returns while the batch is still under way; its end arrives through the event
        // loop that the wait below runs.
        QVERIFY(form_->Running());
        QVERIFY(!form_->ProcessButton()->isEnabled());
        QVERIFY(finished.wait(60000));
        QVERIFY(!form_->Running());
        QVERIFY(form_->ProcessButton()->isEnabled());

        QCOMPARE(summary_, QStringLiteral("1 written, 1 skipped, 1 failed."));
        QVERIFY2(details_.contains(QStringLiteral("Failed: ") + Path("broken.jpg")),
                 qPrintable(details_));
        QVERIFY2(details_.contains(QStringLiteral("Skipped: ") + Path("out/kept.png")),
                 qPrintable(details_));
        QCOMPARE(form_->SummaryLabel()->text(), summary_);
        QVERIFY(form_->FilesList()->item(0)->text().endsWith(QLatin1String("written")));
        QVERIFY(form_->FilesList()->item(1)->text().contains(QLatin1String("failed: ")));
        QVERIFY(
            form_->FilesList()->item(2)->text().contains(QLatin1String("skipped: exists already")));
        QCOMPARE(ReadAll(Path("out/kept.png")), QByteArray("the user's own"));

        // The written picture is what a single run of the same settings saves.
        TRepository repository;
        // Repeats the work without the dialog, from the same recipe and sliders, so that equal
        // bytes show the batch adds nothing of its own to the picture.
        THeadlessView view(repository, LoadPicture(Path("good.png")),
                           source_.PanelChoice().Recipe.Panel);
        THeadlessRun run(view, repository, source_.PanelChoice().Recipe);
        run.Run();
        SavePicture(run.Output(), Path("single.png"));
        QCOMPARE(ReadAll(Path("out/good.png")), ReadAll(Path("single.png")));

        // Again with overwriting: the user's file is replaced this time.
        form_->OverwriteCheckBox()->setChecked(true);
        form_->ProcessButtonClick();
        QVERIFY(finished.wait(60000));
        // good.png is written again and kept.png now replaces the old file, which makes 2.
        // broken.jpg fails as before, since overwriting concerns the output alone.
        QCOMPARE(summary_, QStringLiteral("2 written, 0 skipped, 1 failed."));
        QVERIFY(ReadAll(Path("out/kept.png")) != QByteArray("the user's own"));
    }
};

PICTOMILL_WINDOW_TEST_MAIN(BatchFormTest)

#include "batch_form_test.moc"
