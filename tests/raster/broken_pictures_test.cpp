// SPDX-License-Identifier: Apache-2.0
// The loader against damaged and odd files: every damaged file is refused with its name and the
// reason, before a large allocation; every odd but intact picture opens.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "raster/bitmap_data.h"
#include "raster/color.h"
#include "raster/picture_file.h"
#include "support/bitmap_fixtures.h"
#include "support/broken_pictures.h"

namespace pictomill {
namespace {

using testing::BrokenFiles;
using testing::IntactPicture;

class DamagedPictures : public ::testing::Test {
protected:
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = testing::WriteFile(dir.path(), name, bytes);
        EXPECT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
        return path;
    }

    // The message LoadPicture raises for `path`, checked to begin with the file's name.
    static std::string RefusalOf(const QString& path) {
        try {
            LoadPicture(path);
        } catch (const PictureFileError& error) {
            EXPECT_EQ(error.File(), path);
            const std::string message = error.what();
            EXPECT_EQ(message.rfind(path.toStdString() + ": ", 0), 0u) << message;
            return message;
        }
        ADD_FAILURE() << path.toStdString() << " was accepted";
        return std::string();
    }

    QTemporaryDir dir;
};

TEST_F(DamagedPictures, EveryBrokenFileIsRefusedNamingTheFileAndTheReason) {
    for (const auto& broken : BrokenFiles()) {
        const std::string message = RefusalOf(Write(broken.name, broken.bytes));
        EXPECT_NE(message.find(broken.reason), std::string::npos)
            << broken.name.toStdString() << ": " << message;
    }
}

TEST_F(DamagedPictures, HugeClaimsAreRefusedFromTheHeaderAsDamaged) {
    // The message quotes the claim: the refusal came from the header, not from a decoder that
    // first allocated the claimed picture.
    const struct {
        QByteArray bytes;
        const char* claim;
    } cases[] = {{testing::JpegClaiming(65000, 65000), "claims 65000 x 65000 pixels"},
                 {testing::PngClaiming(100000, 100000), "claims 100000 x 100000 pixels"}};
    for (const auto& c : cases) {
        const std::string message = RefusalOf(Write(QStringLiteral("claim"), c.bytes));
        EXPECT_NE(message.find("the file is damaged"), std::string::npos) << message;
        EXPECT_NE(message.find(c.claim), std::string::npos) << message;
    }
}

TEST_F(DamagedPictures, AFolderAndAMissingFileSaySo) {
    EXPECT_NE(RefusalOf(dir.path()).find("is a folder"), std::string::npos);
    EXPECT_NE(RefusalOf(dir.filePath(QStringLiteral("gone.jpg"))).find("no such file"),
              std::string::npos);
}

TEST_F(DamagedPictures, IntactFilesOfEveryFormatOpen) {
    for (const char* format : {"jpeg", "png", "bmp", "gif", "tiff"}) {
        const TBitmap picture = LoadPicture(Write(QLatin1String(format), IntactPicture(format)));
        EXPECT_EQ(picture.Width(), 64) << format;
        EXPECT_EQ(picture.Height(), 48) << format;
    }
}

TEST_F(DamagedPictures, StrayBytesBeforeTheEndMarkerAreNotDamage) {
    // libjpeg calls this "corrupt data", yet every pixel decodes; cameras write such files.
    const QByteArray jpeg = IntactPicture("jpeg");
    QByteArray stray = jpeg;
    stray.insert(stray.size() - 2, "\x12\x34", 2);
    const TBitmap expected = LoadPicture(Write(QStringLiteral("clean.jpg"), jpeg));
    EXPECT_TRUE(
        testing::SameBitmap(expected, LoadPicture(Write(QStringLiteral("stray.jpg"), stray))));
}

TEST_F(DamagedPictures, OddButIntactPicturesOpen) {
    auto encoded = [](const QImage& image, const char* format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes;
    };
    QImage deep(40, 30, QImage::Format_RGBA64);
    deep.fill(QColor(10, 200, 30, 128));
    QImage grey(40, 30, QImage::Format_Grayscale8);
    grey.fill(77);
    QImage palette(40, 30, QImage::Format_Indexed8);
    palette.setColorTable({qRgba(0, 0, 0, 0), qRgba(200, 0, 0, 255)});
    palette.fill(1);
    palette.setPixel(3, 3, 0);
    QImage tall(1, 5000, QImage::Format_RGB32);
    tall.fill(Qt::blue);
    QImage dot(1, 1, QImage::Format_RGB32);
    dot.fill(Qt::red);
    const struct {
        const char* name;
        QByteArray bytes;
        QSize size;
    } cases[] = {
        {"deep.png", encoded(deep, "png"), {40, 30}},
        {"grey.png", encoded(grey, "png"), {40, 30}},
        {"palette.png", encoded(palette, "png"), {40, 30}},
        {"tall.png", encoded(tall, "png"), {1, 5000}},
        {"dot.jpg", encoded(dot, "jpeg"), {1, 1}},
        {"cmyk.jpg", testing::ReadTestData("cmyk.jpg"), {24, 16}},
        {"multipage.tif", testing::ReadTestData("multipage.tif"), {20, 12}},
        // An optional chunk that fails its checksum is skipped by every reader.
        {"bad-pHYs-checksum.png", testing::PngWithBadOptionalChunk("pHYs"), {32, 24}},
        {"bad-iCCP-checksum.png", testing::PngWithBadOptionalChunk("iCCP"), {32, 24}},
        {"bad-iTXt-checksum.png", testing::PngWithBadOptionalChunk("iTXt"), {32, 24}},
        // A few padding bytes before the end marker, as some writers leave them.
        {"eight-stray-bytes.jpg", testing::JpegWithStrayBytesBeforeEnd(8), {64, 48}},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.bytes.isEmpty()) << c.name;
        const TBitmap picture = LoadPicture(Write(QLatin1String(c.name), c.bytes));
        EXPECT_EQ(QSize(picture.Width(), picture.Height()), c.size) << c.name;
    }
}

