// SPDX-License-Identifier: Apache-2.0
// The desktop program's command line, and the picture it names opening after the hand-over.

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "app/startup/command_line.h"
#include "app/startup/hand_over.h"
#include "app/window/image_viewer.h"
#include "app/window/main_form.h"
#include "dialogs/splash_form.h"
#include "support/window_fixtures.h"
#include "support/window_test_main.h"

using namespace pictomill;

// Checks how ParseCommandLine reads the arguments and that a named picture opens once the splash
// window has handed over. The parsing rows need no window; the opening test joins a splash window
// and a main form, queues the picture, and lets the splash timer set the hand-over going. The form
// borrows the repository by reference, so one is made before the first test and deleted after the
// last, when no form is left.
class CommandLineTest : public QObject {
    Q_OBJECT

private:
    TRepository* repository_ = nullptr;

private slots:
    void initTestCase() { repository_ = new TRepository(); }
    void cleanupTestCase() { delete repository_; }

    void theArgumentsAreRead_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("exitNow");
        QTest::addColumn<bool>("isError");
        QTest::newRow("nothing") << QStringList{} << "" << false << false;
        // A relative name is expected back as an absolute path, resolved against the current
        // folder.
        QTest::newRow("a picture")
            << QStringList{"coffee.png"} << QDir::current().absoluteFilePath("coffee.png") << false
            << false;
        QTest::newRow("help") << QStringList{"--help"} << "" << true << false;
        QTest::newRow("version") << QStringList{"--version"} << "" << true << false;
        // A refused command line names no picture at all: neither a.png nor b.png is kept.
        QTest::newRow("two pictures") << QStringList{"a.png", "b.png"} << "" << true << true;
        QTest::newRow("an unknown option") << QStringList{"--fullscreen"} << "" << true << true;
    }
    void theArgumentsAreRead() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, picture);
        QFETCH(bool, exitNow);
        QFETCH(bool, isError);
        // The program name goes first, as in argv, so the rows list just what follows it.
        const TCommandLine line = ParseCommandLine(QStringList{"pictomill"} + arguments);
        QCOMPARE(line.Picture, picture);
        QCOMPARE(line.ExitNow(), exitNow);
        QCOMPARE(line.IsError, isError);
    }

    // The version the package and the metadata carry, under the name the user typed.
    void theVersionIsThePackagesVersion() {
        QCOMPARE(ParseCommandLine({"pictomill", "--version"}).Message,
                 QStringLiteral("pictomill 4.0.0\n"));
    }

    // The named picture replaces the sample once the splash window has handed over; one that
    // cannot be read leaves the sample and is reported.
    void theNamedPictureOpensAfterTheHandOver_data() {
        QTest::addColumn<bool>("readable");
        QTest::newRow("a picture") << true;
        QTest::newRow("a missing file") << false;
    }
    void theNamedPictureOpensAfterTheHandOver() {
        QFETCH(bool, readable);
        QTemporaryDir dir;
        // The folder is new and empty, so in the unreadable row this path names a file that does
        // not exist.
        const QString file = dir.filePath(QStringLiteral("coffee.png"));
        if (readable) {
            QImage image(320, 240, QImage::Format_RGB32);
            image.fill(Qt::darkYellow);
            QVERIFY(image.save(file));
        }
        TSplashForm splash;
        TMainForm form(*repository_);
        QStringList errors;
        // Set before the timer starts, so that a refusal lands in the list, where it can be
        // counted.
        form.ReportError = [&errors](const QString& message) { errors << message; };
        ConnectHandOver(splash, form);
        OpenAfterHandOver(splash, form, file);
        QCOMPARE(form.Document().SourcePicture().Width(), 936); // not before the hand-over
        splash.Timer1.start(1);
        QTRY_VERIFY(form.isVisible());
        // The history starts with one pair and a successful open adds the second. A refusal leaves
        // it at one, so waiting on the length alone would time out in that row.
        QTRY_VERIFY(form.Document().History().Length() == 2 ||
                    !errors.isEmpty()); // opened or refused
        QCOMPARE(form.Document().SourcePicture().Width(), readable ? 320 : 936);
        QCOMPARE(form.Document().History().Length(), readable ? 2 : 1);
        QCOMPARE(errors.size(), readable ? 0 : 1);
        if (!readable)
            QVERIFY(errors.first().contains(file));
    }
};

PICTOMILL_WINDOW_TEST_MAIN(CommandLineTest)

#include "command_line_test.moc"
