// SPDX-License-Identifier: Apache-2.0
// pictomill-render against what a hostile user gives it: broken files, odd pictures, a file-size
// limit and Ctrl-C while the output is being written.

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/broken_pictures.h"
#include "support/exif_fixtures.h"
#include "support/gui_app.h"
#include "support/signal_wait.h"

namespace pictomill {
namespace {

QByteArray Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A little-endian TIFF as Qt writes it, with one more entry in its first directory: a private
// tag (65000, a SHORT) that no reader knows, which libtiff notes as it reads the directory.
QByteArray TiffWithUnknownTag(QByteArray tiff) {
    auto u16 = [&tiff](qsizetype at) {
        return quint16(quint8(tiff[at]) | (quint8(tiff[at + 1]) << 8));
    };
    auto u32 = [&](qsizetype at) { return quint32(u16(at)) | (quint32(u16(at + 2)) << 16); };
    const qsizetype directory = u32(4);
    const quint16 count = u16(directory);
    // The directory moves to the end, grown by the new entry (entries stay in tag order: the
    // private tag is the highest).
    QByteArray moved = tiff.mid(directory, 2 + 12 * count);
    moved[0] = char((count + 1) & 0xFF);
    moved[1] = char((count + 1) >> 8);
    moved.append(QByteArray("\xE8\xFD\x03\x00\x01\x00\x00\x00\x07\x00\x00\x00", 12));
    moved.append(QByteArray(4, '\0')); // no next directory
    const qsizetype at = (tiff.size() + 1) / 2 * 2;
    tiff.resize(at, '\0');
    tiff.append(moved);
    for (int k = 0; k < 4; ++k)
        tiff[4 + k] = char((at >> (8 * k)) & 0xFF);
    return tiff;
}

// A grey ICC profile as a grey photograph carries it: the header, a white point and a tone
// curve (gamma 2.2). Qt cannot read grey profiles and says so; libpng keeps it for a grey PNG.
QByteArray GreyIccProfile() {
    auto u32 = [](QByteArray& to, quint32 value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            to.append(char((value >> shift) & 0xFF));
    };
    QByteArray tags;
    u32(tags, 2);
    u32(tags, 0x77747074); // 'wtpt'
    u32(tags, 128 + 4 + 2 * 12);
    u32(tags, 20);
    u32(tags, 0x6B545243); // 'kTRC'
    u32(tags, 128 + 4 + 2 * 12 + 20);
    u32(tags, 14);
    tags.append("XYZ ").append(4, '\0');
    for (const quint32 d50 : {0x0000F6D6u, 0x00010000u, 0x0000D32Du})
        u32(tags, d50);
    tags.append("curv").append(4, '\0');
    u32(tags, 1);
    tags.append("\x02\x33", 2).append(2, '\0'); // gamma 2.2 in 8.8 fixed point, padded
    QByteArray header;
    u32(header, quint32(128 + tags.size()));
    header.append(4, '\0').append("\x02\x10\x00\x00", 4).append("mntrGRAYXYZ ");
    header.append(12, '\0').append("acsp").append(24, '\0');
    u32(header, 0); // perceptual
    for (const quint32 d50 : {0x0000F6D6u, 0x00010000u, 0x0000D32Du})
        u32(header, d50);
    header.append(128 - header.size(), '\0');
    return header + tags;
}

// A grey PNG whose iCCP chunk holds GreyIccProfile, right after its header.
QByteArray GreyPngWithProfile(const QImage& grey) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    grey.save(&buffer, "png");
    const QByteArray data = QByteArray("grey\0\0", 6) + qCompress(GreyIccProfile()).mid(4);
    QByteArray chunk;
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk.append(char((data.size() >> shift) & 0xFF));
    chunk.append("iCCP").append(data);
    const quint32 crc = testing::PngCrc("iCCP" + data);
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk.append(char((crc >> shift) & 0xFF));
    png.insert(8 + 25, chunk);
    return png;
}

// An intact PNG whose compressed pixel data is scrambled, its IDAT checksum made to match.
QByteArray PngWithScrambledPixels() {
    QByteArray png = testing::IntactPicture("png", 64, 48);
    const qsizetype idat = png.indexOf("IDAT") - 4;
    const qsizetype length = (quint8(png[idat]) << 24) | (quint8(png[idat + 1]) << 16) |
                             (quint8(png[idat + 2]) << 8) | quint8(png[idat + 3]);
    for (qsizetype at = idat + 8 + 10; at < idat + 8 + length; at += 7)
        png[at] = char(png[at] ^ 0x5A);
    const quint32 crc = testing::PngCrc(png.mid(idat + 4, 4 + length));
    for (int k = 0; k < 4; ++k)
        png[idat + 8 + length + k] = char((crc >> (24 - 8 * k)) & 0xFF);
    return png;
}

struct RunResult {
    int exitCode = -1;
    QString errors;
};

class HostileInput : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::EnsureGuiApplication(); }

    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = testing::WriteFile(dir.path(), name, bytes);
        EXPECT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
        return path;
    }

    static RunResult Run(const QStringList& arguments, const QString& shellPrefix = QString()) {
        QProcess process;
        if (shellPrefix.isEmpty()) {
            process.start(QStringLiteral(PICTOMILL_RENDER_PATH), arguments);
        } else {
            process.start(QStringLiteral("/bin/sh"),
                          QStringList{QStringLiteral("-c"),
                                      shellPrefix + QStringLiteral("; exec \"$0\" \"$@\""),
                                      QStringLiteral(PICTOMILL_RENDER_PATH)} +
                              arguments);
        }
        EXPECT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "killed by a signal";
        return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError())};
    }

    // The folder holds only these names (no output, no temporary file).
    void ExpectOnly(const QStringList& names) const {
        QStringList expected = names;
        expected.sort();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
                  expected);
    }

    QTemporaryDir dir;
};

