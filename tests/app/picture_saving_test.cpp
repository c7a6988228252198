// SPDX-License-Identifier: Apache-2.0
// Saving the drawing from the window: the file is written on a worker, the window answering
// meanwhile, and only a whole file replaces an earlier one of that name; it keeps what the
// photograph said of itself exactly as the renderer's file does.

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QMenu>
#include <QProcess>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/window/main_form.h"
#include "app/window/metadata_menu.h"
#include "app/window/status_note.h"
#include "effects/media/repository.h"
#include "effects/pencil_sketch1.h"
#include "raster/picture_file.h"
#include "support/exif_fixtures.h"
#include "support/scenes.h"
#include "support/window_fixtures.h"
#include "support/window_test_main.h"
#include "widgets/busy_indicator.h"

namespace pictomill {

namespace {

// A drawing that PNG cannot squeeze: every pixel its own colour.
TBitmap Noise(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = 0xFF000000u | (random.generate() & 0xFFFFFFu);
    }
    return PictureFromImage(std::move(image));
}

QByteArray Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A phone's photograph, taken on its side (orientation 6): camera, date, copyright and place.
QByteArray PhonePhotograph() {
    return testing::WithFields(Encoded(testing::MakeScene(72, 48).Image(), "jpeg"),
                               {{"Exif.Image.Make", "Pictocam"},
                                {"Exif.Image.Model", "Pictocam 3000"},
                                {"Exif.Image.Copyright", "A. Photographer"},
                                {"Exif.Photo.DateTimeOriginal", "2026:07:14 18:30:00"},
                                {"Exif.GPSInfo.GPSLatitudeRef", "N"},
                                {"Exif.GPSInfo.GPSLatitude", "48/1 51/1 24/1"},
                                {"Exif.Image.Orientation", "6"}},
                               true);
}

// A colour-managed PNG (Adobe RGB profile) with XMP.
QByteArray ProfiledPng() {
    QImage adobe = testing::MakeScene(64, 40).Image().convertToFormat(QImage::Format_RGB32);
    adobe.setColorSpace(QColorSpace::AdobeRgb);
    return testing::WithFields(Encoded(adobe, "png"), {{"Xmp.dc.creator", "A. Photographer"},
                                                       {"Xmp.dc.rights", "All rights reserved"}});
}

} // namespace

class PictureSavingTest : public QObject {
    Q_OBJECT

private:
    TRepository* repository_ = nullptr;
    std::unique_ptr<TMainForm> form_;
    QTemporaryDir folder_;
    QStringList errors_;

    bool BusyShown() const {
        const auto* busy = form_->findChild<TBusyIndicator*>();
        return busy && busy->isVisible();
    }

private slots:
    void initTestCase() { repository_ = new TRepository(); }
    void cleanupTestCase() { delete repository_; }
    void init() {
        form_ = std::make_unique<TMainForm>(*repository_);
        form_->ReportError = [this](const QString& message) { errors_ << message; };
        errors_.clear();
        QVERIFY(ShowHandedOver(*form_, QSize(1200, 800)));
    }
    void cleanup() { form_.reset(); }

    // A 4000 x 3000 PNG takes seconds to encode: the window repaints and answers meanwhile, an
    // earlier file of the name stays whole until the new one is, and the history is untouched.
    void aLargePngIsWrittenWhileTheWindowAnswers() {
        form_->Document().ResultPicture() = Noise(4000, 3000);
        const QString file = folder_.filePath(QStringLiteral("large.png"));
        {
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("an earlier file");
        }
        form_->AskSaveFileName = [&] { return file; };
        const int history = form_->Document().History().Length();

        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(10);
        form_->SavePicture();
        QVERIFY(form_->SavingPicture());
        QVERIFY(BusyShown());
        QVERIFY(ProgressBar(*form_)->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!form_->SavingPicture(), 60000);
        QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
        QVERIFY(!BusyShown());
        QVERIFY(!ProgressBar(*form_)->isVisible());
        QVERIFY(errors_.isEmpty());
        QVERIFY(StatusNote(*form_)->text().contains(QDir::toNativeSeparators(file)));
        QCOMPARE(form_->Document().History().Length(), history);
        const TBitmap saved = LoadPicture(file);
        QCOMPARE(QSize(saved.Width(), saved.Height()), QSize(4000, 3000));
        QCOMPARE(QDir(folder_.path()).entryList(QDir::Files), QStringList{"large.png"});
    }

