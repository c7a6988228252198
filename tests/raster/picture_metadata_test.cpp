// SPDX-License-Identifier: Apache-2.0
// A drawing keeps what its photograph says about the scene, and nothing about the old pixels.

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "raster/picture_file.h"
#include "raster/picture_metadata.h"
#include "support/bitmap_fixtures.h"
#include "support/exif_fixtures.h"

namespace pictomill {
namespace {

using testing::ColourProfileOf;
using testing::FieldsOf;
using testing::HasThumbnail;
using testing::MakeGradient;
using testing::MetadataFields;
using testing::SameBitmap;
using testing::WithFields;

QByteArray EncodeWithQt(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

QByteArray PlainJpeg() {
    return EncodeWithQt(MakeGradient(40, 30).Image(), "jpeg");
}

// A camera's photograph: the scene's fields, and the fields that describe its stored pixels.
const MetadataFields CameraFields = {
    {"Exif.Image.Make", "Pictocam"},
    {"Exif.Image.Model", "Pictocam 3000"},
    {"Exif.Image.Copyright", "A. Photographer"},
    {"Exif.Photo.DateTimeOriginal", "2026:07:14 18:30:00"},
    {"Exif.GPSInfo.GPSLatitudeRef", "N"},
    {"Exif.GPSInfo.GPSLatitude", "48/1 51/1 24/1"},
    {"Exif.Image.Orientation", "6"},
    {"Exif.Image.XResolution", "72/1"},
    {"Exif.Photo.PixelXDimension", "40"},
    {"Exif.Photo.PixelYDimension", "30"},
    {"Xmp.dc.creator", "A. Photographer"},
    {"Xmp.tiff.Orientation", "6"},
    {"Xmp.exif.PixelXDimension", "40"},
};

class PictureMetadata : public ::testing::Test {
protected:
    QString Path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    static QByteArray ReadAll(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

TEST_F(PictureMetadata, EveryFormatKeepsTheSceneAndDropsWhatDescribedTheOldPixels) {
    const QByteArray photo = WithFields(PlainJpeg(), CameraFields, true);
    ASSERT_TRUE(HasThumbnail(photo));
    const TSaveSettings settings{90, ReadPictureMetadata(photo)};
    const TBitmap drawing = MakeGradient(30, 40);
    for (const char* name : {"d.jpg", "d.png", "d.webp", "d.tif"}) {
        SavePicture(drawing, Path(name), settings);
        const QByteArray saved = ReadAll(Path(name));
        const MetadataFields fields = FieldsOf(saved);
        for (const char* kept : {"Exif.Image.Make", "Exif.Image.Model", "Exif.Image.Copyright",
                                 "Exif.Photo.DateTimeOriginal", "Exif.GPSInfo.GPSLatitudeRef",
                                 "Exif.GPSInfo.GPSLatitude", "Xmp.dc.creator"})
            EXPECT_EQ(fields.count(kept) ? fields.at(kept) : std::string(), CameraFields.at(kept))
                << name << ": " << kept;
        for (const char* dropped :
             {"Exif.Image.Orientation", "Exif.Photo.PixelXDimension", "Exif.Photo.PixelYDimension",
              "Xmp.tiff.Orientation", "Xmp.exif.PixelXDimension"})
            EXPECT_EQ(fields.count(dropped), 0u) << name << ": " << dropped;
        EXPECT_FALSE(HasThumbnail(saved)) << name;
        // The drawing's resolution, not the camera's 72 dpi.
        EXPECT_EQ(fields.at("Exif.Image.XResolution"), "300/1") << name;
        const bool lossless = QLatin1String(name) == QLatin1String("d.png") ||
                              QLatin1String(name) == QLatin1String("d.tif");
        if (lossless) {
            EXPECT_TRUE(SameBitmap(drawing, LoadPicture(Path(name)))) << name << ": upright";
        }
    }
}

TEST_F(PictureMetadata, JpegKeepsItsDensityStampAndPngItsPhysChunk) {
    const TSaveSettings settings{90, ReadPictureMetadata(WithFields(PlainJpeg(), CameraFields))};
    SavePicture(MakeGradient(30, 40), Path("d.jpg"), settings);
    SavePicture(MakeGradient(30, 40), Path("d.png"), settings);
    for (const char* name : {"d.jpg", "d.png"}) {
        QImageReader reader(Path(name));
        EXPECT_EQ(reader.read().dotsPerMeterX(), 11811) << name;
    }
}

TEST_F(PictureMetadata, PicturesWithoutMetadataAreWrittenAsBefore) {
    const TBitmap drawing = MakeGradient(30, 40);
    // No metadata at all, and a tag that only says how to turn the old pixels.
    for (const QByteArray& source :
         {PlainJpeg(), WithFields(PlainJpeg(), {{"Exif.Image.Orientation", "6"}})}) {
        const TPictureMetadata metadata = ReadPictureMetadata(source);
        EXPECT_TRUE(metadata.IsEmpty());
        for (const char* format : {"jpeg", "png", "webp", "tiff"})
            EXPECT_EQ(EncodePicture(drawing, format, {90, metadata}, "d"),
                      EncodePicture(drawing, format, {}, "d"))
                << format;
    }
}

TEST_F(PictureMetadata, AColourManagedPhotographGivesADrawingTaggedSRgb) {
    QImage adobe = MakeGradient(40, 30).Image().convertToFormat(QImage::Format_RGB32);
    adobe.setColorSpace(QColorSpace::AdobeRgb);
    const QByteArray photo = EncodeWithQt(adobe, "jpeg");
    ASSERT_FALSE(ColourProfileOf(photo).isEmpty());
    const TSaveSettings settings{90, ReadPictureMetadata(photo)};
    EXPECT_TRUE(settings.Metadata.ColourProfile);
    for (const char* name : {"d.jpg", "d.png", "d.webp", "d.tif"}) {
        SavePicture(MakeGradient(30, 40), Path(name), settings);
        const QColorSpace tagged =
            QColorSpace::fromIccProfile(ColourProfileOf(ReadAll(Path(name))));
        EXPECT_TRUE(tagged.isValid()) << name;
        EXPECT_EQ(tagged.primaries(), QColorSpace::Primaries::SRgb) << name;
        EXPECT_EQ(tagged.transferFunction(), QColorSpace::TransferFunction::SRgb) << name;
    }
}

TEST_F(PictureMetadata, BrokenMetadataIsIgnoredAndThePictureStillOpens) {
    // An APP1 segment that says Exif and holds rubbish, right after the start of the JPEG.
    QByteArray photo = PlainJpeg();
    const QByteArray rubbish = QByteArray("Exif\0\0", 6) + QByteArray(40, '\xEE');
    QByteArray segment("\xFF\xE1", 2);
    segment.append(char((rubbish.size() + 2) >> 8)).append(char((rubbish.size() + 2) & 0xFF));
    photo.insert(2, segment + rubbish);
    EXPECT_TRUE(ReadPictureMetadata(photo).IsEmpty());
    const TBitmap loaded = LoadPictureBytes(photo, "odd.jpg");
    EXPECT_EQ(QSize(loaded.Width(), loaded.Height()), QSize(40, 30));
}

TEST_F(PictureMetadata, TiffIsCompressedWithDeflateAndStamped300Dpi) {
    const TBitmap drawing = MakeGradient(64, 48);
    SavePicture(drawing, Path("d.tif"));
    const MetadataFields fields = FieldsOf(ReadAll(Path("d.tif")));
    EXPECT_EQ(fields.at("Exif.Image.Compression"), "8");
    EXPECT_EQ(fields.at("Exif.Image.XResolution"), "300/1");
    EXPECT_EQ(fields.at("Exif.Image.ResolutionUnit"), "2");
    EXPECT_TRUE(SameBitmap(LoadPicture(Path("d.tif")), drawing));
}

} // namespace
} // namespace pictomill