TEST_F(HostileInput, BrokenFilesExitOneWithOneLineNamingThemAndWriteNothing) {
    // One line of ours and nothing from the codecs: the decoders are heard quietly.
    auto expectRefused = [this](const QString& input, const char* reason) {
        const RunResult run = Run({QStringLiteral("--quiet"), input, dir.filePath("out.png")});
        EXPECT_EQ(run.exitCode, 1) << input.toStdString();
        EXPECT_TRUE(run.errors.startsWith(QStringLiteral("pictomill-render: %1: ").arg(input)))
            << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(QLatin1String(reason))) << run.errors.toStdString();
        EXPECT_EQ(run.errors.count(QLatin1Char('\n')), 1) << run.errors.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath("out.png")));
    };
    for (const auto& broken : testing::BrokenFiles()) {
        expectRefused(Write(broken.name, broken.bytes), broken.reason);
        QFile::remove(dir.filePath(broken.name));
    }
    expectRefused(dir.path(), "is a folder");
    // The custom brushes go the same way.
    const QString brush = Write(QStringLiteral("brush.bmp"), testing::BmpClaiming(16000, 16000));
    const RunResult run = Run({QStringLiteral("--quiet"), QStringLiteral("--effect"),
                               QStringLiteral("painting2"), QStringLiteral("--custom-brushes"),
                               brush, QStringLiteral("--sample"), dir.filePath("out.png")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(brush + QStringLiteral(": the file is damaged")))
        << run.errors.toStdString();
}

// Every way of running says a broken file in one line of ours, without --quiet as with it, in a
// batch as alone: nothing of libpng, libtiff, libjpeg or Qt reaches the terminal.
TEST_F(HostileInput, BrokenFilesAreOneLineOfOursInEveryMode) {
    QStringList inputs;
    for (const auto& broken : testing::BrokenFiles())
        inputs << Write(broken.name, broken.bytes);
    // Damage inside the compressed pixels, under checksums that match: only the decoder finds
    // it, and libpng would print it itself.
    inputs << Write(QStringLiteral("png-pixels-scrambled.png"), PngWithScrambledPixels());
    const QString out = dir.filePath(QStringLiteral("out"));
    for (const QString& input : inputs) {
        const RunResult run = Run({input, dir.filePath(QStringLiteral("single.png"))});
        EXPECT_EQ(run.exitCode, 1) << input.toStdString();
        EXPECT_EQ(run.errors.count(QLatin1Char('\n')), 1) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.startsWith(QStringLiteral("pictomill-render: %1: ").arg(input)))
            << run.errors.toStdString();
    }
    for (const bool quiet : {true, false}) {
        QStringList arguments{QStringLiteral("--output-dir"), out};
        if (quiet)
            arguments.prepend(QStringLiteral("--quiet"));
        const RunResult run = Run(arguments + inputs);
        EXPECT_EQ(run.exitCode, 1);
        QStringList lines = run.errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (!quiet) { // and the summary
            ASSERT_FALSE(lines.isEmpty());
            EXPECT_TRUE(lines.takeLast().contains(QLatin1String("failed")));
        }
        EXPECT_EQ(lines.size(), inputs.size()) << run.errors.toStdString();
        for (const QString& input : inputs)
            EXPECT_EQ(lines.filter(QStringLiteral("pictomill-render: %1: ").arg(input)).size(), 1)
                << input.toStdString() << "\n"
                << run.errors.toStdString();
    }
}

