// SPDX-License-Identifier: Apache-2.0
// Files made to cost the loader time and memory: headers that claim far more than their data
// holds, files far longer than their picture, decodings the user wants stopped. Each is refused
// from its structure before a decoder allocates what it claims, or stopped between rows.

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

#include "raster/bounded_read.h"
#include "raster/decode_interrupt.h"
#include "raster/picture_damage.h"
#include "raster/picture_file.h"
#include "support/broken_pictures.h"

namespace pictomill {
namespace {

QByteArray Encoded(const QImage& image, const char* format,
                   const std::function<void(QImageWriter&)>& setUp = {}) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (setUp)
        setUp(writer);
    writer.write(image);
    return bytes;
}

QImage Flat(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(HostilePictures, ClaimsBeyondTheirDataAreJudgedFromTheStructureAlone) {
    // FindPictureDamage runs before any decoder sizes a buffer; a claim it names is refused
    // without the claimed picture ever being allocated.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* claim;
    } cases[] = {
        // A photograph's data with a frame grown to 65000 x 65000: 2.3 MB of Huffman-coded
        // detail, which the old bound of one bit per MCU let through.
        {"photo-claims-65000.jpg", testing::NoisyJpegClaiming(1600, 65000, 65000), "65000 x 65000"},
        {"photo-claims-16000.jpg", testing::NoisyJpegClaiming(320, 16000, 16000), "16000 x 16000"},
        {"canvas-16384.webp", testing::AnimatedWebP({16384, 16384}, {{0, 0, 16, 16}}),
         "16384 x 16384"},
        {"canvas-65536-by-4096.webp",
         testing::AnimatedWebP({65536, 4096}, {{0, 0, 64, 64}, {100, 100, 64, 64}}),
         "65536 x 4096"},
    };
    for (const auto& c : cases) {
        const QString damage = FindPictureDamage(c.bytes);
        EXPECT_TRUE(damage.contains(QLatin1String(c.claim)))
            << c.name << ": " << damage.toStdString();
        try {
            LoadPictureBytes(c.bytes, QLatin1String(c.name));
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const PictureFileError& error) {
            EXPECT_EQ(error.File(), QLatin1String(c.name));
            EXPECT_TRUE(error.Reason().startsWith(QLatin1String("the file is damaged")))
                << error.what();
        }
    }
}

TEST(HostilePictures, IntactPicturesOfTheLeastDataPassTheClaimChecks) {
    // The bounds hold for the best any writer does: one colour, optimised Huffman tables with
    // one-bit codes, progressive passes of one bit a block, animations on their own canvas.
    auto optimised = [](QImageWriter& writer) { writer.setOptimizedWrite(true); };
    auto progressive = [](QImageWriter& writer) { writer.setProgressiveScanWrite(true); };
    const QImage white = Flat(4096, 4096, Qt::white);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"flat.jpg", Encoded(white, "jpeg")},
        {"flat-optimised.jpg", Encoded(white, "jpeg", optimised)},
        {"flat-progressive.jpg", Encoded(white, "jpeg", progressive)},
        {"flat-grey-optimised.jpg",
         Encoded(white.convertToFormat(QImage::Format_Grayscale8), "jpeg", optimised)},
        {"noise.jpg", testing::NoisyJpegClaiming(320, 320, 320)},
        {"animation.webp",
         testing::AnimatedWebP({64, 48}, {{0, 0, 64, 48}, {10, 10, 20, 20}, {32, 20, 32, 28}})},
        {"animation-with-margins.webp", testing::AnimatedWebP({64, 48}, {{16, 12, 32, 24}})},
        {"animation-then-junk.webp",
         testing::AnimatedWebP({64, 48}, {{0, 0, 64, 48}}) + QByteArray(100, 'j')},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.bytes.isEmpty()) << c.name;
        EXPECT_EQ(FindPictureDamage(c.bytes), QString()) << c.name;
    }
    const TBitmap animation = LoadPictureBytes(cases[5].bytes, QStringLiteral("animation.webp"));
    EXPECT_EQ(QSize(animation.Width(), animation.Height()), QSize(64, 48));
}

class OversizedFiles : public ::testing::Test {
protected:
    // A file of `head` grown to `size` bytes without writing them: a sparse file, as large
    // as it claims to be and costing no disk.
    QString Sparse(const char* name, const QByteArray& head, qint64 size) {
        QFile file(dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(head);
        EXPECT_TRUE(file.resize(size));
        return file.fileName();
    }
    QTemporaryDir dir;
};

TEST_F(OversizedFiles, AFileFarLongerThanItsHeaderClaimsIsRefusedFromItsHead) {
    constexpr qint64 Gigabyte = 1000ll << 20;
    const struct {
        const char* name;
        QByteArray head;
        const char* reason;
    } cases[] = {
        {"photo.jpg", testing::IntactPicture("jpeg"), "far more than the 64 x 48 pixels"},
        {"photo.png", testing::IntactPicture("png"), "far more than the 64 x 48 pixels"},
        {"start.jpg", QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\0\1\1\0\0\1\0\1\0\0", 20),
         "hold no picture header"},
        {"riff.webp", testing::AnimatedWebP({64, 48}, {{0, 0, 64, 48}}),
         "bytes its header gives as its length"},
    };
    for (const auto& c : cases) {
        const QString path = Sparse(c.name, c.head, Gigabyte);
        try {
            LoadPicture(path);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const PictureFileError& error) {
            EXPECT_EQ(error.File(), path);
            EXPECT_TRUE(error.Reason().contains(QLatin1String(c.reason))) << error.what();
            EXPECT_TRUE(error.Reason().contains(QLatin1String("1000 MB"))) << error.what();
        }
        QFile::remove(path);
    }
}

// The process's peak resident memory in MB since the last ResetPeakMemory.
qint64 PeakMemoryMB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() >> 10;
    return -1;
}

