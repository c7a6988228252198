// SPDX-License-Identifier: Apache-2.0
// A drawing keeps what its photograph says about the scene, and nothing about the old pixels.

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

#include "raster/metadata_choice.h"
#include "raster/picture_file.h"
#include "raster/picture_metadata.h"
#include "raster/xmp_budget.h"
#include "support/bitmap_fixtures.h"
#include "support/broken_pictures.h"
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
using testing::WithXmpPacket;
using testing::XmpPacketOf;

// Builds small photographs with chosen EXIF, XMP and colour profiles, carries their metadata
// through a save, and reads the result back to see what stayed. The usual path is a fixture that
// writes fields into an encoded picture, ReadPictureMetadata, a TSaveSettings holding the result,
// then SavePicture or EncodePicture, and last a reading of the saved bytes. Most checks run over
// JPEG, PNG, WebP and TIFF, since each stores metadata in its own way. The later tests deal with
// metadata that is broken, too large for its container or too costly to parse, where the picture
// itself must still open.
QByteArray EncodeWithQt(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The writer is a temporary that is gone at the end of the statement, before the bytes are
    // returned.
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

// 40 x 30, the size that CameraFields gives as the photograph's pixel dimensions.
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
    // Returns nothing for a file that cannot be opened; a test that then looks for fields finds
    // none.
    static QByteArray ReadAll(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

TEST_F(PictureMetadata, EveryFormatKeepsTheSceneAndDropsWhatDescribedTheOldPixels) {
    // The last argument adds a thumbnail, which the next line confirms; otherwise its absence
    // after saving would prove nothing.
    const QByteArray photo = WithFields(PlainJpeg(), CameraFields, true);
    ASSERT_TRUE(HasThumbnail(photo));
    const TSaveSettings settings{90, ReadPictureMetadata(photo)};
    // The photograph is 40 x 30 with orientation 6, a quarter turn, so the upright drawing is 30 x
    // 40. If the orientation tag were kept, a viewer would turn the drawing a second time.
    const TBitmap drawing = MakeGradient(30, 40);
    for (const char* name : {"d.jpg", "d.png", "d.webp", "d.tif"}) {
        SavePicture(drawing, Path(name), settings);
        const QByteArray saved = ReadAll(Path(name));
        const MetadataFields fields = FieldsOf(saved);
        // The count comes first because `at` throws on a missing key, which would end the test; an
        // empty string gives a failure that names the field instead.
        for (const char* kept : {"Exif.Image.Make", "Exif.Image.Model", "Exif.Image.Copyright",
                                 "Exif.Photo.DateTimeOriginal", "Exif.GPSInfo.GPSLatitudeRef",
                                 "Exif.GPSInfo.GPSLatitude", "Xmp.dc.creator"})
            EXPECT_EQ(fields.count(kept) ? fields.at(kept) : std::string(), CameraFields.at(kept))
                << name << ": " << kept;
        // Orientation and pixel size stand in both EXIF and XMP, and both copies have to go, or
        // readers that prefer one over the other would disagree.
        for (const char* dropped :
             {"Exif.Image.Orientation", "Exif.Photo.PixelXDimension", "Exif.Photo.PixelYDimension",
              "Xmp.tiff.Orientation", "Xmp.exif.PixelXDimension"})
            EXPECT_EQ(fields.count(dropped), 0u) << name << ": " << dropped;
        EXPECT_FALSE(HasThumbnail(saved)) << name;
        // The drawing's resolution, not the camera's 72 dpi.
        EXPECT_EQ(fields.at("Exif.Image.XResolution"), "300/1") << name;
        // JPEG and WebP alter the pixels, so an exact comparison makes sense for PNG and TIFF
        // alone.
        const bool lossless = QLatin1String(name) == QLatin1String("d.png") ||
                              QLatin1String(name) == QLatin1String("d.tif");
        if (lossless) {
            // Loading must give the drawing unturned, which an orientation left in the file could
            // upset.
            EXPECT_TRUE(SameBitmap(drawing, LoadPicture(Path(name)))) << name << ": upright";
        }
    }
}

TEST_F(PictureMetadata, JpegKeepsItsDensityStampAndPngItsPhysChunk) {
    // The camera fields claim 72 dpi, so a stamp lost or overwritten while the metadata is added
    // would show as a different density.
    const TSaveSettings settings{90, ReadPictureMetadata(WithFields(PlainJpeg(), CameraFields))};
    SavePicture(MakeGradient(30, 40), Path("d.jpg"), settings);
    SavePicture(MakeGradient(30, 40), Path("d.png"), settings);
    for (const char* name : {"d.jpg", "d.png"}) {
        QImageReader reader(Path(name));
        // 11811 dots per metre is 300 dpi.
        EXPECT_EQ(reader.read().dotsPerMeterX(), 11811) << name;
    }
}

TEST_F(PictureMetadata, PicturesWithoutMetadataAreWrittenAsBefore) {
    const TBitmap drawing = MakeGradient(30, 40);
    // No metadata at all, and a tag that only says how to turn the old pixels.
    for (const QByteArray& source :
         {PlainJpeg(), WithFields(PlainJpeg(), {{"Exif.Image.Orientation", "6"}})}) {
        const TPictureMetadata metadata = ReadPictureMetadata(source);
        // An orientation by itself leaves nothing worth keeping, so the metadata counts as empty
        // rather than as a block without fields.
        EXPECT_TRUE(metadata.IsEmpty());
        // Comparing whole encodings shows that empty metadata adds no segment or chunk in any of
        // the four formats, and that quality 90 is what the default settings give.
        for (const char* format : {"jpeg", "png", "webp", "tiff"})
            EXPECT_EQ(EncodePicture(drawing, format, {90, metadata}, "d"),
                      EncodePicture(drawing, format, {}, "d"))
                << format;
    }
}

// The tags of the first directory of a TIFF-structured EXIF block, read straight from its bytes
// (not through exiv2, which would hide how the directory is laid out).
std::vector<quint16> FirstDirectoryTags(const QByteArray& block) {
    // The header is eight bytes: byte order, a fixed number and the offset of the first directory.
    // A shorter block gives no tags; a longer one is expected to be well formed, with its
    // directory inside it.
    if (block.size() < 8)
        return {};
    // "II" marks little-endian numbers; anything else is read as big-endian, which a block marks
    // with "MM".
    const bool little = block.startsWith("II");
    // The Qt functions read from a byte pointer, so an offset need not be aligned.
    auto read16 = [&](qsizetype at) {
        const auto* p = reinterpret_cast<const uchar*>(block.constData() + at);
        return little ? qFromLittleEndian<quint16>(p) : qFromBigEndian<quint16>(p);
    };
    auto read32 = [&](qsizetype at) {
        const auto* p = reinterpret_cast<const uchar*>(block.constData() + at);
        return little ? qFromLittleEndian<quint32>(p) : qFromBigEndian<quint32>(p);
    };
    // The header's last four bytes hold the directory's offset, counted from the start of the
    // block.
    const qsizetype directory = read32(4);
    std::vector<quint16> tags;
    // A directory starts with a two-byte count, followed by entries of 12 bytes that begin with
    // their tag: entry 0 is at directory + 2, entry 1 at directory + 14.
    for (int k = 0; k < read16(directory); ++k)
        tags.push_back(read16(directory + 2 + 12 * k));
    return tags;
}

// The tag in the first directory whose value points to the separate directory of GPS fields.
constexpr quint16 GpsDirectoryTag = 0x8825;

// A phone's photograph with its place in EXIF and in XMP, and the rest of its description.
const MetadataFields PlacedFields = {
    {"Exif.Image.Make", "Pictocam"},
    {"Exif.Image.Model", "Pictocam 3000"},
    {"Exif.Photo.DateTimeOriginal", "2026:07:14 18:30:00"},
    {"Exif.GPSInfo.GPSLatitudeRef", "N"},
    {"Exif.GPSInfo.GPSLatitude", "48/1 51/1 24/1"},
    {"Exif.GPSInfo.GPSLongitudeRef", "E"},
    {"Exif.GPSInfo.GPSLongitude", "2/1 21/1 3/1"},
    {"Xmp.dc.creator", "A. Photographer"},
    {"Xmp.exif.GPSLatitude", "48,51.4N"},
    {"Xmp.exif.GPSLongitude", "2,21.05E"},
    {"Xmp.exif.DateTimeOriginal", "2026-07-14T18:30:00"},
};

TEST_F(PictureMetadata, LeavingOutTheLocationTakesTheGpsDirectoryAndItsPointer) {
    const TPictureMetadata metadata =
        ReadPictureMetadata(WithFields(PlainJpeg(), PlacedFields, true));
    const std::vector<quint16> before = FirstDirectoryTags(metadata.Exif);
    // The pointer must be there to begin with, or its absence below would mean nothing.
    ASSERT_NE(std::find(before.begin(), before.end(), GpsDirectoryTag), before.end());

    const TPictureMetadata stripped = WithoutLocation(metadata);
    const std::vector<quint16> after = FirstDirectoryTags(stripped.Exif);
    EXPECT_EQ(std::find(after.begin(), after.end(), GpsDirectoryTag), after.end())
        << "the first directory is written without the pointer, not with a zeroed one";
    // One entry fewer, so the pointer went and no neighbour in the first directory went with it.
    EXPECT_EQ(after.size(), before.size() - 1);
    // A colour profile says nothing about a place, so the flag has to come through unchanged.
    EXPECT_EQ(stripped.ColourProfile, metadata.ColourProfile);

    // Written into every format, the place is gone and the rest of the description stays.
    for (const char* name : {"d.jpg", "d.png", "d.webp", "d.tif"}) {
        // The full metadata goes in, not `stripped`, so this checks that saving applies the choice
        // by itself.
        SavePicture(MakeGradient(30, 40), Path(name), {90, metadata, TMetadataChoice::NoLocation});
        const MetadataFields fields = FieldsOf(ReadAll(Path(name)));
        // Searching the key for "GPS" covers the EXIF directory, its pointer and the XMP
        // properties alike, including ones not listed in PlacedFields.
        for (const auto& [key, value] : fields)
            EXPECT_EQ(key.find("GPS"), std::string::npos) << name << ": " << key;
        for (const char* kept : {"Exif.Image.Make", "Exif.Image.Model",
                                 "Exif.Photo.DateTimeOriginal", "Xmp.dc.creator"})
            EXPECT_EQ(fields.count(kept) ? fields.at(kept) : "", PlacedFields.at(kept))
                << name << ": " << kept;
        // This date shares the XMP exif schema with the coordinates, so the place has to be
        // removed property by property and not by dropping the schema.
        EXPECT_EQ(fields.count("Xmp.exif.DateTimeOriginal"), 1u) << name;
    }
}

TEST_F(PictureMetadata, TheChoiceKeepsAllLeavesOutThePlaceOrLeavesOutAll) {
    const TPictureMetadata metadata = ReadPictureMetadata(WithFields(PlainJpeg(), PlacedFields));
    const TBitmap drawing = MakeGradient(30, 40);
    // The reference for "nothing kept": default settings, with no metadata.
    const QByteArray bare = EncodePicture(drawing, "jpeg", {}, "d");
    const QByteArray kept = EncodePicture(drawing, "jpeg", {90, metadata}, "d");
    // Naming Keep must give the same bytes as leaving the choice out.
    EXPECT_EQ(EncodePicture(drawing, "jpeg", {90, metadata, TMetadataChoice::Keep}, "d"), kept);
    // Makes sure that `kept` really holds the place, so that its equality with Keep carries
    // weight.
    EXPECT_EQ(FieldsOf(kept).at("Exif.GPSInfo.GPSLatitude"), "48/1 51/1 24/1");
    EXPECT_EQ(EncodePicture(drawing, "jpeg", {90, metadata, TMetadataChoice::None}, "d"), bare)
        << "nothing of the photograph: the bytes of a picture that had no metadata";

    // Only the place is taken: metadata without one goes through as it was.
    const TPictureMetadata placeless = ReadPictureMetadata(WithFields(
        PlainJpeg(), {{"Exif.Image.Make", "Pictocam"}, {"Xmp.dc.creator", "A. Photographer"}}));
    const TPictureMetadata same = WithoutLocation(placeless);
    // Equal bytes, not just equal fields: a block with no place in it must not be written anew,
    // which could change its layout.
    EXPECT_EQ(same.Exif, placeless.Exif);
    EXPECT_EQ(same.Xmp, placeless.Xmp);
    // Only a place: nothing is left.
    const TPictureMetadata onlyPlace = WithoutLocation(ReadPictureMetadata(WithFields(
        PlainJpeg(), {{"Exif.GPSInfo.GPSLatitudeRef", "N"}, {"Xmp.exif.GPSLatitude", "48,51N"}})));
    // Once the coordinates are gone, an EXIF block or XMP packet without content must not stay
    // behind, or the file would still carry metadata.
    EXPECT_TRUE(onlyPlace.IsEmpty());
}

TEST_F(PictureMetadata, AColourManagedPhotographGivesADrawingTaggedSRgb) {
    QImage adobe = MakeGradient(40, 30).Image().convertToFormat(QImage::Format_RGB32);
    // This attaches the profile without converting the pixels; the encoder then embeds it.
    adobe.setColorSpace(QColorSpace::AdobeRgb);
    const QByteArray photo = EncodeWithQt(adobe, "jpeg");
    ASSERT_FALSE(ColourProfileOf(photo).isEmpty());
    const TSaveSettings settings{90, ReadPictureMetadata(photo)};
    // Metadata holds a flag and not the profile itself: it records that the photograph was colour
    // managed, and the drawing then gets an sRGB profile instead of the photograph's Adobe RGB.
    EXPECT_TRUE(settings.Metadata.ColourProfile);
    for (const char* name : {"d.jpg", "d.png", "d.webp", "d.tif"}) {
        SavePicture(MakeGradient(30, 40), Path(name), settings);
        const QColorSpace tagged =
            QColorSpace::fromIccProfile(ColourProfileOf(ReadAll(Path(name))));
        EXPECT_TRUE(tagged.isValid()) << name;
        // Primaries and transfer function are compared instead of the profile's bytes, since
        // different profiles can describe the same colour space.
        EXPECT_EQ(tagged.primaries(), QColorSpace::Primaries::SRgb) << name;
        EXPECT_EQ(tagged.transferFunction(), QColorSpace::TransferFunction::SRgb) << name;
    }
}

TEST_F(PictureMetadata, AGreyDrawingKeepsItsSRgbTagInEveryFormat) {
    // A grey drawing is written with one channel where the format has it (PNG), which the RGB
    // profile of the other formats does not fit: it must still say sRGB, and quietly.
    QImage grey = MakeGradient(30, 40).Image().convertToFormat(QImage::Format_Grayscale8);
    // Converted back to four channels, so the bitmap's format does not tell that it is grey; the
    // save has to find that out from the pixel values.
    const TBitmap drawing(grey.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    TSaveSettings settings;
    // Set by hand, with no EXIF or XMP, so the tag is tested apart from other metadata.
    settings.Metadata.ColourProfile = true;
    for (const char* name : {"d.png", "d.jpg", "d.webp", "d.tif"}) {
        ::testing::internal::CaptureStderr();
        SavePicture(drawing, Path(name), settings);
        // Image libraries report a profile that does not fit the channels on stderr, so empty
        // output is the "quietly" of this test. The capture starts just before the save and ends
        // here, before anything is read back.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << name;
        QImageReader reader(Path(name));
        const QImage saved = reader.read();
        EXPECT_EQ(saved.colorSpace(), QColorSpace(QColorSpace::SRgb)) << name;
        // The exact comparison counts for PNG and TIFF; the two lossy formats are let through by
        // name.
        EXPECT_TRUE(SameBitmap(drawing, LoadPicture(Path(name))) ||
                    QLatin1String(name) == QLatin1String("d.jpg") ||
                    QLatin1String(name) == QLatin1String("d.webp"))
            << name;
    }
    // Shows that the PNG really took the one-channel form; with RGB the profile would fit and the
    // case would go untested.
    EXPECT_EQ(QImageReader(Path("d.png")).imageFormat(), QImage::Format_Grayscale8);
    // Without a profile to keep, the grey PNG is written as before: no tag.
    SavePicture(drawing, Path("plain.png"), {});
    // The letters are the type of the PNG chunk that declares sRGB, so a search of the raw bytes
    // is enough to show it is absent.
    EXPECT_FALSE(ReadAll(Path("plain.png")).contains("sRGB"));
}

TEST_F(PictureMetadata, BrokenMetadataIsIgnoredAndThePictureStillOpens) {
    // An APP1 segment that says Exif and holds rubbish, right after the start of the JPEG.
    QByteArray photo = PlainJpeg();
    // The identifier is right, but the 40 bytes after it start with neither "II" nor "MM", so they
    // cannot be read as an EXIF block.
    const QByteArray rubbish = QByteArray("Exif\0\0", 6) + QByteArray(40, '\xEE');
    QByteArray segment("\xFF\xE1", 2);
    // A segment's length counts its own two bytes but not the marker: 46 bytes of content give 48,
    // stored as 00 30, high byte first.
    segment.append(char((rubbish.size() + 2) >> 8)).append(char((rubbish.size() + 2) & 0xFF));
    // Offset 2 is just after the two-byte start-of-image marker.
    photo.insert(2, segment + rubbish);
    EXPECT_TRUE(ReadPictureMetadata(photo).IsEmpty());
    const TBitmap loaded = LoadPictureBytes(photo, "odd.jpg");
    EXPECT_EQ(QSize(loaded.Width(), loaded.Height()), QSize(40, 30));
}

TEST_F(PictureMetadata, TiffIsCompressedWithDeflateAndStamped300Dpi) {
    const TBitmap drawing = MakeGradient(64, 48);
    SavePicture(drawing, Path("d.tif"));
    const MetadataFields fields = FieldsOf(ReadAll(Path("d.tif")));
    // TIFF's number for zlib-style Deflate.
    EXPECT_EQ(fields.at("Exif.Image.Compression"), "8");
    EXPECT_EQ(fields.at("Exif.Image.XResolution"), "300/1");
    // Unit 2 is the inch, without which the 300 would not mean dpi.
    EXPECT_EQ(fields.at("Exif.Image.ResolutionUnit"), "2");
    EXPECT_TRUE(SameBitmap(LoadPicture(Path("d.tif")), drawing));
}

TEST_F(PictureMetadata, XmpThatNoLongerFitsAJpegSegmentTakesOnlyItselfOut) {
    // A packet that fits the photograph's segment, but not once written again (exiv2 writes it
    // with its own spacing): the drawing keeps its EXIF, and a PNG keeps both.
    std::string packet = XmpPacketOf(2500, true);
    // A JPEG segment gives its length in 16 bits, so about 65,500 bytes is the most it can hold;
    // below 65,000 there is room for the XMP identifier too.
    ASSERT_LT(packet.size(), 65000u);
    const QByteArray photo = WithXmpPacket(WithFields(PlainJpeg(), CameraFields), packet);
    const TSaveSettings settings{90, ReadPictureMetadata(photo)};
    // The packet was read, so it is the saving that leaves it out of the JPEG.
    ASSERT_FALSE(settings.Metadata.Xmp.isEmpty());
    SavePicture(MakeGradient(30, 40), Path("d.jpg"), settings);
    // Not const, because operator[] is used below; it gives an empty string for a missing field,
    // where `at` would throw.
    MetadataFields fields = FieldsOf(ReadAll(Path("d.jpg")));
    EXPECT_EQ(fields["Exif.Image.Make"], "Pictocam");
    EXPECT_EQ(fields.count("Xmp.dc.subject"), 0u);
    SavePicture(MakeGradient(30, 40), Path("d.png"), settings);
    fields = FieldsOf(ReadAll(Path("d.png")));
    EXPECT_EQ(fields["Exif.Image.Make"], "Pictocam");
    // The same settings as for the JPEG: leaving the packet out there must not take it from the
    // metadata, and a PNG chunk has room for it.
    EXPECT_EQ(fields.count("Xmp.dc.subject"), 1u);
}

TEST_F(PictureMetadata, ALargeExifWrittenIntoAPngReadsBack) {
    // 64 KB of description: more than a JPEG segment holds, so it comes from a WebP.
    const std::string description(65000, 'd');
    const QByteArray photo =
        WithFields(EncodeWithQt(MakeGradient(40, 30).Image(), "webp"),
                   {{"Exif.Image.Make", "Pictocam"}, {"Exif.Image.ImageDescription", description}});
    const TSaveSettings settings{90, ReadPictureMetadata(photo)};
    // Confirms that the long description survived the reading, so the PNG really has to carry a
    // block this large.
    ASSERT_GT(settings.Metadata.Exif.size(), 65000);
    SavePicture(MakeGradient(30, 40), Path("d.png"), settings);
    // Read back as the renderer reads its input: a drawing rendered again keeps its EXIF.
    const TPictureMetadata again = ReadPictureMetadata(ReadAll(Path("d.png")));
    ASSERT_FALSE(again.Exif.isEmpty());
    // A second generation, into another format: the block read from the PNG must be whole enough
    // to be written again.
    SavePicture(MakeGradient(30, 40), Path("again.tif"), {90, again});
    const MetadataFields fields = FieldsOf(ReadAll(Path("again.tif")));
    EXPECT_EQ(fields.count("Exif.Image.Make") ? fields.at("Exif.Image.Make") : "", "Pictocam");
    EXPECT_EQ(fields.count("Exif.Image.ImageDescription"), 1u);
}

// A PNG whose XMP is stored zlib-compressed in its iTXt chunk, before IEND.
QByteArray PngWithCompressedXmp(const QByteArray& png, const std::string& packet) {
    // The 26 bytes are the chunk type (4), the keyword (17) and its closing zero, compression flag
    // 1, method 0, and the closing zeros of an empty language and an empty translated keyword. The
    // length is given because of the zeros inside.
    const QByteArray typeAndData =
        QByteArray("iTXtXML:com.adobe.xmp\0\1\0\0\0", 26) +
        qCompress(QByteArray::fromStdString(packet)).mid(4); // qCompress leads with the length
    QByteArray chunk(4, '\0');
    // A chunk's length covers its data alone, so the four type bytes are taken off.
    qToBigEndian<quint32>(quint32(typeAndData.size() - 4), chunk.data());
    chunk += typeAndData;
    chunk.resize(chunk.size() + 4);
    // The checksum covers type and data but not the length, which is why those two were built as
    // one array. It goes into the four bytes just added.
    qToBigEndian<quint32>(testing::PngCrc(typeAndData), chunk.data() + chunk.size() - 4);
    QByteArray out = png;
    // IEND has no data and takes 12 bytes at the end of the file, so this is the place right
    // before it.
    out.insert(out.size() - 12, chunk);
    return out;
}

TEST_F(PictureMetadata, XmpTooCostlyToParseIsLeftOutAndSaidSo) {
    // 30,000 properties side by side would take the XMP toolkit over a minute, at each reading;
    // 2000 (a third of a second for the fixture's own writing) are already beyond the budget.
    const std::string costly = XmpPacketOf(2000);
    // The EXIF field is there to show that giving up the XMP leaves the rest of the metadata
    // alone.
    const QByteArray png = WithFields(EncodeWithQt(MakeGradient(40, 30).Image(), "png"),
                                      {{"Exif.Image.Make", "Pictocam"}});
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"plain.png", WithXmpPacket(png, costly)},
        {"compressed.png", PngWithCompressedXmp(png, costly)},
        {"photo.webp", WithXmpPacket(WithFields(EncodeWithQt(MakeGradient(40, 30).Image(), "webp"),
                                                {{"Exif.Image.Make", "Pictocam"}}),
                                     costly)},
        {"photo.tif", WithXmpPacket(WithFields(EncodeWithQt(MakeGradient(40, 30).Image(), "tiff"),
                                               {{"Exif.Image.Make", "Pictocam"}}),
                                    costly)},
    };
    for (const auto& c : cases) {
        const TPictureMetadata metadata = ReadPictureMetadata(c.bytes);
        // The flag tells a packet that was left out from a picture that had none; both give an
        // empty Xmp, but the first needs a note to the user.
        EXPECT_TRUE(metadata.XmpLeftOut) << c.name;
        EXPECT_EQ(MetadataNote(QLatin1String(c.name), metadata),
                  QLatin1String(c.name) + QStringLiteral(": its XMP metadata is too costly to "
                                                         "read and was left out; the drawing "
                                                         "goes without it"));
        EXPECT_TRUE(metadata.Xmp.isEmpty()) << c.name;
        EXPECT_FALSE(metadata.Exif.isEmpty()) << c.name << ": the EXIF goes on";
        // Loading the pixels does not depend on the packet, so the picture opens at its full size.
        const TBitmap picture = LoadPictureBytes(c.bytes, QLatin1String(c.name));
        EXPECT_EQ(QSize(picture.Width(), picture.Height()), QSize(40, 30)) << c.name;
    }
    // Within the budget, packets are read as ever (exiv2 inflates no text beyond 128 KB, so
    // the long array is stored plain only).
    for (const QByteArray& bytes :
         {WithXmpPacket(png, XmpPacketOf(500)), PngWithCompressedXmp(png, XmpPacketOf(500)),
          WithXmpPacket(png, XmpPacketOf(15000, true))}) {
        const TPictureMetadata metadata = ReadPictureMetadata(bytes);
        EXPECT_FALSE(metadata.XmpLeftOut);
        EXPECT_FALSE(metadata.Xmp.isEmpty());
        // With nothing left out the note is empty, so a caller has nothing to show.
        EXPECT_EQ(MetadataNote(QStringLiteral("p.png"), metadata), QString());
    }
}

TEST(XmpBudget, WeighsPropertiesSideBySideAndInAll) {
    // Head and tail wrap a test body into a complete packet.
    const std::string head = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"r\">";
    const std::string tail = "</rdf:RDF></x:xmpmeta>";
    // Writes `descriptions` blocks with `properties` entries in each, either as attributes or as
    // child elements. The numbering restarts in each block, so names are repeated across blocks
    // but not within one.
    auto described = [](int descriptions, int properties, bool asAttributes) {
        std::string xml;
        for (int d = 0; d < descriptions; ++d) {
            xml += "<rdf:Description rdf:about=\"\" xmlns:t=\"t\"";
            // The flag is part of both loop conditions, so one of the two loops does nothing.
            // Attributes have to be written before the ">" that closes the opening tag, elements
            // after it.
            for (int p = 0; asAttributes && p < properties; ++p)
                xml += " t:a" + std::to_string(p) + "=\"v\"";
            xml += ">";
            for (int p = 0; !asAttributes && p < properties; ++p)
                xml += "<t:e" + std::to_string(p) + ">v</t:e" + std::to_string(p) + ">";
            xml += "</rdf:Description>";
        }
        return xml;
    };
    // The cases bracket the limits without fixing their exact values: 900 properties pass and 1100
    // do not, while array items, which are cheaper, pass at 15,000 and fail at 25,000. Spreading
    // does not help: 100 descriptions of 11 count as 1100, and nesting 1100 in a struct is refused
    // too. Tags inside a comment are not properties and do not count.
    const struct {
        const char* shape;
        std::string body;
        bool within;
    } cases[] = {
        {"900 elements", described(1, 900, false), true},
        {"1100 elements", described(1, 1100, false), false},
        {"1100 attributes", described(1, 1100, true), false},
        // The toolkit gathers the top level's properties by schema, whatever description holds
        // them.
        {"1100 elements in 100 descriptions", described(100, 11, false), false},
        {"900 elements in 100 descriptions", described(100, 8, false), true},
        {"15000 array items", XmpPacketOf(15000, true), true},
        {"25000 array items", XmpPacketOf(25000, true), false},
        {"1100 in a struct",
         "<rdf:Description><t:s rdf:parseType=\"Resource\">" + described(1, 1100, false) +
             "</t:s></rdf:Description>",
         false},
        {"a comment of tags", "<!--" + described(1, 1100, false) + "-->", true},
    };
    for (const auto& c : cases) {
        // Bodies from XmpPacketOf start with the xpacket header and are complete already; the
        // others are wrapped first. As rfind starts at 0, it matches at the beginning alone.
        const std::string packet =
            c.body.rfind("<?xpacket", 0) == 0 ? c.body : head + c.body + tail;
        EXPECT_EQ(XmpWithinBudget(packet), c.within) << c.shape;
    }
}

} // namespace
} // namespace pictomill
