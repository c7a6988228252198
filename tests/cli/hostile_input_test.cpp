// SPDX-License-Identifier: Apache-2.0
// pictomill-render against what a hostile user gives it: broken files, odd pictures, a file-size
// limit and Ctrl-C while the output is being written.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/broken_pictures.h"
#include "support/gui_app.h"
#include "support/signal_wait.h"

namespace pictomill {
namespace {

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

TEST_F(HostileInput, StrayBytesInAJpegRenderWithoutAWord) {
    QByteArray jpeg = testing::IntactPicture("jpeg", 120, 90);
    jpeg.insert(jpeg.size() - 2, "\x12\x34", 2);
    const RunResult run = Run({QStringLiteral("--quiet"), Write(QStringLiteral("stray.jpg"), jpeg),
                               dir.filePath("out.png")});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.isEmpty()) << run.errors.toStdString();
}

class OddPictures : public HostileInput, public ::testing::WithParamInterface<const char*> {};

QByteArray Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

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
    } roles[] = {
        {"a pipe as OUTPUT, never read", {"--quiet", "--preview", input, pipe}, QString()},
        {"a pipe as INPUT, never written", {"--quiet", pipe, output}, pipe},
        {"a pipe as --params, never written",
         {"--quiet", "--params", parameters, input, output},
         parameters},
        {"a standard input that never ends", {"--quiet", "-", output}, QString()},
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
            EXPECT_EQ(process.exitCode(), signal.status)
                << trial << ": " << process.readAllStandardError().toStdString();
            ExpectOnly({QStringLiteral("in.png")});
        }
    }
}

} // namespace
} // namespace pictomill
