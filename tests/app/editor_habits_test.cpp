// SPDX-License-Identifier: Apache-2.0
// What users of a desktop editor expect of the window: quitting asks about a drawing that was
// not saved, "Open recent" keeps the last pictures, and "About Pictomill" names the version,
// the licence, the address and the translators.

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "app/languages/interface_language.h"
#include "app/startup/desktop_identity.h"
#include "app/startup/program_settings.h"
#include "app/window/main_form.h"
#include "app/window/picture_area.h"
#include "app/window/picture_dialogs.h"
#include "app/window/recent_pictures.h"
#include "dialogs/about_form.h"
#include "support/heif_fixtures.h"
#include "support/window_fixtures.h"
#include "support/window_test_main.h"

using namespace pictomill;
using TQuitAnswer = TMainForm::TQuitAnswer;

namespace {

// A picture in the format its name's ending says: Qt writes the formats it knows, libheif's
// encoders HEIC and AVIF (an AVIF with HEVC inside where libheif here has no AV1 encoder: the
// loader goes by the content, the name only has to be offered).
QString Picture(const QTemporaryDir& dir, const QString& name) {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString file = dir.filePath(name);
    const QString suffix = QFileInfo(name).suffix();
    if (!QStringList{"heic", "heif", "hif", "avif"}.contains(suffix))
        return image.save(file) ? file : QString();
    using pictomill::testing::THeifCodec;
    pictomill::testing::THeifPhoto photo;
    if (suffix == QLatin1String("avif") && pictomill::testing::CanEncodeHeif(THeifCodec::Av1))
        photo.Codec = THeifCodec::Av1;
    const QByteArray bytes = pictomill::testing::EncodeHeif(image, photo);
    QFile out(file);
    return !bytes.isEmpty() && out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size()
               ? file
               : QString();
}

} // namespace

class EditorHabitsTest : public QObject {
    Q_OBJECT

private:
    TRepository* repository_ = nullptr;
    std::unique_ptr<TMainForm> form_;
    QTemporaryDir dir_;

    // What a finished Draw leaves: a new result pair on display.
    void Draw() {
        form_->View().PushHistory(form_->Document().SourcePicture(),
                                  form_->Document().ResultPicture());
    }

private slots:
    void initTestCase() { repository_ = new TRepository(); }
    void cleanupTestCase() { delete repository_; }
    void init() {
        QSettings(QStringLiteral("Pictomill"), QStringLiteral("Pictomill")).clear();
        form_ = std::make_unique<TMainForm>(*repository_);
        QVERIFY(ShowHandedOver(*form_, QSize(1000, 700)));
    }
    void cleanup() { form_.reset(); }

    // Quit asks once only about a drawing not saved; Save closes only once it is saved.
    void quittingAsksAboutAnUnsavedDrawing_data() {
        QTest::addColumn<bool>("drawn");
        QTest::addColumn<bool>("savedFirst");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saveSucceeds");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("closed");
        QTest::newRow("untouched") << false << false << 0 << true << 0 << true;
        QTest::newRow("drawn and saved") << true << true << 0 << true << 0 << true;
        QTest::newRow("drawn, discard")
            << true << false << int(TQuitAnswer::Discard) << true << 1 << true;
        QTest::newRow("drawn, cancel")
            << true << false << int(TQuitAnswer::Cancel) << true << 1 << false;
        QTest::newRow("drawn, save")
            << true << false << int(TQuitAnswer::Save) << true << 1 << true;
        QTest::newRow("drawn, save cancelled")
            << true << false << int(TQuitAnswer::Save) << false << 1 << false;
    }
    void quittingAsksAboutAnUnsavedDrawing() {
        QFETCH(bool, drawn);
        QFETCH(bool, savedFirst);
        QFETCH(int, answer);
        QFETCH(bool, saveSucceeds);
        QFETCH(int, questions);
        QFETCH(bool, closed);
        const QString file = dir_.filePath(QStringLiteral("drawing.png"));
        QFile::remove(file);
        form_->AskSaveFileName = [&] { return saveSucceeds ? file : QString(); };
        int asked = 0;
        form_->AskSaveBeforeQuit = [&] {
            ++asked;
            return TQuitAnswer(answer);
        };
        if (drawn)
            Draw();
        if (savedFirst) {
            form_->SavePicture();
            form_->WaitForSave(); // the file is written on a worker
        }
        QCOMPARE(form_->Document().DrawingUnsaved(), drawn && !savedFirst);
        form_->findChild<QAction*>("QuitMenuItem")->trigger();
        QCOMPARE(asked, questions);
        QCOMPARE(!form_->isVisible(), closed);
        QCOMPARE(QFile::exists(file),
                 savedFirst || (questions > 0 && answer == int(TQuitAnswer::Save) && saveSucceeds));
    }

