// SPDX-License-Identifier: Apache-2.0
// Saving the drawing from the window: the file is written on a worker, the window answering
// meanwhile, and only a whole file replaces an earlier one of that name.

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/window/main_form.h"
#include "app/window/status_note.h"
#include "effects/media/repository.h"
#include "raster/picture_file.h"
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
        form_->ResultPicture() = Noise(4000, 3000);
        const QString file = folder_.filePath(QStringLiteral("large.png"));
        {
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("an earlier file");
        }
        form_->AskSaveFileName = [&] { return file; };
        const int history = form_->History().Length();

        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(10);
        form_->SavePicture();
        QVERIFY(form_->SavingPicture());
        QVERIFY(BusyShown());
        QVERIFY(form_->ProgressBar()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!form_->SavingPicture(), 60000);
        QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
        QVERIFY(!BusyShown());
        QVERIFY(!form_->ProgressBar()->isVisible());
        QVERIFY(errors_.isEmpty());
        QVERIFY(form_->StatusNote()->text().contains(QDir::toNativeSeparators(file)));
        QCOMPARE(form_->History().Length(), history);
        const TBitmap saved = LoadPicture(file);
        QCOMPARE(QSize(saved.Width(), saved.Height()), QSize(4000, 3000));
        QCOMPARE(QDir(folder_.path()).entryList(QDir::Files), QStringList{"large.png"});
    }

    // While the file is being written the earlier one is still there as it was, and a second
    // save waits its turn with a note.
    void theEarlierFileStaysUntilTheNewOneIsWhole() {
        form_->ResultPicture() = Noise(3000, 2000);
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
        QVERIFY(form_->StatusNote()->text().contains(QLatin1String("still being saved")));
        QTRY_VERIFY_WITH_TIMEOUT(!form_->SavingPicture(), 60000);
        QCOMPARE(LoadPicture(file).Width(), 3000);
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