bool ResetPeakMemory() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

TEST_F(OversizedFiles, AnHonestHeaderOverAHoleIsJudgedWithoutReadingTheHole) {
    // 16000 x 16000 pixels may take 1000 MB, so the head passes; the scan then runs into a
    // hole of zeros that holds no end. The hole is never read into memory.
    QByteArray head = testing::JpegClaiming(16000, 16000);
    head.chop(2); // no end-of-image marker
    const QString path = Sparse("hole.jpg", head, 1000ll << 20);
    if (!ResetPeakMemory())
        GTEST_SKIP() << "the peak memory cannot be reset here";
    try {
        LoadPictureAndMetadata(path);
        ADD_FAILURE() << "accepted";
    } catch (const PictureFileError& error) {
        EXPECT_EQ(error.File(), path);
        EXPECT_TRUE(error.Reason().contains(QLatin1String("ends before"))) << error.what();
    }
    EXPECT_LT(PeakMemoryMB(), 300);
}

TEST_F(OversizedFiles, APictureWithAFewMegabytesBesideItStillOpens) {
    const TBitmap picture =
        LoadPicture(Sparse("padded.jpg", testing::IntactPicture("jpeg"), 8 << 20));
    EXPECT_EQ(QSize(picture.Width(), picture.Height()), QSize(64, 48));
}

// The interrupt test is process-wide: each test sets its own and clears it.
class InterruptedDecoding : public ::testing::Test {
protected:
    void TearDown() override { SetDecodeInterrupt(nullptr); }
};

TEST_F(InterruptedDecoding, AHugeDecodingStopsWhenInterruptedFromAnotherThread) {
    // 20000 x 20000 pixels in a few kilobytes: seconds of decoding, shrunk row by row.
    const QByteArray png = testing::StripedBilevelPng(20000, 20000, 50);
    std::atomic<bool> stop{false}, started{false};
    SetDecodeInterrupt([&] {
        started = true;
        return stop.load();
    });
    std::thread interrupter([&] {
        while (!started)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stop = true;
    });
    EXPECT_THROW(LoadPictureBytes(png, QStringLiteral("huge.png")), PictureDecodeInterrupted);
    interrupter.join();
}

TEST_F(InterruptedDecoding, EveryDecoderAsksBetweenRowsAndStops) {
    // The interrupt comes after a few questions, once the decoding is under way: each path (the
    // row-by-row decoders for pictures beyond 8192, Qt's readers below) gives up with the
    // Interrupted error naming the file, not a damaged picture or a finished one.
    QImage wide(9000, 600, QImage::Format_RGB32);
    wide.fill(Qt::darkCyan);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"wide.png", Encoded(wide, "png")},
        {"wide.jpg", Encoded(wide, "jpeg")},
        {"wide-progressive.jpg",
         Encoded(wide, "jpeg", [](QImageWriter& w) { w.setProgressiveScanWrite(true); })},
        {"wide.tif", Encoded(wide, "tiff")},
        {"stripes.tif", testing::StripedBilevelTiff(20000, 3000, 50)},
        {"small.png", Encoded(Flat(3000, 2000, Qt::red), "png")},
        {"small.jpg", Encoded(Flat(3000, 2000, Qt::red), "jpeg")},
    };
    for (const auto& c : cases) {
        int asked = 0;
        SetDecodeInterrupt([&asked] { return ++asked > 3; });
        try {
            LoadPictureBytes(c.bytes, QLatin1String(c.name));
            ADD_FAILURE() << c.name << " decoded in full";
        } catch (const PictureDecodeInterrupted& error) {
            EXPECT_EQ(error.File(), QLatin1String(c.name));
        } catch (const PictureFileError& error) {
            ADD_FAILURE() << c.name << ": " << error.what();
        }
        EXPECT_GT(asked, 3) << c.name;
    }
}

// A named pipe nobody writes into: an interrupt ends the wait and says it was a wait, and a
// bound on the wait refuses the pipe once it has given nothing for that long.
TEST_F(InterruptedDecoding, AWaitOnAPipeEndsWithWhatItWaitedFor) {
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe.jpg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    int asked = 0;
    SetDecodeInterrupt([&asked] { return ++asked > 3; });
    try {
        LoadPicture(pipe);
        ADD_FAILURE() << "read";
    } catch (const PictureDecodeInterrupted& error) {
        EXPECT_EQ(error.File(), pipe);
        EXPECT_EQ(error.Reason(), QStringLiteral("stopped while waiting for data"));
    }
    SetDecodeInterrupt(nullptr);
    {
        const TDataWaitBound bound(std::chrono::milliseconds(200));
        try {
            LoadPicture(pipe);
            ADD_FAILURE() << "read";
        } catch (const PictureFileError& error) {
            EXPECT_EQ(error.File(), pipe);
            EXPECT_EQ(error.Reason(), QStringLiteral("it gave no data for 0.2 s"));
        }
    }
}

TEST_F(InterruptedDecoding, AnInterruptThatNeverComesChangesNothing) {
    SetDecodeInterrupt([] { return false; });
    const TBitmap picture = LoadPictureBytes(testing::IntactPicture("png"), QStringLiteral("p"));
    EXPECT_EQ(QSize(picture.Width(), picture.Height()), QSize(64, 48));
}

} // namespace
} // namespace pictomill