TEST_F(DamagedPictures, APictureOfAKindNoReaderKnowsIsUnsupportedNotDamaged) {
    const std::string message = RefusalOf(Write(QStringLiteral("float.tif"), testing::FloatTiff()));
    EXPECT_NE(message.find("cannot be read"), std::string::npos) << message;
    EXPECT_EQ(message.find("damaged"), std::string::npos) << message;
}

TEST_F(DamagedPictures, EndlessInputsAreReadOnlyAsFarAsTheyCanBePictures) {
    // Nothing a reader knows begins with zeros: refused after the first bytes.
    EXPECT_NE(RefusalOf(QStringLiteral("/dev/zero")).find("not a picture"), std::string::npos);

    // A picture followed by zeros without end, through a pipe: read to its end marker.
    const QString fifo = dir.filePath(QStringLiteral("pipe.jpg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QByteArray jpeg = IntactPicture("jpeg");
    std::signal(SIGPIPE, SIG_IGN);
    std::thread writer([&] {
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY);
        ::write(fd, jpeg.constData(), std::size_t(jpeg.size()));
        const QByteArray zeros(1 << 20, '\0');
        while (::write(fd, zeros.constData(), std::size_t(zeros.size())) > 0) {
        }
        ::close(fd);
    });
    const TBitmap picture = LoadPicture(fifo);
    writer.join();
    EXPECT_EQ(picture.Width(), 64);
    EXPECT_EQ(picture.Height(), 48);
}

// Pictures beyond 8192 are shrunk row by row as they decode; the result is the smooth shrink
// of the whole picture.
TEST_F(DamagedPictures, LargePicturesOfEveryFormatDecodeShrunk) {
    // 9000 x 1001 becomes 8192 x 911 (1001 x 8192 / 9000 = 911.1, truncated).
    QImage large(9000, 1001, QImage::Format_RGB32);
    for (int y = 0; y < large.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(large.scanLine(y));
        for (int x = 0; x < large.width(); ++x)
            row[x] = qRgb(x * 255 / 9000, y * 255 / 1001, ((x / 40 + y / 40) % 2) * 200);
    }
    const QImage expected =
        large.scaled(8192, 911, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (const char* format : {"png", "jpeg", "tiff"}) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(large.save(&buffer, format)) << format;
        const TBitmap picture = LoadPicture(Write(QStringLiteral("large.%1").arg(format), bytes));
        ASSERT_EQ(QSize(picture.Width(), picture.Height()), QSize(8192, 911)) << format;
        // Mean difference per channel against Qt's smooth shrink of the whole picture: both
        // average areas, JPEG adds its own loss.
        const TScopedBitmapData data(picture);
        double difference = 0;
        for (int y = 0; y < 911; y += 7) {
            const auto* want = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
            const TAlphaColor* got = data.GetScanline(y);
            for (int x = 0; x < 8192; x += 7)
                difference += std::abs(qRed(want[x]) - int(RedOf(got[x]))) +
                              std::abs(qGreen(want[x]) - int(GreenOf(got[x]))) +
                              std::abs(qBlue(want[x]) - int(BlueOf(got[x])));
        }
        const double samples = double((911 + 6) / 7) * ((8192 + 6) / 7) * 3;
        EXPECT_LT(difference / samples, 3.0) << format;
    }
}

TEST_F(DamagedPictures, HugeBilevelPicturesOpenShrunk) {
    // 20000 wide in stripes of 50: each 8192nd of the width covers 2.44 pixels, so columns
    // average black and white by how much of each they cover. The PNG's stripes are black
    // first, the fax's white first.
    const struct {
        const char* name;
        QByteArray bytes;
        bool whiteFirst;
    } cases[] = {{"stripes.png", testing::StripedBilevelPng(20000, 3000, 50), false},
                 {"stripes.tif", testing::StripedBilevelTiff(20000, 3000, 50), true}};
    for (const auto& c : cases) {
        ASSERT_LT(c.bytes.size(), 200000) << c.name;
        const TBitmap picture = LoadPicture(Write(QLatin1String(c.name), c.bytes));
        ASSERT_EQ(QSize(picture.Width(), picture.Height()), QSize(8192, 1228)) << c.name;
        const TScopedBitmapData data(picture);
        for (int x : {0, 19, 21, 40, 1000, 8191}) {
            const double from = x * 20000.0 / 8192, to = (x + 1) * 20000.0 / 8192;
            double white = 0;
            for (double at = from; at < to - 1e-9;) {
                const double next = std::min(to, std::floor(at) + 1);
                white += ((int(at) / 50) % 2 == 1) != c.whiteFirst ? next - at : 0;
                at = next;
            }
            const int expected = int(std::lround(255 * white / (to - from)));
            EXPECT_NEAR(int(RedOf(data.GetScanline(1000)[x])), expected, 1) << c.name << " " << x;
        }
    }
}

} // namespace
} // namespace pictomill
