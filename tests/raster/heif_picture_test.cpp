// SPDX-License-Identifier: Apache-2.0
// HEIC and AVIF photographs: upright exactly once (the file's own turn, never the EXIF tag on
// top), in sRGB, with their description kept, and refused with a message when damaged or lying.

#include <QBuffer>
#include <QColorSpace>
#include <QImageWriter>
#include <gtest/gtest.h>

#include "raster/decode_interrupt.h"
#include "raster/heif_decoding.h"
#include "raster/picture_file.h"
#include "raster/picture_metadata.h"
#include "support/exif_fixtures.h"
#include "support/heif_fixtures.h"

namespace pictomill {
namespace {

using testing::CanEncodeHeif;
using testing::EncodeHeif;
using testing::FieldsOf;
using testing::MetadataFields;
using testing::QuadrantColour;
using testing::QuadrantPicture;
using testing::THeifCodec;
using testing::THeifPhoto;

const MetadataFields Camera = {{"Exif.Image.Make", "Pictomill"},
                               {"Exif.Image.Model", "Pictophone 9"},
                               {"Exif.Photo.DateTimeOriginal", "2026:12:01 10:00:00"},
                               {"Exif.GPSInfo.GPSLatitudeRef", "N"},
                               {"Exif.GPSInfo.GPSLatitude", "48/1 51/1 24/1"}};

const char* const Xmp = R"(<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?>
<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
<rdf:Description rdf:about="" xmlns:photoshop="http://ns.adobe.com/photoshop/1.0/"
 photoshop:City="Paris"/></rdf:RDF></x:xmpmeta>
<?xpacket end="w"?>)";

std::string CodecName(THeifCodec codec) {
    return codec == THeifCodec::Av1 ? "AVIF" : "HEIC";
}

// The stored picture turned upright by `orientation` as the EXIF tag means it.
QImage Upright(const QImage& stored, int orientation) {
    return Oriented(TBitmap(stored), OrientationFromTag(orientation)).Image();
}

void ExpectSameQuadrants(const QImage& got, const QImage& expected, const std::string& what) {
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (int qy = 0; qy < 2; ++qy)
        for (int qx = 0; qx < 2; ++qx)
            EXPECT_EQ(QuadrantColour(got, qx, qy), QuadrantColour(expected, qx, qy))
                << what << ", quadrant " << qx << ", " << qy;
}

class HeifPictures : public ::testing::TestWithParam<THeifCodec> {
protected:
    void SetUp() override {
        if (!CanEncodeHeif(GetParam()))
            GTEST_SKIP() << "libheif here has no " << CodecName(GetParam()) << " encoder";
    }
};

// Every turn and mirroring, stored as a phone stores it: the file's transformations and an
// EXIF tag saying the same. The picture comes out as the tag says once, not twice nor never,
// with its sides swapped for the quarter turns.
TEST_P(HeifPictures, ComeOutUprightExactlyOnce) {
    const QImage stored = QuadrantPicture(97, 45); // odd sides, which the codecs pad
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const std::string what =
            CodecName(GetParam()) + " orientation " + std::to_string(orientation);
        const QByteArray file = EncodeHeif(stored, {GetParam(), orientation, Camera, {}, {}});
        ASSERT_FALSE(file.isEmpty()) << what;
        // The EXIF says the turn too, as a phone's does: applied on top, it would turn twice.
        ASSERT_EQ(FieldsOf(ReadHeifDescription(file).Exif)["Exif.Image.Orientation"],
                  std::to_string(orientation))
            << what;
        const TLoadedPicture loaded = LoadPictureAndMetadataBytes(file, QStringLiteral("p"));
        ExpectSameQuadrants(loaded.Picture.Image(), Upright(stored, orientation), what);
        EXPECT_EQ(loaded.Metadata.Orientation, TOrientation::Upright) << what;
    }
}

// The camera, the date, the place and the captions reach the drawing; the orientation does not
// (the drawing is saved upright).
TEST_P(HeifPictures, KeepTheirDescriptionInTheDrawing) {
    const QByteArray file =
        EncodeHeif(QuadrantPicture(64, 48), {GetParam(), 6, Camera, QByteArray(Xmp), {}});
    const TLoadedPicture loaded = LoadPictureAndMetadataBytes(file, QStringLiteral("p"));
    const QByteArray drawing =
        EncodePicture(loaded.Picture, "jpeg", {90, loaded.Metadata}, QStringLiteral("d.jpg"));
    MetadataFields fields = FieldsOf(drawing);
    for (const auto& [key, value] : Camera)
        EXPECT_EQ(fields[key], value) << key;
    EXPECT_EQ(fields["Xmp.photoshop.City"], "Paris");
    EXPECT_EQ(fields.count("Exif.Image.Orientation"), 0u);
}