    // While the file is being written the earlier one is still there as it was, and a second
    // save waits its turn with a note.
    void theEarlierFileStaysUntilTheNewOneIsWhole() {
        form_->Document().ResultPicture() = Noise(3000, 2000);
        const QString file = folder_.filePath(QStringLiteral("kept.png"));
        {
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("an earlier file");
        }
        int asked = 0;
        form_->AskSaveFileName = [&] {
            ++asked;
            return file;
        };
        form_->SavePicture();
        QVERIFY(form_->SavingPicture());
        QFile during(file);
        QVERIFY(during.open(QIODevice::ReadOnly));
        QCOMPARE(during.readAll(), QByteArray("an earlier file"));
        form_->SavePicture();
        QCOMPARE(asked, 1);
        QVERIFY(StatusNote(*form_)->text().contains(QLatin1String("still being saved")));
        QTRY_VERIFY_WITH_TIMEOUT(!form_->SavingPicture(), 60000);
        QCOMPARE(LoadPicture(file).Width(), 3000);
    }

    // The window opens a photograph, draws Pencil Sketch 1 and saves: the file is the renderer's
    // to the byte, metadata and all, for a JPEG turned by its EXIF and a PNG with a colour
    // profile and XMP.
    void theSavedDrawingIsTheRenderersFile_data() {
        QTest::addColumn<QByteArray>("photograph");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("kept");
        QTest::newRow("jpeg, orientation 6") << PhonePhotograph() << "jpg"
                                             << "Exif.GPSInfo.GPSLatitude";
        QTest::newRow("png, profile and xmp") << ProfiledPng() << "png"
                                              << "Xmp.dc.rights";
    }
    void theSavedDrawingIsTheRenderersFile() {
        QFETCH(QByteArray, photograph);
        QFETCH(QString, suffix);
        QFETCH(QString, kept);
        const QString photo = folder_.filePath(QStringLiteral("photo.") + suffix);
        {
            QFile file(photo);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(photograph);
        }
        const QString rendered = folder_.filePath(QStringLiteral("rendered.") + suffix);
        QProcess renderer;
        renderer.start(QStringLiteral(PICTOMILL_RENDER_PATH),
                       {QStringLiteral("--quiet"), QStringLiteral("--effect"),
                        QStringLiteral("pencil1"), photo, rendered});
        QVERIFY(renderer.waitForFinished(120000));
        QVERIFY2(renderer.exitCode() == 0, renderer.readAllStandardError().constData());

        form_->OpenNewPicture(photo);
        QCOMPARE(form_->Document().PhotoFile(), photo);
        QVERIFY(!form_->Document().Metadata().IsEmpty());
        form_->EffectThumbnailClick(PencilSketch1Effect.Id);
        form_->DrawButtonClick();
        QTRY_VERIFY_WITH_TIMEOUT(!form_->Filters().FullRunActive(), 60000);
        const QString saved = folder_.filePath(QStringLiteral("saved.") + suffix);
        form_->AskSaveFileName = [&] { return saved; };
        ActionNamed(*form_, "SaveMenuItem")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!form_->SavingPicture(), 60000);
        QVERIFY(errors_.isEmpty());

