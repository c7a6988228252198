// SPDX-License-Identifier: Apache-2.0
// The picture area on its own: the pop-up menu's request and what a drop offers, against a zoom
// control that only remembers what it was told.

#include <QApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/window/picture_area.h"
#include "app/window/zoom_control.h"
#include "session/picture_document.h"
#include "support/window_test_main.h"

using namespace pictomill;

// Each test builds an area from a fresh document and a recording zoom control, sends it events
// directly and reads the result from its signals or from the recorder. No window is shown.
class LonePictureAreaTest : public QObject {
    Q_OBJECT

private:
    // Keeps the last zoom and crop state it was given and ignores the rest. In the tests it is
    // declared before the area that uses it, so it outlives it.
    struct TRecordingZoom : TZoomControl {
        double value = 1;
        bool cropping = false;
        double ZoomValue() const override { return value; }
        void SetZoomValue(double v) override { value = v; }
        void UpdatePCLabel(double) override {}
        void HeaderToolBarMouseEnter() override {}
        void SetCropping(bool on) override { cropping = on; }
    };
    // Gives the dropped files their paths only. No file is written there, so the answer to a drop
    // cannot rest on a file's content.
    QTemporaryDir dir_;

private slots:
    void aRightPressAsksForTheMenuBesideThePointer() {
        TRecordingZoom zoom;
        TPictureDocument document;
        TPictureArea area(document, zoom);
        area.resize(400, 300);
        QSignalSpy wanted(&area, &TPictureArea::PopupMenuWanted);
        // Pressed at (100, 60), the menu is asked for at (110, 70): 10 to the right and 10 below,
        // in screen coordinates.
        QTest::mousePress(&area, Qt::RightButton, {}, QPoint(100, 60));
        QCOMPARE(wanted.size(), 1);
        QCOMPARE(wanted.first().first().toPoint(), area.mapToGlobal(QPoint(110, 70)));

        // With the crop tool on, a right press on the area outside the picture does nothing.
        area.CropButtonClick();
        // The crop button's click reaches the zoom control through SetCropping.
        QVERIFY(zoom.cropping);
        QTest::mousePress(&area, Qt::RightButton, {}, QPoint(100, 60));
        QCOMPARE(wanted.size(), 1);
    }

    void onlyTheFirstDroppedFileCounts_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("remote");
        QTest::addColumn<QString>("opened");
        // An empty "opened" in the rows below means that the drop is refused.
        QTest::newRow("picture first") << QStringList{"a.png", "b.jpg"} << false << "a.png";
        QTest::newRow("text first") << QStringList{"notes.txt", "b.jpg"} << false << "";
        QTest::newRow("not a local file") << QStringList{"a.png"} << true << "";
    }
    void onlyTheFirstDroppedFileCounts() {
        QFETCH(QStringList, names);
        QFETCH(bool, remote);
        QFETCH(QString, opened);
        TRecordingZoom zoom;
        TPictureDocument document;
        TPictureArea area(document, zoom);
        QList<QUrl> urls;
        for (const QString& name : names)
            urls << (remote ? QUrl(QStringLiteral("https://example.org/") + name)
                            : QUrl::fromLocalFile(dir_.filePath(name)));
        QMimeData data;
        data.setUrls(urls);
        // The event only points to the data, which therefore has to live until both events have
        // been sent.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&area, &enter);
        QCOMPARE(enter.isAccepted(), !opened.isEmpty());

        QSignalSpy dropped(&area, &TPictureArea::PictureDropped);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Sent even when the entering drag was refused, so the drop itself must turn the files
        // away too.
        QApplication::sendEvent(&area, &drop);
        // Two files still give one signal, for the first of them.
        QCOMPARE(dropped.size(), opened.isEmpty() ? 0 : 1);
        if (!opened.isEmpty())
            QCOMPARE(dropped.first().first().toString(), dir_.filePath(opened));
    }
};

PICTOMILL_WINDOW_TEST_MAIN(LonePictureAreaTest)

#include "lone_picture_area_test.moc"
