// SPDX-License-Identifier: Apache-2.0
// photo_fixtures FOLDER: writes the photographs the Python tests compare with the renderer,
// as cameras and editors write them, into FOLDER:
//   phone.jpg  a 120 x 90 JPEG taken "turned right" (EXIF orientation 6) with the camera,
//              the date and the place (GPS) in its EXIF;
//   adobe.png  a 90 x 60 PNG in Adobe RGB (an ICC profile) with a creator and a city in XMP;
//   phone.heic the phone's photograph as a phone writes HEIC: stored as taken, turned right by
//              its irot box and by its EXIF orientation tag alike, with the same EXIF;
//   phone.avif the same as AVIF, when libheif here has an AV1 encoder;
//   costly.png a 60 x 40 PNG whose XMP is too costly to read.
// All have a gradient with some detail, so that an effect draws something on them.

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

#include "support/exif_fixtures.h"
#include "support/heif_fixtures.h"

namespace {

QImage Scene(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           qRgb(x * 255 / width, y * 255 / height, ((x / 7 + y / 5) % 2) * 160));
    return image;
}

bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: photo_fixtures FOLDER\n", stderr);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    using pictomill::testing::WithFields;
    using pictomill::testing::WithXmpPacket;
    using pictomill::testing::XmpPacketOf;

    const QString phone = folder.filePath(QStringLiteral("phone.jpg"));
    QImage landscape = Scene(120, 90);
    if (!landscape.save(phone, "jpeg", 92))
        return 1;
    QFile jpeg(phone);
    if (!jpeg.open(QIODevice::ReadOnly))
        return 1;
    const pictomill::testing::MetadataFields fields = {
        {"Exif.Image.Make", "Pictomill"},
        {"Exif.Image.Model", "Pictophone 9"},
        {"Exif.Photo.DateTimeOriginal", "2026:12:01 10:00:00"},
        {"Exif.GPSInfo.GPSLatitudeRef", "N"},
        {"Exif.GPSInfo.GPSLatitude", "48/1 51/1 24/1"},
        {"Exif.GPSInfo.GPSLongitudeRef", "E"},
        {"Exif.GPSInfo.GPSLongitude", "2/1 21/1 3/1"}};
    auto turnedRight = fields;
    turnedRight.emplace("Exif.Image.Orientation", "6");
    const QByteArray camera = WithFields(jpeg.readAll(), turnedRight);
    jpeg.close();
    if (!Write(phone, camera))
        return 1;

    using pictomill::testing::THeifCodec;
    for (const THeifCodec codec : {THeifCodec::Hevc, THeifCodec::Av1}) {
        if (!pictomill::testing::CanEncodeHeif(codec))
            continue;
        const QByteArray heif =
            pictomill::testing::EncodeHeif(landscape, {codec, 6, fields, {}, {}});
        const QString name =
            codec == THeifCodec::Av1 ? QStringLiteral("phone.avif") : QStringLiteral("phone.heic");
        if (heif.isEmpty() || !Write(folder.filePath(name), heif))
            return 1;
    }

    const QString adobe = folder.filePath(QStringLiteral("adobe.png"));
    QImage wide = Scene(90, 60);
    wide.setColorSpace(QColorSpace::AdobeRgb);
    if (!wide.save(adobe, "png"))
        return 1;
    QFile png(adobe);
    if (!png.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray described = WithFields(
        png.readAll(), {{"Xmp.dc.creator", "A. Painter"}, {"Xmp.photoshop.City", "Paris"}});
    png.close();
    if (!Write(adobe, described))
        return 1;

    // Too many XMP properties side by side to be worth reading: left out, and said so.
    QByteArray plain;
    QBuffer buffer(&plain);
    buffer.open(QIODevice::WriteOnly);
    if (!Scene(60, 40).save(&buffer, "png"))
        return 1;
    const QString costly = folder.filePath(QStringLiteral("costly.png"));
    return Write(costly, WithXmpPacket(plain, XmpPacketOf(2000))) ? 0 : 1;
}