// Pictures that make the codecs talk but are sound: a grey photograph with a colour profile,
// whose drawing is a grey PNG still tagged sRGB, a TIFF with a tag nobody knows, a PNG with a
// damaged note. They render without a word, --quiet or not.
TEST_F(HostileInput, SoundPicturesThatMakeTheCodecsTalkRenderWithoutAWord) {
    const QImage grey = QImage::fromData(testing::IntactPicture("png", 80, 60))
                            .convertToFormat(QImage::Format_Grayscale8);
    QImage tagged = QImage::fromData(testing::IntactPicture("png", 80, 60));
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"grey-with-profile.png", GreyPngWithProfile(grey)},
        {"unknown-tag.tif", TiffWithUnknownTag(Encoded(tagged, "tiff"))},
        {"bad-note.png", testing::PngWithBadOptionalChunk("iTXt")},
    };
    const QString output = dir.filePath(QStringLiteral("out.png"));
    for (const auto& c : cases) {
        const QString input = Write(QLatin1String(c.name), c.bytes);
        for (const bool quiet : {true, false}) {
            QStringList arguments{QStringLiteral("--effect"), QStringLiteral("pencil2"), input,
                                  output};
            if (quiet)
                arguments.prepend(QStringLiteral("--quiet"));
            const RunResult run = Run(arguments);
            EXPECT_EQ(run.exitCode, 0) << c.name;
            EXPECT_EQ(run.errors, QString()) << c.name;
        }
        QImageReader drawing(output);
        if (QLatin1String(c.name).startsWith(QLatin1String("grey"))) {
            EXPECT_EQ(drawing.imageFormat(), QImage::Format_Grayscale8) << c.name;
            EXPECT_EQ(drawing.read().colorSpace(), QColorSpace(QColorSpace::SRgb)) << c.name;
        }
    }
}

// A photograph whose XMP is too costly to read renders without it, and the user is told once,
// in one line naming the file, unless --quiet asks for errors only.
TEST_F(HostileInput, XmpLeftOutIsSaidOnceUnlessQuiet) {
    const QString input = Write(
        QStringLiteral("costly.png"),
        testing::WithXmpPacket(testing::IntactPicture("png", 80, 60), testing::XmpPacketOf(2000)));
    const QString note = QStringLiteral("pictomill-render: %1: its XMP metadata is too costly to "
                                        "read and was left out; the drawing goes without it\n")
                             .arg(input);
    const QString output = dir.filePath(QStringLiteral("out.png"));
    RunResult run = Run({input, output});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, note);
    run = Run({QStringLiteral("--quiet"), input, output});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, QString());
    run = Run({QStringLiteral("--output-dir"), dir.filePath(QStringLiteral("out")), input});
    EXPECT_EQ(run.exitCode, 0);
    // A batch says it once too, before its summary line.
    EXPECT_TRUE(run.errors.startsWith(note)) << run.errors.toStdString();
    EXPECT_TRUE(
        QRegularExpression(
            QStringLiteral("^pictomill-render: 1 written, 0 failed, 0 skipped in \\S+ s\n$"))
            .match(run.errors.mid(note.size()))
            .hasMatch())
        << run.errors.toStdString();
    run = Run({QStringLiteral("--quiet"), QStringLiteral("--overwrite"),
               QStringLiteral("--output-dir"), dir.filePath(QStringLiteral("out")), input});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, QString());
}