        const QByteArray bytes = ReadAll(saved);
        QVERIFY(testing::FieldsOf(bytes).count(kept.toStdString()) == 1);
        QVERIFY(bytes == ReadAll(rendered));
    }

    // A pasted picture descends from no photograph: its drawing carries no metadata. The
    // drawing used as the source still descends from the photograph and keeps its metadata.
    void onlyAPictureFromAPhotographCarriesItsMetadata() {
        const QString photo = folder_.filePath(QStringLiteral("phone.jpg"));
        {
            QFile file(photo);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(PhonePhotograph());
        }
        form_->OpenNewPicture(photo);
        const TPictureMetadata metadata = form_->Document().Metadata();
        QVERIFY(!metadata.Exif.isEmpty());
        ActionNamed(*form_, "DrawingAsSourceMenuItem")->trigger();
        QCOMPARE(form_->Document().Metadata().Exif, metadata.Exif);
        QCOMPARE(form_->Document().PhotoFile(), photo);

        form_->View().UsePictureAsSource(testing::MakeScene(30, 20), QString());
        QVERIFY(form_->Document().Metadata().IsEmpty());
        QVERIFY(form_->Document().PhotoFile().isEmpty());
        // Undo goes back to the photograph's pair, and with it to the photograph's metadata.
        ActionNamed(*form_, "UndoMenuItem")->trigger();
        QCOMPARE(form_->Document().Metadata().Exif, metadata.Exif);
        QCOMPARE(form_->Document().PhotoFile(), photo);
    }

    // Settings > "Photo details in saved drawings": kept all by default; the place or all of it
    // left out once chosen, remembered for the next window, and saved as the renderer's
    // --strip-location and --strip-metadata write the same drawing.
    void thePhotoDetailsKeptAreTheRememberedChoice() {
        QAction* keep = ActionNamed(*form_, "KeepPhotoDetailsMenuItem");
        QVERIFY(keep);
        QVERIFY(keep->isChecked());
        QCOMPARE(Named<QMenu>(*form_, "PhotoDetailsMenu")->menuAction()->text(),
                 QStringLiteral("Photo details in saved drawings"));

        const QString photo = folder_.filePath(QStringLiteral("placed.jpg"));
        {
            QFile file(photo);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(PhonePhotograph());
        }
        const struct {
            const char* item;
            const char* option;
            bool place;
            bool camera;
        } choices[] = {
            {"LeaveOutLocationMenuItem", "--strip-location", false, true},
            {"LeaveOutPhotoDetailsMenuItem", "--strip-metadata", false, false},
            {"KeepPhotoDetailsMenuItem", nullptr, true, true},
        };
        for (const auto& choice : choices) {
            QAction* item = ActionNamed(*form_, choice.item);
            QVERIFY(item);
            item->trigger();
            // Remembered: the menu of a window made now shows the same choice.
            {
                const TMetadataMenu another;
                const QAction* same = another.findChild<QAction*>(QLatin1String(choice.item));
                QVERIFY(same);
                QVERIFY2(same->isChecked(), choice.item);
            }
            form_->OpenNewPicture(photo);
            form_->EffectThumbnailClick(PencilSketch1Effect.Id);
            form_->DrawButtonClick();
            QTRY_VERIFY_WITH_TIMEOUT(!form_->Filters().FullRunActive(), 60000);
            const QString saved = folder_.filePath(QStringLiteral("details.jpg"));
            form_->AskSaveFileName = [&] { return saved; };
            ActionNamed(*form_, "SaveMenuItem")->trigger();
            QTRY_VERIFY_WITH_TIMEOUT(!form_->SavingPicture(), 60000);
            QVERIFY(errors_.isEmpty());

            const QString rendered = folder_.filePath(QStringLiteral("details-rendered.jpg"));
            QStringList arguments{QStringLiteral("--quiet"), photo, rendered};
            if (choice.option)
                arguments.prepend(QLatin1String(choice.option));
            QProcess renderer;
            renderer.start(QStringLiteral(PICTOMILL_RENDER_PATH), arguments);
            QVERIFY(renderer.waitForFinished(120000));
            QVERIFY2(renderer.exitCode() == 0, renderer.readAllStandardError().constData());
            const QByteArray bytes = ReadAll(saved);
            QVERIFY2(bytes == ReadAll(rendered), choice.item);
            const testing::MetadataFields fields = testing::FieldsOf(bytes);
            QCOMPARE(fields.count("Exif.GPSInfo.GPSLatitude") == 1, choice.place);
            QCOMPARE(fields.count("Exif.Image.Model") == 1, choice.camera);
        }
    }

    // A file that cannot be written is reported by name; the window is as before.
    void aFailureIsReportedAndNothingIsLeft() {
        const QString file = folder_.filePath(QStringLiteral("missing/folder/drawing.png"));
        form_->AskSaveFileName = [&] { return file; };
        form_->SavePicture();
        QTRY_VERIFY_WITH_TIMEOUT(!form_->SavingPicture(), 60000);
        QCOMPARE(errors_.size(), 1);
        QVERIFY2(errors_[0].contains(QLatin1String("drawing.png")), qPrintable(errors_[0]));
        QVERIFY(!BusyShown());
        QVERIFY(!QFile::exists(file));
    }
};

} // namespace pictomill

PICTOMILL_WINDOW_TEST_MAIN(pictomill::PictureSavingTest)
#include "picture_saving_test.moc"