    // The close circle and the window manager's close ask the same question, once.
    void everyWayOfClosingAsks() {
        Draw();
        int asked = 0;
        form_->AskSaveBeforeQuit = [&] {
            ++asked;
            return TQuitAnswer::Cancel;
        };
        form_->Circle3Click();
        QVERIFY(!form_->close()); // as the window manager asks
        QCOMPARE(asked, 2);
        QVERIFY(form_->isVisible());
    }

    // Newest first, ten at most, each once; an entry whose file has gone is removed when
    // chosen and reported; Clear forgets them all, also for the next start.
    void openRecentKeepsTheLastTenPictures() {
        QStringList files;
        for (int k = 0; k < 11; ++k)
            files << Picture(dir_, QStringLiteral("photo%1.png").arg(k));
        for (const QString& file : files)
            form_->OpenNewPicture(file);
        form_->OpenNewPicture(files[3]);
        TRecentPictures* recent = RecentPictures(*form_);
        QCOMPARE(recent->Files().size(), 10);
        QCOMPARE(recent->Files().first(), files[3]);
        QVERIFY(!recent->Files().contains(files[0]));
        QCOMPARE(TRecentPictures().Files(), recent->Files()); // kept for the next start

        QStringList errors;
        form_->ReportError = [&errors](const QString& message) { errors << message; };
        QFile::remove(files[5]);
        recent->actions()[recent->Files().indexOf(files[5])]->trigger();
        QTRY_VERIFY(!recent->Files().contains(files[5]));
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().contains(QStringLiteral("photo5.png")));

        recent->actions()[recent->Files().indexOf(files[8])]->trigger();
        QTRY_COMPARE(recent->Files().first(), files[8]);
        QCOMPARE(form_->Document().PhotoFile(), files[8]);

        recent->findChild<QAction*>("ClearRecentMenuItem")->trigger();
        QTRY_VERIFY(recent->Files().isEmpty());
        QVERIFY(!recent->menuAction()->isEnabled());
        QVERIFY(TRecentPictures().Files().isEmpty());
    }

    // Every ending the open dialog offers opens, and a drop takes it too.
    void everyOfferedFormatOpensAndIsDroppable() {
        for (const QString& suffix : PictureSuffixes()) {
            const QString file = Picture(dir_, QStringLiteral("offered.") + suffix);
            QVERIFY2(!file.isEmpty(), qPrintable(suffix));
            QVERIFY(PictureFileFilter().contains(QStringLiteral("*.") + suffix));
            QVERIFY(TPictureArea::AcceptsDroppedName(file));
            QStringList errors;
            form_->ReportError = [&errors](const QString& message) { errors << message; };
            form_->OpenNewPicture(file);
            QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
            QCOMPARE(form_->Document().SourcePicture().Width(), 64);
        }
    }

    // Version, licence, the project's address from the settings and one credit row for each
    // language besides English.
    void aboutNamesVersionLicenceAddressAndTranslators() {
        QSettings(QStringLiteral("Pictomill"), QStringLiteral("Pictomill"))
            .setValue(QStringLiteral("Web/ProductAddress"), QStringLiteral("https://x.example/"));
        TAboutForm about(QLatin1String(ProgramVersion()),
                         TProgramSettings::Load().ProductWebAddress, TranslatorCredits());
        QCOMPARE(about.Heading()->text(), QStringLiteral("Pictomill 4.0.0"));
        QVERIFY(about.LicenceLabel()->text().contains(QStringLiteral("Apache License 2.0")));
        QVERIFY(about.AddressLabel()->text().contains(QStringLiteral("https://x.example/")));
        QCOMPARE(about.Credits()->rowCount(), 24);
        QCOMPARE(about.Credits()->item(9, 0)->text(), QStringLiteral("Deutsch"));
        QCOMPARE(about.Credits()->item(9, 1)->text(), QStringLiteral("Pictomill-Übersetzerteam"));
        QCOMPARE(about.Credits()->item(9, 2)->text(),
                 QStringLiteral("translations@pictomill.example"));
        int shown = 0;
        form_->ShowAbout = [&shown] { ++shown; };
        form_->findChild<QAction*>("AboutMenuItem")->trigger();
        QCOMPARE(shown, 1);
    }
};

PICTOMILL_WINDOW_TEST_MAIN(EditorHabitsTest)
#include "editor_habits_test.moc"