// A file name whose bytes are not UTF-8 (Latin-1 "café", as an old camera card or archive has
// it) names its own file through every front door of the renderer, and a message shows those
// bytes escaped. The shell passes the bytes, which a QString argument could not.
TEST_F(HostileInput, NamesThatAreNotUtf8NameTheirOwnFiles) {
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray photo = testing::IntactPicture("jpeg", 80, 60);
    ASSERT_EQ(::mkdir(folder + "/tree", 0755), 0);
    ASSERT_EQ(::mkdir(folder + "/tree/sub", 0755), 0);
    for (const QByteArray& name : {folder + "/caf\xe9.jpg", folder + "/tree/sub/caf\xe9.jpg"}) {
        QFile file;
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_TRUE(fd >= 0 && file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        ASSERT_EQ(file.write(photo), photo.size());
    }
    const QString cafe = QStringLiteral("\"$D/$(printf 'caf\\351')");
    const struct {
        const char* role;
        QString command; // after "$R" (the renderer); $D is the folder
        QByteArray written;
        QString errors;
    } cases[] = {
        {"render", cafe + QStringLiteral(".jpg\" \"$D/$(printf 'dessin \\340').png\""),
         folder + "/dessin \xe0.png", QString()},
        {"batch",
         QStringLiteral("--format png --output-dir \"$D/out\" ") + cafe + QStringLiteral(".jpg\""),
         folder + "/out/caf\xe9.png", QString()},
        {"recursive batch",
         QStringLiteral("--format png --recursive --output-dir \"$D/mirror\" \"$D/tree\""),
         folder + "/mirror/sub/caf\xe9.png", QString()},
        {"a missing file", cafe + QStringLiteral("-missing.jpg\" \"$D/x.png\""), QByteArray(),
         QStringLiteral("pictomill-render: %1/caf\\xe9-missing.jpg: there is no such file\n")
             .arg(dir.path())},
    };
    for (const auto& c : cases) {
        QProcess shell;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("R"), QStringLiteral(PICTOMILL_RENDER_PATH));
        environment.insert(QStringLiteral("D"), dir.path());
        shell.setProcessEnvironment(environment);
        shell.start(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"), QStringLiteral("exec \"$R\" --quiet ") + c.command});
        ASSERT_TRUE(shell.waitForFinished(120000)) << c.role;
        const QString errors = QString::fromUtf8(shell.readAllStandardError());
        EXPECT_EQ(shell.exitCode(), c.written.isEmpty() ? 1 : 0)
            << c.role << ": " << errors.toStdString();
        EXPECT_EQ(errors, c.errors) << c.role;
        if (!c.written.isEmpty()) {
            QFile drawing;
            const int fd = ::open(c.written.constData(), O_RDONLY);
            ASSERT_TRUE(fd >= 0 &&
                        drawing.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
                << c.role;
            EXPECT_FALSE(QImage::fromData(drawing.readAll()).isNull()) << c.role;
        }
    }
}

TEST_F(HostileInput, StrayBytesInAJpegRenderWithoutAWord) {
    QByteArray jpeg = testing::IntactPicture("jpeg", 120, 90);
    jpeg.insert(jpeg.size() - 2, "\x12\x34", 2);
    const RunResult run = Run({QStringLiteral("--quiet"), Write(QStringLiteral("stray.jpg"), jpeg),
                               dir.filePath("out.png")});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.isEmpty()) << run.errors.toStdString();
}

class OddPictures : public HostileInput, public ::testing::WithParamInterface<const char*> {};

QByteArray OddPicture(const QString& name) {
    if (name == QLatin1String("cmyk.jpg") || name == QLatin1String("multipage.tif"))
        return testing::ReadTestData(qPrintable(name));
    if (name == QLatin1String("deep.png")) {
        QImage deep(60, 40, QImage::Format_RGBA64);
        deep.fill(QColor(10, 200, 30, 160));
        return Encoded(deep, "png");
    }
    if (name == QLatin1String("grey.png"))
        return Encoded(QImage::fromData(testing::IntactPicture("png", 60, 40))
                           .convertToFormat(QImage::Format_Grayscale8),
                       "png");
    if (name == QLatin1String("palette.png")) {
        QImage palette(60, 40, QImage::Format_Indexed8);
        palette.setColorTable({qRgba(0, 0, 0, 0), qRgba(200, 0, 0, 255), qRgba(0, 0, 255, 90)});
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                palette.setPixel(x, y, uint((x / 7 + y / 5) % 3));
        return Encoded(palette, "png");
    }
    QImage line(name == QLatin1String("dot.png") ? QSize(1, 1) : QSize(1, 5000),
                QImage::Format_RGB32);
    line.fill(qRgb(90, 140, 200));
    return Encoded(line, "png");
}

TEST_P(OddPictures, RenderThroughEveryEffect) {
    const QString input = Write(QLatin1String(GetParam()), OddPicture(QLatin1String(GetParam())));
    for (const char* effect : {"pencil1", "pencil2", "penink1", "painting1", "painting2", "pencil3",
                               "oil", "cartoon", "hatching", "stipple", "surface"}) {
        const RunResult run = Run({QStringLiteral("--quiet"), QStringLiteral("--effect"),
                                   QLatin1String(effect), input, dir.filePath("out.png")});
        EXPECT_EQ(run.exitCode, 0)
            << GetParam() << ", " << effect << ": " << run.errors.toStdString();
        EXPECT_FALSE(QImage(dir.filePath("out.png")).isNull()) << GetParam() << ", " << effect;
        QFile::remove(dir.filePath("out.png"));
    }
}

