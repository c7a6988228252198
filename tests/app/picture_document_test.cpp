// SPDX-License-Identifier: Apache-2.0
// The window's document on its own: what opening a file takes from it, what a failed opening
// leaves, and which photograph's metadata a save would carry after stepping through the history.
// No widgets, and no window: a Qt Test class on a core application.

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

#include "raster/picture_file.h"
#include "session/picture_document.h"
#include "support/bitmap_fixtures.h"
#include "support/exif_fixtures.h"
#include "support/heif_fixtures.h"

using namespace pictomill;

namespace {

QByteArray Encoded(const TBitmap& picture, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(picture.Image());
    return bytes;
}

} // namespace

class PictureDocumentTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;

    QString Write(const char* name, const QByteArray& bytes) {
        const QString path = dir_.filePath(QLatin1String(name));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(bytes);
        return path;
    }

    // A camera's JPEG, 40 x 30 as stored and 30 x 40 once its orientation (6) is applied.
    QString CameraPhoto() {
        return Write("camera.jpg",
                     pictomill::testing::WithFields(
                         Encoded(pictomill::testing::MakeGradient(40, 30), "jpeg"),
                         {{"Exif.Image.Model", "Pictocam 3000"}, {"Exif.Image.Orientation", "6"}}));
    }

private slots:
    void openingTakesThePicturesAndTheFileFacts() {
        TPictureDocument document;
        const QString photo = CameraPhoto();
        document.Open(photo);
        QCOMPARE(QSize(document.SourcePicture().Width(), document.SourcePicture().Height()),
                 QSize(30, 40));
        QVERIFY(bool(
            pictomill::testing::SameBitmap(document.SourcePicture(), document.ResultPicture())));
        QCOMPARE(document.PhotoFile(), photo);
        QCOMPARE(document.Format(), QByteArray("jpeg"));
        QVERIFY(!document.Metadata().Exif.isEmpty());
        const TSaveSettings settings = document.SaveSettings();
        QCOMPARE(settings.Quality, DefaultPictureQuality);
        QCOMPARE(settings.Metadata.Exif, document.Metadata().Exif);
    }

    // A phone's HEIC or AVIF, stored as taken and turned right by its boxes and its EXIF tag
    // alike, opens upright (turned once) with its format and its camera, whatever its name.
    void openingAHeifPhotographTakesItUprightWithItsFacts_data() {
        QTest::addColumn<int>("codec");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("HEIC") << int(pictomill::testing::THeifCodec::Hevc) << QByteArray("heif");
        QTest::newRow("AVIF") << int(pictomill::testing::THeifCodec::Av1) << QByteArray("avif");
    }
    void openingAHeifPhotographTakesItUprightWithItsFacts() {
        QFETCH(int, codec);
        QFETCH(QByteArray, format);
        const auto heifCodec = pictomill::testing::THeifCodec(codec);
        if (!pictomill::testing::CanEncodeHeif(heifCodec))
            QSKIP("libheif here has no encoder for this codec");
        const QString photo =
            Write("IMG_0001.picture",
                  pictomill::testing::EncodeHeif(
                      pictomill::testing::QuadrantPicture(40, 30),
                      {heifCodec, 6, {{"Exif.Image.Model", "Pictophone 9"}}, {}, {}}));
        TPictureDocument document;
        document.Open(photo);
        QCOMPARE(QSize(document.SourcePicture().Width(), document.SourcePicture().Height()),
                 QSize(30, 40));
        // Turned right: the stored top-left quadrant (red) is now at the top right.
        QCOMPARE(pictomill::testing::QuadrantColour(document.SourcePicture().Image(), 1, 0),
                 qRgb(255, 0, 0));
        QCOMPARE(document.Format(), format);
        QCOMPARE(document.Metadata().Orientation, TOrientation::Upright);
        QVERIFY(!document.Metadata().Exif.isEmpty());
    }

    void aFileThatCannotBeOpenedLeavesTheDocumentAsItWas_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not a picture") << QByteArray("hello, world");
        QTest::newRow("cut short")
            << Encoded(pictomill::testing::MakeGradient(64, 64), "png").left(60);
        const QByteArray heic =
            pictomill::testing::EncodeHeif(pictomill::testing::QuadrantPicture(64, 64), {});
        QTest::newRow("HEIC cut short") << heic.left(heic.size() / 2);
    }
    void aFileThatCannotBeOpenedLeavesTheDocumentAsItWas() {
        QFETCH(QByteArray, bytes);
        TPictureDocument document;
        const QString photo = CameraPhoto();
        document.Open(photo);
        document.ResultPicture() = pictomill::testing::MakeGradient(8, 8); // a drawing
        const QString bad =
            bytes.isEmpty() ? dir_.filePath(QStringLiteral("none.png")) : Write("bad.png", bytes);
        QVERIFY_THROWS_EXCEPTION(RasterError, document.Open(bad));
        QCOMPARE(document.SourcePicture().Width(), 30);
        QCOMPARE(document.ResultPicture().Width(), 8);
        QCOMPARE(document.PhotoFile(), photo);
        QVERIFY(!document.Metadata().Exif.isEmpty());
    }

    // Stepping through the history brings back each pair's photograph: its name and metadata,
    // also for a drawing used as the source; a pasted picture has none.
    void theHistoryKeepsEachPairsFileFacts() {
        TPictureDocument document;
        const QString camera = CameraPhoto();
        document.Open(camera);
        document.AppendPair(document.SourcePicture(), document.ResultPicture());
        document.UseDrawingAsSource();
        document.AppendPair(document.SourcePicture(), document.ResultPicture());
        QCOMPARE(document.PhotoFile(), camera);
        QVERIFY(!document.Metadata().IsEmpty());
        document.UsePicture(pictomill::testing::MakeGradient(20, 10), QString());
        document.AppendPair(document.SourcePicture(), document.ResultPicture());
        document.History().UndoIndex = document.History().Length() - 1;
        QVERIFY(document.PhotoFile().isEmpty());
        QVERIFY(document.Metadata().IsEmpty());

        document.Undo();
        QCOMPARE(document.PhotoFile(), camera);
        QVERIFY(!document.Metadata().IsEmpty());
        document.Redo();
        QCOMPARE(document.SourcePicture().Width(), 20);
        QVERIFY(document.PhotoFile().isEmpty());
        QVERIFY(document.Metadata().IsEmpty());
    }
};

QTEST_GUILESS_MAIN(PictureDocumentTest)
#include "picture_document_test.moc"
