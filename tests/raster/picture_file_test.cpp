// SPDX-License-Identifier: Apache-2.0
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "raster/picture_file.h"
#include "support/bitmap_fixtures.h"
#include "support/png_chunks.h"

namespace pictomill {
namespace {

using testing::MakeCheckerboard;
using testing::MakeFilled;
using testing::MakeGradient;
using testing::ReadPngChunks;
using testing::SameBitmap;

// Saves small pictures made in memory, then checks them two ways: the raw bytes of the file
// against what its format prescribes, and the pixels that come back from loading it. The helpers
// here read and write whole files and make reference encodings with Qt, so the results of the code
// under test can be compared with bytes made independently. Tests that touch the disk share a
// fixture with a temporary folder; the tests of decoded sizes and of the resolution stamps work on
// values and byte arrays in memory. A saved file has to be complete under its own name before it
// is read back.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // ASSERT_TRUE can stand here because the function returns void; on failure it leaves this
    // helper, while the calling test runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is flushed and closed when `file` goes out of scope, so a caller can read it
    // straight away.
    file.write(bytes);
}

// A quality of -1 leaves the choice to Qt's own default for the format.
QByteArray EncodeWithQt(const QImage& image, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The writer needs a device that is already open; the buffer appends what it gets to `bytes`.
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

// googletest builds a new fixture for each test, so no test sees another's files, and the folder
// goes when the fixture is destroyed.
class PictureFiles : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

// The sizes show truncation and the lower bound of 1. For 9000 x 3001 the shorter side is 3001 *
// 8192 / 9000 = 2731.58, which becomes 2731, where rounding would give 2732. For 20000 x 1 it is
// 0.41, which would truncate to 0 but is held at 1. Pictures of 8192 or less keep their size; they
// are not enlarged.
TEST(DecodedSize, LongerSideBecomes8192AndTheOtherIsTruncated) {
    const struct {
        QSize in, out;
    } cases[] = {
        {{10000, 5000}, {8192, 4096}}, {{9000, 3001}, {8192, 2731}}, {{3001, 9000}, {2731, 8192}},
        {{8192, 8192}, {8192, 8192}},  {{936, 811}, {936, 811}},     {{20000, 1}, {8192, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodedSize(c.in), c.out) << c.in.width() << " x " << c.in.height();
}

TEST_F(PictureFiles, OpensEveryOfferedFormatByContent) {
    const TBitmap picture = MakeGradient(64, 48);
    // Each saved under a misleading name: the first bytes decide the codec.
    const struct {
        const char* format;
        const char* name;
    } files[] = {{"png", "picture.jpg"}, {"bmp", "picture.png"}, {"tiff", "picture.bmp"}};
    for (const auto& f : files) {
        const QString path = Path(QLatin1String(f.name));
        // The format is passed explicitly, or Qt would pick the encoder from the misleading
        // suffix.
        ASSERT_TRUE(picture.Image().save(path, f.format)) << f.format;
        // PNG, BMP and TIFF are lossless here, so the pixels must match exactly.
        EXPECT_TRUE(SameBitmap(picture, LoadPicture(path))) << f.format;
    }
    const QString jpeg = Path(QStringLiteral("photo.png"));
    ASSERT_TRUE(picture.Image().save(jpeg, "jpeg", 95));
    // JPEG changes pixels slightly, so only the width and the opacity of a sample pixel are
    // compared.
    const TBitmap decoded = LoadPicture(jpeg);
    EXPECT_EQ(decoded.Width(), 64);
    EXPECT_EQ(AlphaOf(testing::PixelAt(decoded, 10, 10)), 255);
}

// 10000 x 5000 shrinks by 8192 / 10000 = 0.8192, and 5000 * 0.8192 is exactly 4096.
TEST_F(PictureFiles, HugePicturesAreScaledDownWhileDecoding) {
    const QString path = Path(QStringLiteral("wide.jpg"));
    QImage wide(10000, 5000, QImage::Format_RGB32);
    wide.fill(qRgb(90, 120, 200));
    ASSERT_TRUE(wide.save(path, "jpeg", 80));
    const TBitmap decoded = LoadPicture(path);
    EXPECT_EQ(decoded.Width(), 8192);
    EXPECT_EQ(decoded.Height(), 4096);
}

TEST_F(PictureFiles, LoadErrorsNameTheFileAndTheReason) {
    const QString garbage = Path(QStringLiteral("notes.png"));
    // The suffix says PNG but the bytes match no picture format, so the failure comes from the
    // content and not from opening the file.
    WriteAll(garbage, "these are not pixels");
    for (const QString& path : {Path(QStringLiteral("missing.jpg")), garbage}) {
        try {
            LoadPicture(path);
            ADD_FAILURE() << "no error for " << path.toStdString();
        } catch (const PictureFileError& error) {
            EXPECT_EQ(error.File(), path);
            const std::string message = error.what();
            // rfind with a start of 0 can match at the very beginning alone, so this tests for a
            // prefix: the message must open with the path, a colon and a space.
            EXPECT_EQ(message.rfind(path.toStdString() + ": ", 0), 0u) << message;
            // The colon and the space take two of the four extra characters, so a reason of at
            // least three must follow.
            EXPECT_GT(message.size(), path.size() + 4) << "a reason follows the name";
        }
    }
}

TEST_F(PictureFiles, JpegIsStampedWith300DpiWhateverTheCase) {
    for (const QString& name : {QStringLiteral("Drawing.JPG"), QStringLiteral("drawing.jpeg")}) {
        SavePicture(MakeGradient(50, 40), Path(name));
        const QByteArray bytes = ReadAll(Path(name));
        // The length is given because the identifier includes its closing zero byte, at which a
        // plain C string would end.
        const qsizetype j = bytes.indexOf(QByteArrayView("JFIF\0", 5));
        ASSERT_GE(j, 0) << name.toStdString();
        // Five identifier bytes and two version bytes come before the density, hence j + 7. The
        // five bytes there are unit 1 (dots per inch), then 0x012C = 300 across and 300 down, high
        // byte first.
        EXPECT_EQ(bytes.mid(j + 7, 5), QByteArray("\x01\x01\x2C\x01\x2C", 5)) << name.toStdString();
        QImageReader reader(Path(name));
        // 300 dots per inch are 300 / 0.0254 = 11811.02 dots per metre, which Qt holds as the
        // whole number 11811.
        EXPECT_EQ(reader.read().dotsPerMeterX(), 11811);
    }
}

TEST_F(PictureFiles, AStagedJpegTakesTheQualityAskedAndRefusesOneOutOfRange) {
    const TBitmap picture = MakeCheckerboard(64, 48, 5, 0xFF2040C0, 0xFFF0E0A0);
    // Without settings the default quality applies; this file is the yardstick for the two that
    // follow.
    StagePicture(picture, Path(QStringLiteral("usual.jpg"))).Commit();
    StagePicture(picture, Path(QStringLiteral("rough.jpg")), TSaveSettings{10, {}}).Commit();
    EXPECT_LT(ReadAll(Path(QStringLiteral("rough.jpg"))).size(),
              ReadAll(Path(QStringLiteral("usual.jpg"))).size());
    // Asking for the default by name must give the same bytes as leaving the settings out, which
    // pins both routes to one quality.
    StagePicture(picture, Path(QStringLiteral("default.jpg")), TSaveSettings{DefaultPictureQuality, {}}).Commit();
    EXPECT_EQ(ReadAll(Path(QStringLiteral("default.jpg"))),
              ReadAll(Path(QStringLiteral("usual.jpg"))));
    // These are the nearest values outside 0 to 100. The refusal comes from staging itself, since
    // Commit is not called here, and no file may appear under the name.
    for (int quality : {-1, 101})
        EXPECT_THROW(StagePicture(picture, Path(QStringLiteral("bad.jpg")), TSaveSettings{quality, {}}),
                     PictureFileError);
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("bad.jpg"))));
}

TEST_F(PictureFiles, PngGetsExactlyOnePhysRightBeforeTheFirstIdat) {
    SavePicture(MakeGradient(60, 30), Path(QStringLiteral("drawing.png")));
    const auto png = ReadPngChunks(ReadAll(Path(QStringLiteral("drawing.png"))));
    ASSERT_TRUE(png.error.isEmpty()) << png.error.toStdString();
    int phys = 0;
    for (size_t i = 0; i < png.chunks.size(); ++i) {
        // Other chunks are passed over; what is pinned is the place and content of pHYs, not the
        // rest of the file.
        if (png.chunks[i].type != "pHYs")
            continue;
        ++phys;
        // Guards the look at chunk i + 1 on the next line, which would run past the end if pHYs
        // came last.
        ASSERT_LT(i + 1, png.chunks.size());
        EXPECT_EQ(png.chunks[i + 1].type, "IDAT");
        // Two big-endian counts of pixels per unit and the unit byte 1, for the metre: 0x2E23 is
        // 11811, or 300 dpi.
        EXPECT_EQ(png.chunks[i].data, QByteArray("\x00\x00\x2E\x23\x00\x00\x2E\x23\x01", 9));
    }
    EXPECT_EQ(phys, 1);
    EXPECT_TRUE(SameBitmap(MakeGradient(60, 30), LoadPicture(Path(QStringLiteral("drawing.png")))));
}

// A grey picture with one pixel of colour.
TBitmap Touched(TBitmap bitmap) {
    {
        // The inner block ends the life of `data`, and with it the write access, before the bitmap
        // is returned.
        TScopedBitmapData data(bitmap, TMapAccess::Write);
        // The last pixel of a 60 x 30 picture, with blue one step above red and green: a test for
        // grey that stops early or allows a tolerance would miss it.
        data.SetPixel(59, 29, 0xFFC8C8C9);
    }
    return bitmap;
}

// Opaque, 60 x 30, every grey from 0 to 255 and more.
TBitmap Greys() {
    TBitmap bitmap(60, 30);
    {
        TScopedBitmapData data(bitmap, TMapAccess::Write);
        // The value wraps at 256: the last pixel has 59 * 7 + 29 * 3 = 500, and 500 & 255 is 244.
        // Equal red, green and blue keep each pixel grey.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 60; ++x)
                data.SetPixel(x, y,
                              MakeOpaqueColor((x * 7 + y * 3) & 255, (x * 7 + y * 3) & 255,
                                              (x * 7 + y * 3) & 255));
    }
    return bitmap;
}

// IHDR's colour type: 0 for grey, 2 for RGB, 3 for a palette, 6 for RGB with alpha.
int PngColourType(const QByteArray& png) {
    const auto read = ReadPngChunks(png);
    // An unreadable file gives -1, which matches no colour type, so the comparison in the test
    // fails and names the case.
    if (!read.error.isEmpty() || read.chunks.empty() || read.chunks.front().data.size() < 10)
        return -1;
    // In IHDR the width and height take bytes 0 to 7 and the bit depth byte 8, so the colour type
    // is byte 9; that is why at least ten bytes are asked for above.
    return int(static_cast<unsigned char>(read.chunks.front().data[9]));
}

// The alpha channel is written only where there is transparency to keep, a palette where there
// are few colours and one channel where all is grey; the pixels come back exactly every way.
TEST_F(PictureFiles, PngKeepsAlphaOnlyForTranslucentPictures) {
    // The cases also fix which form wins when several would do. The two-colour board is grey
    // throughout yet gets a palette, not a grey channel, while 256 shades of grey go into one
    // channel. The translucent picture has a single colour, and still keeps its alpha as RGBA.
    const struct {
        const char* name;
        TBitmap picture;
        int colourType;
    } cases[] = {
        {"opaque.png", MakeGradient(60, 30), 2},
        {"translucent.png", MakeFilled(60, 30, 0x80402010), 6},
        {"two colours.png", MakeCheckerboard(60, 30, 7, 0xFF000000, 0xFFC8C8C8), 3},
        {"three colours.png", Touched(MakeCheckerboard(60, 30, 7, 0xFF000000, 0xFFC8C8C8)), 3},
        {"grey.png", Greys(), 0},
    };
    for (const auto& c : cases) {
        const QString path = Path(QLatin1String(c.name));
        SavePicture(c.picture, path);
        EXPECT_EQ(PngColourType(ReadAll(path)), c.colourType) << c.name;
        EXPECT_TRUE(SameBitmap(c.picture, LoadPicture(path))) << c.name;
    }
}

// A translucent picture is saved as opaque as Qt converts it, colours made straight: stretches
// of translucent pixels in opaque rows, at either end of a row, whole rows, and a row of one
// pixel's width all give the bytes of Qt converting the whole picture.
TEST_F(PictureFiles, TranslucentPixelsAreSavedAsQtMakesThemOpaque) {
    // At a width of 1 the first and the last pixel of a row are the same one, so that whole
    // picture is translucent.
    for (const QSize size : {QSize(61, 23), QSize(1, 9)}) {
        TBitmap picture = MakeGradient(size.width(), size.height());
        TBitmapData pixels;
        ASSERT_TRUE(picture.Map(TMapAccess::Write, pixels));
        // Rows 0, 3, 6 and so on are changed throughout; the others at both ends and in a stretch
        // from x = 21 that widens downwards: to x = 25 in row 1, to x = 46 in row 22.
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                if (y % 3 == 0 || x == 0 || x == size.width() - 1 || (x > 20 && x < 25 + y)) {
                    const int alpha = (x * 37 + y * 11) % 256;
                    // Pixels are premultiplied, so no colour channel may exceed alpha. At x = 10,
                    // y = 3 alpha is 403 % 256 = 147 and the colour would be 151, so it is cut to
                    // 147.
                    const int c = std::min(alpha, (x * 13 + y * 7) % 256);
                    pixels.SetPixel(x, y,
                                    TAlphaColor(alpha) << 24 | TAlphaColor(c) << 16 |
                                        TAlphaColor(c / 2) << 8 | TAlphaColor(alpha));
                }
        // The mapping has to end before the picture is saved and before Image() is read for the
        // expected bytes.
        picture.Unmap(pixels);
        const QString path = Path(QStringLiteral("translucent.jpg"));
        SavePicture(picture, path);
        QByteArray expected =
            EncodeWithQt(picture.Image().convertToFormat(QImage::Format_RGB32), "jpeg", 90);
        // Qt's encoder does not know the wanted density, so the reference gets the same 300 dpi
        // stamp before the files are compared byte for byte.
        SetJpegResolution(expected, 300, 300);
        EXPECT_EQ(ReadAll(path), expected) << size.width() << " x " << size.height();
    }
}

// Stored uncompressed, a 600 x 400 RGB picture takes 720,000 bytes whatever it shows; compressed,
// a plain one takes almost nothing and a smooth gradient a small part of that.
TEST_F(PictureFiles, PngIsCompressed) {
    const struct {
        const char* name;
        TBitmap picture;
        qint64 atMost;
    } cases[] = {
        {"plain.png", MakeFilled(600, 400, 0xFFE0E0E0), 5'000},
        {"gradient.png", MakeGradient(600, 400), 120'000},
    };
    for (const auto& c : cases) {
        const QString path = Path(QLatin1String(c.name));
        SavePicture(c.picture, path);
        // The limits are ceilings with room to spare, not exact sizes: 120,000 bytes is a sixth of
        // the uncompressed picture.
        EXPECT_LE(QFileInfo(path).size(), c.atMost) << c.name;
    }
}

TEST(SetPngResolution, InsertsTwentyOneBytesAndReplacesAnOldPhys) {
    QImage image = MakeGradient(20, 10).Image();
    // 2835 dots per metre is 72 dpi; setting it makes Qt's encoder write a pHYs chunk whose value
    // differs from the new one.
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    QByteArray withOld = EncodeWithQt(image, "png");
    ASSERT_EQ(ReadPngChunks(withOld).error, QString());

    // Build the same file without the encoder's pHYs, as a plain encoder would write it.
    QByteArray plain = withOld;
    for (const auto& chunk : ReadPngChunks(withOld).chunks)
        if (chunk.type == "pHYs")
            plain.remove(chunk.offset, 12 + chunk.data.size());

    // Taken before the loop, which changes `plain` itself.
    const qsizetype plainSize = plain.size();
    for (QByteArray* data : {&plain, &withOld}) {
        SetPngResolution(*data, 300, 300);
        const auto png = ReadPngChunks(*data);
        ASSERT_TRUE(png.error.isEmpty()) << png.error.toStdString();
        // A pHYs chunk is 4 + 4 + 9 + 4 = 21 bytes. `plain` grows by that much, while `withOld`
        // already had one and keeps its size.
        EXPECT_EQ(data->size(), plainSize + 21);
        EXPECT_EQ(std::count_if(png.chunks.begin(), png.chunks.end(),
                                [](const auto& c) { return c.type == "pHYs"; }),
                  1);
    }
    EXPECT_EQ(plain, withOld) << "an old pHYs is replaced, not kept beside the new one";
}

TEST(SetPngResolution, IsNotFooledByTheLettersIdatInsideAnotherChunk) {
    QImage image = MakeFilled(8, 8, Colors::Grey).Image();
    // The text is stored in a chunk of its own. Finding the first IDAT by searching for its
    // letters could land inside that text, and inserting there would break the chunk; the chunks
    // have to be walked by their lengths.
    image.setText(QStringLiteral("Comment"), QStringLiteral("IDAT"));
    QByteArray data = EncodeWithQt(image, "png");
    SetPngResolution(data, 300, 300);
    const auto png = ReadPngChunks(data);
    ASSERT_TRUE(png.error.isEmpty()) << png.error.toStdString();
}

TEST(SetPngResolution, LeavesOtherDataAlone) {
    // One input has no PNG signature; the other is the bare signature with no chunk after it, so
    // there is no place for a stamp.
    for (QByteArray data : {QByteArray("not a png at all"), QByteArray("\x89PNG\r\n\x1a\n", 8)}) {
        // QByteArray shares its data until one copy is changed, so `before` keeps the old bytes
        // even if `data` is edited in place.
        const QByteArray before = data;
        SetPngResolution(data, 300, 300);
        EXPECT_EQ(data, before);
    }
}

TEST(SetJpegResolution, WritesTheDensityFieldsInPlace) {
    // FF D8, FF E0, segment length, then "JFIF\0" at offset 6.
    QByteArray jpeg("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20);
    jpeg.append(QByteArray(40, '\x55'));
    QByteArray expected = jpeg;
    // Offset 13 is 6 for the identifier's start, 5 for its length and 2 for the version. Comparing
    // the whole array shows that no other byte moved or changed.
    expected.replace(13, 5, QByteArray("\x01\x01\x2C\x01\x2C", 5));
    SetJpegResolution(jpeg, 300, 300);
    EXPECT_EQ(jpeg, expected);

    // Long enough to hold a header but without the JFIF identifier, so nothing may be written at
    // the fixed offsets.
    QByteArray noJfif(60, 'x');
    SetJpegResolution(noJfif, 300, 300);
    EXPECT_EQ(noJfif, QByteArray(60, 'x'));
}

TEST_F(PictureFiles, OtherKnownFormatsAreWrittenUnstamped) {
    SavePicture(MakeGradient(30, 20), Path(QStringLiteral("drawing.bmp")));
    const QByteArray bytes = ReadAll(Path(QStringLiteral("drawing.bmp")));
    EXPECT_TRUE(bytes.startsWith("BM"));
    EXPECT_TRUE(SameBitmap(MakeGradient(30, 20), LoadPicture(Path(QStringLiteral("drawing.bmp")))));
}

TEST_F(PictureFiles, AFailedSaveLeavesTheOldFileAndNoLitter) {
    const QString path = Path(QStringLiteral("drawing.png"));
    WriteAll(path, "old contents");
    // Two failures of different kinds: a suffix that names no known format, and a folder that does
    // not exist.
    EXPECT_THROW(SavePicture(MakeGradient(10, 10), Path(QStringLiteral("drawing.xyz"))),
                 PictureFileError);
    EXPECT_THROW(SavePicture(MakeGradient(10, 10), Path(QStringLiteral("no/such/folder/a.png"))),
                 PictureFileError);
    EXPECT_EQ(ReadAll(path), QByteArray("old contents"));

    SavePicture(MakeGradient(10, 10), path); // a successful rewrite replaces it whole
    EXPECT_TRUE(SameBitmap(MakeGradient(10, 10), LoadPicture(path)));
    // The folder must list a single file, so a drawing.xyz left by the refused save would show up
    // here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("drawing.png")});
}

} // namespace
} // namespace pictomill