std::string PictureName(const ::testing::TestParamInfo<const char*>& picture) {
    return QString::fromLatin1(picture.param).section(QLatin1Char('.'), 0, 0).toStdString();
}

INSTANTIATE_TEST_SUITE_P(, OddPictures,
                         ::testing::Values("deep.png", "grey.png", "palette.png", "cmyk.jpg",
                                           "multipage.tif", "dot.png", "line.png"),
                         PictureName);

TEST_F(HostileInput, AFileSizeLimitEndsWithAMessageNotASignal) {
    const RunResult run =
        Run({QStringLiteral("--quiet"), QStringLiteral("--sample"), dir.filePath("out.png")},
            QStringLiteral("ulimit -f 64"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(dir.filePath("out.png") + QStringLiteral(": ")))
        << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(QLatin1String("File too large"))) << run.errors.toStdString();
    ExpectOnly({});
}

TEST_F(HostileInput, CtrlCWhileTheOutputIsWrittenWritesNothing) {
    // The interrupt comes the moment a file appears in the output folder: the output is then
    // being written but not yet complete.
    QImage picture(3000, 3000, QImage::Format_RGB32);
    picture.fill(qRgb(120, 140, 160));
    const QString outputs = dir.filePath(QStringLiteral("outputs"));
    ASSERT_TRUE(QDir().mkpath(outputs));
    const QString input = dir.filePath(QStringLiteral("in.png"));
    ASSERT_TRUE(picture.save(input));

    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, outputs.toLocal8Bit(), IN_CREATE), 0);
    QProcess process;
    process.start(QStringLiteral(PICTOMILL_RENDER_PATH),
                  {QStringLiteral("--quiet"), QStringLiteral("--effect"), QStringLiteral("surface"),
                   input, outputs + QStringLiteral("/out.bmp")});
    ASSERT_TRUE(process.waitForStarted());
    pollfd created{watch, POLLIN, 0};
    ASSERT_EQ(::poll(&created, 1, 60000), 1) << "no file was ever created";
    ::kill(pid_t(process.processId()), SIGINT);
    ::close(watch);
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 130) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(
        QDir(outputs).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
        << "neither the output nor its temporary file is left";
}