// A photograph in a wide colour space comes out as Qt's readers give the same pixels with the
// same profile: converted to sRGB, and its drawing tagged so.
TEST_P(HeifPictures, AreConvertedToSRgbFromTheirProfile) {
    QImage stored(64, 48, QImage::Format_RGB32);
    stored.fill(qRgb(40, 170, 90));
    const QByteArray file = EncodeHeif(stored, {GetParam(), 1, {}, {}, QColorSpace::AdobeRgb});
    const TLoadedPicture heif = LoadPictureAndMetadataBytes(file, QStringLiteral("p"));
    QImage tagged = stored;
    tagged.setColorSpace(QColorSpace::AdobeRgb);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(tagged);
    const QRgb expected = LoadPictureBytes(png, QStringLiteral("q")).Image().pixel(32, 24);
    const QRgb got = heif.Picture.Image().pixel(32, 24);
    EXPECT_NE(expected, stored.pixel(32, 24)); // the conversion changes this colour
    EXPECT_NEAR(qRed(got), qRed(expected), 6);
    EXPECT_NEAR(qGreen(got), qGreen(expected), 6);
    EXPECT_NEAR(qBlue(got), qBlue(expected), 6);
    EXPECT_TRUE(heif.Metadata.ColourProfile);
}

INSTANTIATE_TEST_SUITE_P(Codecs, HeifPictures, ::testing::Values(THeifCodec::Hevc, THeifCodec::Av1),
                         [](const auto& codec) { return CodecName(codec.param); });

// The file's headers (every ispe: libheif's encoder stores a picture as a grid of one coded
// tile, each with its own) rewritten to claim another size, as a hostile file would.
QByteArray Claiming(QByteArray file, quint32 width, quint32 height) {
    for (qsizetype ispe = file.indexOf("ispe"); ispe >= 0; ispe = file.indexOf("ispe", ispe + 4))
        for (int k = 0; k < 4; ++k) {
            file[ispe + 8 + k] = char(width >> (24 - 8 * k));
            file[ispe + 12 + k] = char(height >> (24 - 8 * k));
        }
    return file;
}

// Damaged and lying files are refused before any large allocation, with one sentence naming
// the file.
TEST(HeifRefusals, DamagedAndLyingFilesAreRefusedWithAMessage) {
    const QByteArray intact = EncodeHeif(QuadrantPicture(64, 48), {});
    ASSERT_FALSE(intact.isEmpty());
    const struct {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"half.heic", intact.left(intact.size() / 2), "the file is damaged"},
        {"boxes-only.heic", intact.left(intact.indexOf("mdat")), "the file is damaged"},
        {"claims-60000.heic", Claiming(intact, 60000, 60000), "more than the 268 million"},
        {"claims-70000.heic", Claiming(intact, 70000, 10), "larger than any that can be opened"},
        {"claims-16000.heic", Claiming(intact, 16000, 16000), "bytes can hold"},
    };
    for (const auto& c : cases) {
        try {
            LoadPictureBytes(c.bytes, QLatin1String(c.name));
            ADD_FAILURE() << c.name << " was decoded";
        } catch (const PictureFileError& error) {
            EXPECT_EQ(error.File(), QLatin1String(c.name));
            EXPECT_TRUE(error.Reason().contains(QLatin1String(c.reason))) << error.what();
            EXPECT_FALSE(error.Reason().contains(QLatin1Char('\n'))) << error.what();
        }
    }
}

// Recognised by content whatever the name, and sized from the header alone.
TEST(HeifRecognition, TheFormatAndSizeComeFromTheFileItself) {
    const QByteArray heic = EncodeHeif(QuadrantPicture(64, 48), {THeifCodec::Hevc, 6, {}, {}, {}});
    EXPECT_EQ(PictureFormatOf(heic.left(PictureHeadBytes)), "heif");
    EXPECT_EQ(HeifPictureSize(heic), QSize(48, 64));
    if (CanEncodeHeif(THeifCodec::Av1)) {
        THeifPhoto avif;
        avif.Codec = THeifCodec::Av1;
        EXPECT_EQ(PictureFormatOf(EncodeHeif(QuadrantPicture(64, 48), avif)), "avif");
    }
    EXPECT_TRUE(PictureFormatOf(QByteArray("\0\0\0\x18"
                                           "ftypmp42",
                                           12))
                    .isEmpty());
    EXPECT_TRUE(ReadableCodecs().contains("heif"));
}

TEST(HeifInterrupt, AnInterruptedDecodingNamesTheFile) {
    const QByteArray heic = EncodeHeif(QuadrantPicture(64, 48), {});
    int asked = 0;
    SetDecodeInterrupt([&asked] { return ++asked > 1; });
    EXPECT_THROW(
        {
            try {
                LoadPictureBytes(heic, QStringLiteral("i.heic"));
            } catch (const PictureDecodeInterrupted& error) {
                EXPECT_EQ(error.File(), QStringLiteral("i.heic"));
                throw;
            }
        },
        PictureDecodeInterrupted);
    SetDecodeInterrupt(nullptr);
}

} // namespace
} // namespace pictomill
