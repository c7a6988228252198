// SPDX-License-Identifier: Apache-2.0
// The picture area: zoom, the two viewers kept together, the crop tool, and opening, dropping
// and saving pictures.

#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "app/window/crop_area.h"
#include "app/window/header_bar.h"
#include "app/window/image_viewer.h"
#include "app/window/main_form.h"
#include "app/window/picture_area.h"
#include "app/window/zoom_control.h"
#include "raster/picture_file.h"
#include "support/window_fixtures.h"
#include "support/window_test_main.h"
#include "widgets/float_slider.h"

using namespace pictomill;

// Exercises the picture area inside a real main form, built anew for each test. The dialogs answer
// nextOpen_ and nextSave_, and error messages go to errors_, so opening and saving run without
// anyone at the screen. Most checks compare three things: the scale or size of the two viewers,
// the label in the header, and the length of the document's history. A fresh form holds pictures
// 936 wide and a history of one entry, which is how a test tells that a refused picture left no
// trace.
class PictureAreaTest : public QObject {
    Q_OBJECT

private:
    TRepository* repository_ = nullptr;
    std::unique_ptr<TMainForm> form_;
    QTemporaryDir dir_;
    QStringList errors_;
    QString nextOpen_, nextSave_;

    // Writes a picture of one flat colour into dir_ and returns its path. The format comes from
    // the argument and not from the name, so a name ending in jpg needs "JPEG" passed along with
    // it.
    QString Picture(const QString& name, int width, int height, const char* format = "PNG") {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(qRgb(200, 120, 40));
        const QString path = dir_.filePath(name);
        image.save(path, format);
        return path;
    }

    // Both viewers 900 x 600, as if the picture area had that size.
    void ViewersOf900By600() {
        // Only the area is resized; the check that follows makes sure the result viewer took on
        // the same size, as the zoom and crop figures in the tests are worked out for 900 x 600.
        SourceImageContainer(*form_)->resize(900, 600);
        QCOMPARE(DestImage(*form_)->size(), QSize(900, 600));
    }

    QString PCLabel() const { return HeaderToolBar(*form_)->PCLabel()->text(); }
    TPictureArea* Area() const { return SourceImageContainer(*form_); }

private slots:
    void initTestCase() { repository_ = new TRepository(); }
    void cleanupTestCase() { delete repository_; }
    void init() {
        form_ = std::make_unique<TMainForm>(*repository_);
        form_->AskOpenFileName = [this] { return nextOpen_; };
        form_->AskSaveFileName = [this] { return nextSave_; };
        form_->ReportError = [this](const QString& message) { errors_ << message; };
        errors_.clear();
        QVERIFY(ShowHandedOver(*form_, QSize(1400, 900)));
    }
    // Destroys the form while the repository it refers to still exists.
    void cleanup() { form_.reset(); }

    void openingFitsThePictureAndTheNextPaintRoundsTheZoom() {
        ViewersOf900By600();
        // The best fit is the smaller of 900 / 2000 = 0.45 and 600 / 1000 = 0.6, so the width
        // decides.
        form_->OpenNewPicture(Picture(QStringLiteral("wide.png"), 2000, 1000));
        QCOMPARE(PCLabel(), QStringLiteral("100%")); // set to 1 while opening
        // repaint() paints at once instead of queueing an event, so the new scale can be read on
        // the next line.
        DestImage(*form_)->repaint();
        // The expected value goes through float because 0.45 has no exact binary form: as a float
        // it is about 0.44999999, too far from the double 0.45 for QCOMPARE. It also lies just
        // under 45 per cent, which fits the 44% expected of the label.
        QCOMPARE(DestImage(*form_)->BitmapScale(), double(float(0.45)));
        QCOMPARE(SourceImage(*form_)->BitmapScale(), double(float(0.45)));
        QCOMPARE(PCLabel(), QStringLiteral("44%"));
        QCOMPARE(form_->Document().History().Length(), 2);
        QCOMPARE(form_->Document().History().UndoIndex,
                 1); // opening leaves the position where it was
        QVERIFY(!SourceImage(*form_)->isVisible());

        // At its full 12000 pixels the picture would fit at 0.075. Cut to a width of 8192, the
        // limit bigPicturesOpenAt8192 expects, it fits at 900 / 8192, about 0.1099, which shows as
        // 10% once the fraction is dropped.
        form_->OpenNewPicture(Picture(QStringLiteral("huge.png"), 12000, 300));
        DestImage(*form_)->repaint();
        QCOMPARE(PCLabel(), QStringLiteral("10%"));
    }