TEST_F(HostileInput, AnEndlessDeviceAsInputEndsWithAMessage) {
    const RunResult run =
        Run({QStringLiteral("--quiet"), QStringLiteral("/dev/zero"), dir.filePath("out.png")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(
        run.errors.startsWith(QStringLiteral("pictomill-render: /dev/zero: this is not a picture")))
        << run.errors.toStdString();
    EXPECT_EQ(run.errors.count(QLatin1Char('\n')), 1) << run.errors.toStdString();
    ExpectOnly({});
}

TEST_F(HostileInput, ADeviceAsOutputStaysADeviceAndLongNamesAreWritten) {
    const QString link = dir.filePath(QStringLiteral("null.png"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), link));
    RunResult run = Run({QStringLiteral("--quiet"), QStringLiteral("--sample"), link});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    struct stat status {};
    ASSERT_EQ(::stat("/dev/null", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
    EXPECT_TRUE(QFileInfo(link).isSymLink());

    const QString longName = QString(246, QLatin1Char('n')) + QStringLiteral(".png"); // 250 bytes
    run = Run({QStringLiteral("--quiet"), QStringLiteral("--preview"), QStringLiteral("--sample"),
               dir.filePath(longName)});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_FALSE(QImage(dir.filePath(longName)).isNull());
}

// SIGTERM (and SIGHUP) at any moment of a batch: the pictures already written stay, nothing
// half-made or temporary is left, and the exit status says which signal ended it.
TEST_F(HostileInput, SignalsToEndABatchLeaveNoTemporaryFile) {
    QStringList inputs;
    for (int k = 0; k < 4; ++k) {
        QImage picture(900, 700, QImage::Format_RGB32);
        picture.fill(qRgb(40 * k, 120, 200 - 30 * k));
        inputs << dir.filePath(QStringLiteral("in%1.png").arg(k));
        ASSERT_TRUE(picture.save(inputs.last()));
    }
    std::srand(30);
    for (int trial = 0; trial < 10; ++trial) {
        const int signal = trial == 9 ? SIGHUP : SIGTERM;
        const QString outputs = dir.filePath(QStringLiteral("outputs%1").arg(trial));
        ASSERT_TRUE(QDir().mkpath(outputs));
        QProcess process;
        process.start(QStringLiteral(PICTOMILL_RENDER_PATH),
                      QStringList{QStringLiteral("--quiet"), QStringLiteral("--effect"),
                                  QStringLiteral("penink1"), QStringLiteral("--output-dir"),
                                  outputs} +
                          inputs);
        ASSERT_TRUE(process.waitForStarted());
        // From when the renderer has taken the signals over (before, while its libraries load,
        // the signal ends it like any program, with nothing begun) to past its end.
        ASSERT_TRUE(testing::WaitUntilBlocked(pid_t(process.processId()), signal)) << trial;
        ::usleep(useconds_t(std::rand() % 1500) * 1000);
        ::kill(pid_t(process.processId()), signal);
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << trial;
        EXPECT_TRUE(process.exitCode() == 128 + signal || process.exitCode() == 0)
            << trial << ": " << process.exitCode();
        for (const QString& name :
             QDir(outputs).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
            EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << trial << ": " << name.toStdString();
            EXPECT_FALSE(QImage(outputs + QLatin1Char('/') + name).isNull()) << name.toStdString();
        }
    }
}

// A named pipe with nobody at its other end, or a standard input that never ends, would keep
// the renderer waiting for ever: each of the three signals ends the wait with its own status and
// leaves nothing behind. Each role is a row, tried with each signal.
TEST_F(HostileInput, ASignalEndsAWaitOnAPipeWithNobodyAtTheOtherEnd) {
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(qRgb(120, 140, 160));
    const QString input = dir.filePath(QStringLiteral("in.png"));
    ASSERT_TRUE(picture.save(input));
    const QString pipe = dir.filePath(QStringLiteral("pipe.jpg"));
    const QString parameters = dir.filePath(QStringLiteral("pipe.pmx"));
    ASSERT_EQ(mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    ASSERT_EQ(mkfifo(parameters.toLocal8Bit().constData(), 0600), 0);
    const QString output = dir.filePath(QStringLiteral("out.png"));

    const struct {
        const char* role;
        QStringList arguments;
        QString heldOpen; // a pipe the renderer has open once it waits on it, or none
        QString said;     // what the message says was stopped, or nothing to look for
    } roles[] = {
        {"a pipe as OUTPUT, never read",
         {"--quiet", "--preview", input, pipe},
         QString(),
         QString()}, // the signal may come while the preview is drawn
        {"a pipe as INPUT, never written",
         {"--quiet", pipe, output},
         pipe,
         pipe + QStringLiteral(": stopped while waiting for data")},
        {"a pipe as --params, never written",
         {"--quiet", "--params", parameters, input, output},
         parameters,
         QString()},
        {"a standard input that never ends",
         {"--quiet", "-", output},
         QString(),
         QStringLiteral("standard input: stopped while waiting for data")},
    };
    const struct {
        int number;
        int status;
    } endings[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
    for (const auto& role : roles) {
        for (const auto& signal : endings) {
            const std::string trial =
                std::string(role.role) + ", signal " + std::to_string(signal.number);
            QProcess process; // its standard input is a pipe that stays open and empty
            process.start(QStringLiteral(PICTOMILL_RENDER_PATH), role.arguments);
            ASSERT_TRUE(process.waitForStarted()) << trial;
            const pid_t pid = pid_t(process.processId());
            ASSERT_TRUE(testing::WaitUntilBlocked(pid, signal.number)) << trial;
            if (!role.heldOpen.isEmpty()) {
                ASSERT_TRUE(testing::WaitUntilOpen(pid, role.heldOpen)) << trial;
            } else {
                // No file to watch: time to reach the wait (a signal before it gives the same
                // status, so this only decides which path is tried).
                QThread::msleep(300);
            }
            ::kill(pid, signal.number);
            ASSERT_TRUE(process.waitForFinished(10000)) << trial << ": still waiting";
            EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << trial;
            const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
            EXPECT_EQ(process.exitCode(), signal.status) << trial << ": " << errors.toStdString();
            EXPECT_TRUE(errors.contains(role.said)) << trial << ": " << errors.toStdString();
            ExpectOnly({QStringLiteral("in.png")});
        }
    }
}

} // namespace
} // namespace pictomill
