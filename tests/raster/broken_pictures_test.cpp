// The loader against damaged and odd files: every damaged file is refused with its name and the
// reason, before a large allocation; every odd but intact picture opens.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    EXPECT_TRUE(testing::SameBitmap(expected, LoadPicture(Write(QStringLiteral("stray.jpg"), stray))));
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
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.bytes.isEmpty()) << c.name;
        const TBitmap picture = LoadPicture(Write(QLatin1String(c.name), c.bytes));
        EXPECT_EQ(QSize(picture.Width(), picture.Height()), c.size) << c.name;
    }
}

} // namespace
} // namespace pictomill