    void wheelNotchesZoomByFourPerCent() {
        ViewersOf900By600();
        Area()->ZoomButton2Click();
        QCOMPARE(PCLabel(), QStringLiteral("100%"));
        QWidget* area = SourceImageContainer(*form_);
        // Sends one wheel event straight to the area, which has handled it by the time sendEvent
        // returns. A delta of 120 is one notch of an ordinary wheel, and its sign gives the
        // direction.
        auto notch = [area](int delta) {
            QWheelEvent wheel(QPointF(100, 100), area->mapToGlobal(QPointF(100, 100)), QPoint(),
                              QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            QApplication::sendEvent(area, &wheel);
        };
        QStringList shown;
        for (int i = 0; i < 3; ++i) {
            notch(120);
            shown << PCLabel();
        }
        // Steps of 0.04 from 1 would read 104, 108 and 112. The first two labels are expected one
        // lower and the third is not, so a change in how the zoom is added up or turned into text
        // shows up here.
        QCOMPARE(shown, (QStringList{"103%", "107%", "112%"}));
        // Back to 100%, so the downward steps start from the same scale as the upward ones.
        Area()->ZoomButton2Click();
        shown.clear();
        for (int i = 0; i < 3; ++i) {
            notch(-120);
            shown << PCLabel();
        }
        QCOMPARE(shown, (QStringList{"95%", "91%", "87%"}));
        QCOMPARE(SourceImage(*form_)->BitmapScale(), DestImage(*form_)->BitmapScale());
    }

    void theSourceViewerFollowsTheResultViewer() {
        ViewersOf900By600();
        form_->OpenNewPicture(Picture(QStringLiteral("big.png"), 3000, 2000));
        DestImage(*form_)->repaint(); // the slider takes the best fit, 0.3
        // At scale 1 the picture is 3000 x 2000 in a view of 900 x 600, which leaves room to
        // scroll both ways. At the best fit it would fill the view exactly and the scroll below
        // would have nowhere to go.
        HeaderToolBar(*form_)->TrackBar1()->SetValue(1);
        DestImage(*form_)->ScrollBy(-300, -200);
        // The source viewer is compared only after the result viewer has painted with its new
        // scale and position.
        DestImage(*form_)->repaint();
        QCOMPARE(SourceImage(*form_)->BitmapScale(), 1.0);
        QCOMPARE(SourceImage(*form_)->ViewportPosition(), DestImage(*form_)->ViewportPosition());
    }

    void cropPixelsAreClampedAndOrdered() {
        // Scale 0.5, a picture narrower than the 600-wide view (offset -50) and taller than it.
        const QSize picture(1000, 1400);
        const QSizeF view(600, 600);
        // Across, the offset counts: (100 - 50) / 0.5 = 100. Down, the picture is 700 high in a
        // view of 600, so there is no offset and 100 / 0.5 = 200.
        const QPointF press = ToPicturePixels(QPointF(100, 100), 0.5, QPointF(0, 0), picture, view);
        // Here x falls left of the picture, (40 - 50) / 0.5 = -20, and is clamped to 0, while y is
        // 30 / 0.5 = 60.
        const QPointF release = ToPicturePixels(QPointF(40, 30), 0.5, QPointF(0, 0), picture, view);
        QCOMPARE(press, QPointF(100, 200));
        QCOMPARE(release, QPointF(0, 60));
    }

    void theCropToolCutsBothPictures() {
        ViewersOf900By600();
        form_->OpenNewPicture(Picture(QStringLiteral("crop.png"), 1000, 1400));
        HeaderToolBar(*form_)->TrackBar1()->SetValue(0.5);
        DestImage(*form_)->repaint();
        Area()->CropButtonClick();
        QVERIFY(Area()->Cropping);
        QWidget* viewer = DestImage(*form_);
        // A right press only opens the menu.
        QTest::mousePress(viewer, Qt::RightButton, {}, QPoint(100, 100));
        // Waits for the menu, then closes it, because an open popup would take the left press that
        // follows.
        QTRY_VERIFY(PopupMenu1(*form_)->isVisible());
        PopupMenu1(*form_)->close();
        QVERIFY(!Area()->CropArea()->isVisible());
        // Content 500 wide in a 900-wide view: offset (500 - 900) / 2 = -200. Content 700 high
        // in a 600-high view, centred: the viewport stands at y = 50.
        QTest::mousePress(viewer, Qt::LeftButton, {}, QPoint(300, 100));
        QTest::mouseMove(viewer, QPoint(250, 40));
        // The release lands on ((250 - 200) / 0.5, (40 + 50) / 0.5) = (100, 180), up and to the
        // left of the press.
        QTest::mouseRelease(viewer, Qt::LeftButton, {}, QPoint(250, 40));
        QVERIFY(!Area()->Cropping);
        // The drag ran backwards, yet CropStart holds the smaller corner and CropEnd the larger.
        // Their difference, 100 x 120, is the size expected of the cut.
        QCOMPARE(Area()->CropStart, QPointF(100, 180));
        QCOMPARE(Area()->CropEnd, QPointF(200, 300));
        QCOMPARE(DestImage(*form_)->Bitmap().Width(), 100);
        QCOMPARE(DestImage(*form_)->Bitmap().Height(), 120);
        QCOMPARE(SourceImage(*form_)->Bitmap().Width(), 100);
        QCOMPARE(form_->Document().History().Length(), 2); // a crop adds no history
    }

    void aCancelledDialogStillResetsTheResultAndRecordsIt() {
        // A size the form does not start with, so that a width of 936 afterwards proves the result
        // was set anew and not just left alone.
        DestImage(*form_)->Bitmap() = TBitmap(10, 10);
        nextOpen_.clear();
        form_->OpenNewPicture(QString());
        QCOMPARE(DestImage(*form_)->Bitmap().Width(), 936);
        QCOMPARE(form_->Document().History().Length(), 2);
    }

    void anUndecodableFileIsNamedAndChangesNothing() {
        const QString notes = dir_.filePath(QStringLiteral("notes.png"));
        QFile file(notes);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("no pixels here");
        // Closed before the open, so that the text is really in the file when it is read.
        file.close();
        form_->OpenNewPicture(notes);
        QCOMPARE(errors_.size(), 1);
        QVERIFY(errors_.first().contains(notes));
        // The refusal has to clear Busy as a successful open would, or the area would be left
        // marked as working.
        QVERIFY(!Area()->Busy);
        QCOMPARE(SourceImage(*form_)->Bitmap().Width(), 936);
        QCOMPARE(form_->Document().History().Length(), 1);
    }

    // A named pipe is read off the window's thread: the window goes on answering while it
    // waits, a second open meanwhile is turned away, a pipe that gives nothing is refused by
    // name once the wait runs out, and one written into opens as a file does.
    void aPipeIsWaitedOnWhileTheWindowAnswers() {
        const QString pipe = dir_.filePath(QStringLiteral("pipe.png"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        // A short wait keeps the test quick. The same figure appears in the expected message as
        // 0.4 s.
        Area()->DataWait = std::chrono::milliseconds(400);
        int ticks = 0;
        // Counts the events handled during the wait. A tick every 10 ms gives about 40 in 400 ms;
        // asking for only 10 leaves room for a slow machine.
        QTimer clock;
        connect(&clock, &QTimer::timeout, this, [&ticks] { ++ticks; });
        clock.start(10);
        const QString other = Picture(QStringLiteral("other.png"), 30, 20);
        // Fires 50 ms into the wait, from inside the first OpenNewPicture, so the second call is
        // nested in the first. The picture is written beforehand to keep that work out of the
        // wait.
        QTimer::singleShot(50, this, [this, other] { form_->OpenNewPicture(other); });

        // Nothing has the pipe open for writing, so this call returns only when the wait has run
        // out, and the results can be checked straight away.
        form_->OpenNewPicture(pipe);
        // Just one message, the pipe's own: the open that was turned away adds none.
        QCOMPARE(errors_.size(), 1);
        QVERIFY2(errors_.first().contains(pipe + QStringLiteral(": it gave no data for 0.4 s")),
                 qPrintable(errors_.first()));
        QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks))); // the events went on
        QVERIFY(!Area()->Busy);
        QVERIFY(!Area()->Opening());
        QCOMPARE(SourceImage(*form_)->Bitmap().Width(), 936); // the other open was turned away
        QCOMPARE(form_->Document().History().Length(), 1);

        QByteArray png;
        QFile source(Picture(QStringLiteral("piped.png"), 48, 32));
        QVERIFY(source.open(QIODevice::ReadOnly));
        png = source.readAll();
        // The thread uses pipe and png by reference, so both have to live until the join. Opening
        // a pipe for writing blocks until somebody opens it for reading, so it does not matter
        // whether this thread or the open below gets there first.
        std::thread writer([&pipe, &png] {
            const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY);
            if (fd >= 0) {
                ::usleep(100000); // the reader waits for the data, not only for the writer
                // The close after this write marks the end of the data for the reader.
                [[maybe_unused]] const ssize_t written = ::write(fd, png.constData(), png.size());
                ::close(fd);
            }
        });
        form_->OpenNewPicture(pipe);
        // Joined before the checks, because a failing QCOMPARE returns from the test, and
        // destroying a thread that has not been joined ends the whole program.
        writer.join();
        // Still the one message from the first half; this open added none.
        QCOMPARE(errors_.size(), 1);
        QCOMPARE(SourceImage(*form_)->Bitmap().Width(), 48);
        QCOMPARE(form_->Document().Format(), QByteArray("png"));
        QCOMPARE(form_->Document().History().Length(), 2);
    }

    void bigPicturesOpenAt8192() {
        // The longer side is brought down to 8192 and the other follows in proportion: 5000 x 8192
        // / 10000 = 4096.
        form_->OpenNewPicture(Picture(QStringLiteral("10000x5000.jpg"), 10000, 5000, "JPEG"));
        QCOMPARE(SourceImage(*form_)->Bitmap().Width(), 8192);
        QCOMPARE(SourceImage(*form_)->Bitmap().Height(), 4096);
    }

    void droppedNamesAreTestedByTheirEnding_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("photo.TIF") << "photo.TIF" << true;
        QTest::newRow("photo.jpeg") << "photo.jpeg" << true;
        // Accepted although there is no dot: it is the last letters of the name that count.
        QTest::newRow("no dot") << "photojpg" << true;
        QTest::newRow("photo.tiff") << "photo.tiff" << true; // as the open dialog takes it
        QTest::newRow("photo.webp") << "photo.webp" << true;
        QTest::newRow("notes.txt") << "notes.txt" << false;
    }
    void droppedNamesAreTestedByTheirEnding() {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        QCOMPARE(TPictureArea::AcceptsDroppedName(name), accepted);
    }

    void aDropOpensTheFirstFileOnly() {
        const QString first = Picture(QStringLiteral("first.png"), 300, 200);
        // The two pictures differ in width, so the 300 expected below tells which of them was
        // opened.
        const QString second = Picture(QStringLiteral("second.png"), 500, 400);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
        QWidget* area = SourceImageContainer(*form_);
        // The event keeps only a pointer to the data, which therefore has to outlive both this
        // event and the drop.
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(area, &enter);
        QVERIFY(enter.isAccepted());
        QCOMPARE(enter.dropAction(), Qt::CopyAction);
        form_->activateWindow();
        // A window becomes active through events, not within the call, so the drop is held back
        // until that has happened.
        QTRY_COMPARE(QApplication::activeWindow(), form_.get());
        QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &drop);
        QCOMPARE(SourceImage(*form_)->Bitmap().Width(), 300);
        QCOMPARE(form_->Document().History().Length(), 2);
        QVERIFY(form_->Filters().Cancel); // the drop stops a run, as Escape would
    }

    void savingWritesTheResultInTheFormatOfItsName() {
        for (const char* name : {"Drawing.JPG", "drawing.png", "drawing.bmp"}) {
            nextSave_ = dir_.filePath(QLatin1String(name));
            form_->SavePicture();
            // SavePicture returns before the file is complete; reading it without this wait could
            // find it missing or half written.
            QTRY_VERIFY(!form_->SavingPicture()); // written on a worker
            const QImage saved = QImageReader(nextSave_).read();
            QCOMPARE(saved.size(), QSize(936, 811));
            // The bitmap is recognised from the file's content, and the other two by their
            // resolution: 11811 dots per metre, or about 300 per inch (11811 x 0.0254 = 299.999).
            if (QByteArray(name).endsWith("bmp"))
                QCOMPARE(QImageReader::imageFormat(nextSave_), QByteArray("bmp"));
            else
                QCOMPARE(saved.dotsPerMeterX(), 11811);
        }
        nextSave_ = dir_.filePath(QStringLiteral("no/such/folder/drawing.png"));
        form_->SavePicture();
        // Retried, since a failed write may be reported only after SavePicture has returned.
        QTRY_COMPARE(errors_.size(), 1);
        QVERIFY(errors_.first().contains(nextSave_));
    }

    void beforeAfterShowsTheSourceWhilePressed() {
        // The handlers are called directly, without a mouse event. Pressing swaps which viewer is
        // visible and releasing swaps them back, so exactly one of the two shows at either point.
        Area()->BeforeAfterButtonMouseDown();
        QVERIFY(SourceImage(*form_)->isVisible());
        QVERIFY(!DestImage(*form_)->isVisible());
        Area()->BeforeAfterButtonMouseUp();
        QVERIFY(!SourceImage(*form_)->isVisible());
        QVERIFY(DestImage(*form_)->isVisible());
    }
};

PICTOMILL_WINDOW_TEST_MAIN(PictureAreaTest)

#include "picture_area_test.moc"
