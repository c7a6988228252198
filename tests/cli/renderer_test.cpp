// SPDX-License-Identifier: Apache-2.0
// pictomill-render as a user runs it: arguments in, a file and an exit code out.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

#include "support/exif_fixtures.h"
#include "support/gui_app.h"
#include "support/heif_fixtures.h"
#include "support/signal_wait.h"

namespace pictomill {
namespace {

// Starts the renderer program as a separate process and judges it by what a caller can see: the
// exit code, the text on standard error and the files left behind. Most tests go through Run,
// which waits for the program to end and hands back a RunResult. The two interrupt tests drive
// QProcess themselves, because they must send a signal while the program is still working. The
// exit codes expected are 0 for success, 1 for a file that failed, 2 for a mistaken command and
// 130 for an interrupt. Pictures are named through Path, inside a temporary folder that belongs to
// one test.
struct RunResult {
    // Matches none of the codes the tests expect, so a result that was never filled in cannot pass
    // for a finished run.
    int exitCode = -1;
    QString errors;
};

class Renderer : public ::testing::Test {
protected:
    // Called once, before the first test of the suite: the tests load and save images in this
    // process too, not just in the renderer's.
    static void SetUpTestSuite() { testing::EnsureGuiApplication(); }

    // Builds a name inside the temporary folder and creates nothing. A nested name such as
    // photos/phone.heic needs its folder made first.
    QString Path(const QString& name) const { return dir.filePath(name); }

    // Blocks until the program ends, for at most 120000 ms. The check is an EXPECT because an
    // ASSERT can return only from a void function; after a timeout the failure is recorded and the
    // lines below still run.
    static RunResult Run(const QStringList& arguments) {
        QProcess process;
        process.start(QStringLiteral(PICTOMILL_RENDER_PATH), arguments);
        EXPECT_TRUE(process.waitForFinished(120000));
        return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError())};
    }

    // A file that cannot be opened reads as empty, so two missing files would compare equal.
    // Comparisons of output therefore come after a check that the run ended with 0.
    static QByteArray ReadAll(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // googletest builds a new fixture object for each test, so tests can reuse names like out.jpg.
    // The folder and its contents are removed with the object.
    QTemporaryDir dir;
};

TEST_F(Renderer, RendersTheSampleTheSameWayEveryTime) {
    // Names no effect, while the second run asks for Pencil Sketch 1 by its full title. Equal
    // bytes show that this effect is the default and that --quiet changes the messages but not the
    // picture.
    const RunResult first =
        Run({QStringLiteral("--quiet"), QStringLiteral("--sample"), Path("a.jpg")});
    ASSERT_EQ(first.exitCode, 0) << first.errors.toStdString();
    // With --quiet a successful run must leave standard error completely empty.
    EXPECT_TRUE(first.errors.isEmpty()) << first.errors.toStdString();
    const RunResult second = Run({QStringLiteral("--effect"), QStringLiteral("Pencil Sketch 1"),
                                  QStringLiteral("--sample"), Path("b.jpg")});
    ASSERT_EQ(second.exitCode, 0) << second.errors.toStdString();

    EXPECT_EQ(ReadAll(Path("a.jpg")), ReadAll(Path("b.jpg")));
    QImageReader reader(Path("a.jpg"));
    const QImage image = reader.read();
    EXPECT_EQ(image.size(), QSize(936, 811));
    // 11811 dots per metre times 0.0254 metres per inch comes to 300 dots per inch, so the
    // resolution has to survive into the JPEG file.
    EXPECT_EQ(image.dotsPerMeterX(), 11811);
}

TEST_F(Renderer, EveryEffectIsReproducibleFromTheRenderer) {
    // Pencil Sketch 2 does not reseed, but the renderer's generator starts at 0 every time.
    for (const char* effect : {"pencil1", "pencil2", "penink1", "painting1", "painting2", "pencil3",
                               "oil", "cartoon", "hatching", "stipple", "surface"}) {
        // Declared inside the effect loop so that each effect starts with nothing to compare: the
        // pass for first.png fills it, and the pass for second.png is checked against it.
        QByteArray previous;
        for (const char* name : {"first.png", "second.png"}) {
            const RunResult run =
                Run({QStringLiteral("--quiet"), QStringLiteral("--effect"), QLatin1String(effect),
                     QStringLiteral("--sample"), Path(name)});
            ASSERT_EQ(run.exitCode, 0) << effect << ": " << run.errors.toStdString();
            const QByteArray bytes = ReadAll(Path(name));
            EXPECT_FALSE(bytes.isEmpty());
            if (!previous.isEmpty()) {
                EXPECT_EQ(bytes, previous) << effect;
            }
            previous = bytes;
        }
    }
}

TEST_F(Renderer, PreviewWritesThePreviewSquare) {
    // Written as PNG because the checks below read alpha, which a JPEG file cannot hold.
    const RunResult run =
        Run({QStringLiteral("--preview"), QStringLiteral("--anchor"), QStringLiteral("700,600"),
             QStringLiteral("--sample"), Path("p.png")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QImage preview(Path("p.png"));
    ASSERT_EQ(preview.size(), QSize(280, 280));
    // The anchor is the square's top left corner in the picture. Pixel (100, 100) is therefore
    // picture point (800, 700), inside 936 x 811, while (270, 270) is (970, 870), beyond both
    // edges, and stays transparent.
    EXPECT_EQ(qAlpha(preview.pixel(100, 100)), 255);
    EXPECT_EQ(qAlpha(preview.pixel(270, 270)), 0) << "past the picture's corner (936, 811)";
}

TEST_F(Renderer, BadArgumentsExitTwoPointingAtTheHelp) {
    // The input in.jpg does not exist either, yet the answer is 2 and not 1: the unknown effect is
    // reported ahead of any trouble with files.
    const RunResult run = Run({QStringLiteral("--effect"), QStringLiteral("charcoal"),
                               QStringLiteral("in.jpg"), Path("out.jpg")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.errors.contains(QLatin1String("unknown effect 'charcoal'")));
    EXPECT_TRUE(run.errors.contains(QLatin1String("Try 'pictomill-render --help'.")));
    // The full usage text would bury the message, so a mistake gets just the pointer to --help.
    EXPECT_FALSE(run.errors.contains(QLatin1String("usage: pictomill-render")));
    EXPECT_FALSE(QFile::exists(Path("out.jpg")));
}

TEST_F(Renderer, FileProblemsExitOneNamingTheFile) {
    const QString missing = Path("missing.jpg");
    RunResult run = Run({missing, Path("out.jpg")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(missing)) << run.errors.toStdString();
    EXPECT_FALSE(QFile::exists(Path("out.jpg")));

    const QString unwritable = Path("no-such-folder/out.jpg");
    // With --sample there is no input name, so the single name given is the output. Its folder is
    // missing, and a single run fails rather than creating it.
    run = Run({QStringLiteral("--sample"), unwritable});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(unwritable)) << run.errors.toStdString();

    // A name no format is written by names every format that is; a mistake in the command.
    const QString gif = Path("out.gif");
    run = Run({QStringLiteral("--sample"), gif});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.errors.contains(gif + QStringLiteral(": no picture format is known for this "
                                                         "name; use .jpg, .png, .webp or .tif")))
        << run.errors.toStdString();
    EXPECT_FALSE(QFile::exists(gif));
}

TEST_F(Renderer, CtrlCStopsTheRunAndWritesNothing) {
    // Big enough that the run is still going when the interrupt arrives.
    const QString input = Path("big.jpg");
    // 64 million pixels at 4 bytes each, about 256 MB in memory, though the flat colour keeps the
    // JPEG file small.
    QImage big(8000, 8000, QImage::Format_RGB32);
    big.fill(qRgb(120, 140, 160));
    ASSERT_TRUE(big.save(input, "jpeg", 70));

    // Run would return only after the program had ended, too late to interrupt it, so the process
    // is handled here.
    QProcess process;
    process.start(QStringLiteral(PICTOMILL_RENDER_PATH), {input, Path("out.png")});
    ASSERT_TRUE(process.waitForStarted());
    // Once the renderer has taken Ctrl-C over (on a busy machine, loading its libraries can
    // take longer than the pause), and into its run.
    ASSERT_TRUE(testing::WaitUntilBlocked(pid_t(process.processId()), SIGINT));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    ::kill(pid_t(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(120000));
    // A process killed by the signal would count as CrashExit. NormalExit shows that the renderer
    // caught the interrupt and ended by itself.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    // By shell convention an interrupted program returns 128 plus the signal number, and SIGINT is
    // 2.
    EXPECT_EQ(process.exitCode(), 130);
    EXPECT_TRUE(process.readAllStandardError().contains("stopped"));
    EXPECT_FALSE(QFile::exists(Path("out.png")));
}

// As in the window's save dialog, a name without an extension becomes a JPEG file.
TEST_F(Renderer, AnOutputWithoutExtensionIsWrittenAsJpeg) {
    const RunResult run =
        Run({QStringLiteral("--quiet"), QStringLiteral("--effect"), QStringLiteral("penink1"),
             QStringLiteral("--sample"), Path("drawing")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_FALSE(QFile::exists(Path("drawing")));
    // A missing or unreadable file gives an empty format name, so this checks both that
    // drawing.jpg exists and that it holds JPEG data.
    EXPECT_EQ(QImageReader::imageFormat(Path("drawing.jpg")), QByteArray("jpeg"));
}

TEST_F(Renderer, ABatchWritesEveryPictureAsASingleRunAndNamesTheBrokenOne) {
    ASSERT_TRUE(QImage(QStringLiteral(":/pictomill/sample.jpg"))
                    .scaled(300, 260)
                    .save(Path("a.jpg"), "jpeg", 92));
    ASSERT_TRUE(
        QImage(QStringLiteral(":/pictomill/sample.jpg")).scaled(200, 240).save(Path("b.png")));
    QFile broken(Path("broken.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();

    // The folder out does not exist yet, so the batch has to create it. No output format is given,
    // and b.png is expected as b.jpg.
    const RunResult batch =
        Run({QStringLiteral("--effect"), QStringLiteral("pencil1"), QStringLiteral("--output-dir"),
             Path("out"), Path("a.jpg"), Path("b.png"), Path("broken.jpg")});
    // One broken picture among three is enough for exit code 1, but it must not stop the other two
    // from being written.
    EXPECT_EQ(batch.exitCode, 1);
    EXPECT_TRUE(batch.errors.contains(Path("broken.jpg"))) << batch.errors.toStdString();
    EXPECT_FALSE(batch.errors.contains(Path("a.jpg"))) << batch.errors.toStdString();
    EXPECT_FALSE(QFile::exists(Path("out/broken.jpg")));
    // Both passes write single.jpg, so the second replaces the first: a single run overwrites its
    // output, whereas a batch leaves an existing file alone.
    for (const char* name : {"a.jpg", "b.png"}) {
        const RunResult single = Run({QStringLiteral("--effect"), QStringLiteral("pencil1"),
                                      Path(QLatin1String(name)), Path("single.jpg")});
        ASSERT_EQ(single.exitCode, 0) << single.errors.toStdString();
        EXPECT_EQ(ReadAll(Path("out/") + QFileInfo(QLatin1String(name)).completeBaseName() +
                          QStringLiteral(".jpg")),
                  ReadAll(Path("single.jpg")))
            << name;
    }

    // Everything there already: skipped, reported, and not a failure.
    const RunResult again = Run({QStringLiteral("--output-dir"), Path("out"), Path("a.jpg")});
    EXPECT_EQ(again.exitCode, 0) << again.errors.toStdString();
    EXPECT_TRUE(again.errors.contains(Path("out/a.jpg"))) << again.errors.toStdString();
}

// A phone's HEIC (and an AVIF, where libheif encodes AV1) stored as taken and turned right by
// its boxes and its EXIF tag alike: drawn upright, turned once, with the camera kept; alone and
// in a batch of a folder, which finds them by their content. A damaged one is named.
TEST_F(Renderer, HeifPhotographsAreDrawnUprightWithTheirCamera) {
    using testing::THeifCodec;
    const QImage stored = testing::QuadrantPicture(96, 48);
    const testing::MetadataFields camera = {{"Exif.Image.Make", "Pictomill"},
                                            {"Exif.Image.Model", "Pictophone 9"}};
    // Holds just the files that could be encoded here, so the loops below skip a format libheif
    // cannot write.
    QStringList names;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("photos")));
    for (const THeifCodec codec : {THeifCodec::Hevc, THeifCodec::Av1}) {
        if (!testing::CanEncodeHeif(codec)) {
            std::printf("no AV1 encoder in libheif here: AVIF is not tried\n");
            continue;
        }
        const QString name = codec == THeifCodec::Av1 ? QStringLiteral("photos/camera.avif")
                                                      : QStringLiteral("photos/phone.heic");
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(testing::EncodeHeif(stored, {codec, 6, camera, {}, {}}));
        file.close();
        names << name;
    }
    for (const QString& name : names) {
        const RunResult run = Run({QStringLiteral("--quiet"), QStringLiteral("--effect"),
                                   QStringLiteral("pencil1"), Path(name), Path("drawing.jpg")});
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        // Stored as 96 x 48, the picture comes out 48 x 96 after one quarter turn. Obeying both
        // the box and the tag would make a half turn and give 96 x 48 again.
        EXPECT_EQ(QImage(Path("drawing.jpg")).size(), QSize(48, 96)) << name.toStdString();
        testing::MetadataFields fields = testing::FieldsOf(ReadAll(Path("drawing.jpg")));
        EXPECT_EQ(fields["Exif.Image.Model"], "Pictophone 9") << name.toStdString();
        // The pixels are already upright, so an orientation tag left in the drawing would make
        // viewers turn it a second time.
        EXPECT_EQ(fields.count("Exif.Image.Orientation"), 0u) << name.toStdString();
    }
    const RunResult batch = Run({QStringLiteral("--quiet"), QStringLiteral("--effect"),
                                 QStringLiteral("pencil1"), QStringLiteral("--recursive"),
                                 QStringLiteral("--output-dir"), Path("out"), Path("photos")});
    ASSERT_EQ(batch.exitCode, 0) << batch.errors.toStdString();
    // The given folder's own name is not repeated in the output: photos/phone.heic becomes
    // out/phone.jpg.
    for (const QString& name : names)
        EXPECT_EQ(QImage(Path("out/") + QFileInfo(name).completeBaseName() + QStringLiteral(".jpg"))
                      .size(),
                  QSize(48, 96))
            << name.toStdString();

    const QByteArray heic = ReadAll(Path("photos/phone.heic"));
    QFile cut(Path("cut.heic"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // Keeps the first two thirds. The beginning, which identifies the format, is intact, so the
    // file is reported as damaged and not as an unknown kind.
    cut.write(heic.left(heic.size() * 2 / 3));
    cut.close();
    const RunResult damaged = Run({Path("cut.heic"), Path("cut.jpg")});
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_TRUE(damaged.errors.contains(Path("cut.heic") + QStringLiteral(": the file is damaged")))
        << damaged.errors.toStdString();
    EXPECT_FALSE(QFile::exists(Path("cut.jpg")));
}

// Reads the inotify events of `watch` until one names a file that is not a temporary one
// (those begin with a dot), for up to a minute.
bool WaitForAFinishedName(int watch) {
    // Aligned because the bytes are read in place as inotify_event structures.
    alignas(inotify_event) char events[4096];
    for (;;) {
        pollfd ready{watch, POLLIN, 0};
        // The 60000 ms apply to one wait and start afresh after events that named temporary files
        // only. A timeout gives 0 and an error -1, and both end the search.
        if (::poll(&ready, 1, 60000) != 1)
            return false;
        const ssize_t size = ::read(watch, events, sizeof events);
        // A failed read gives -1, which skips this loop and goes back to polling.
        for (ssize_t at = 0; at < size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            // The length is 0 when an event carries no name, and then there is no name to look at.
            if (event->len > 0 && event->name[0] != '.')
                return true;
            // Events vary in size: a fixed header, then len bytes of padded name. For p0.jpg the
            // name takes 16 bytes after a 16-byte header, so the next event starts 32 bytes on.
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
}

TEST_F(Renderer, CtrlCStopsABatchKeepingOnlyWholePictures) {
    QStringList arguments{QStringLiteral("--quiet"), QStringLiteral("--jobs"), QStringLiteral("2"),
                          QStringLiteral("--output-dir"), Path("out")};
    QImage photo(3000, 2400, QImage::Format_RGB32);
    photo.fill(qRgb(120, 140, 160));
    for (int k = 0; k < 8; ++k) {
        arguments << Path(QStringLiteral("p%1.jpg").arg(k));
        ASSERT_TRUE(photo.save(arguments.last(), "jpeg", 70));
    }
    // The interrupt comes as the first picture is finished (its name appears, renamed or linked
    // into place): the batch is then under way with most of its pictures still to come,
    // however fast the machine.
    ASSERT_TRUE(QDir().mkpath(Path("out")));
    // The watch is set before the program starts, so the first finished picture cannot slip by
    // unseen. The folder has to exist by then, as inotify cannot watch a missing one.
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // A rename into the folder is reported as IN_MOVED_TO and a link as IN_CREATE. Creating a
    // temporary file also raises IN_CREATE, hence the test for a leading dot.
    ASSERT_GE(inotify_add_watch(watch, Path("out").toLocal8Bit(), IN_MOVED_TO | IN_CREATE), 0);
    QProcess process;
    process.start(QStringLiteral(PICTOMILL_RENDER_PATH), arguments);
    ASSERT_TRUE(process.waitForStarted());
    ASSERT_TRUE(WaitForAFinishedName(watch)) << "no picture was ever finished";
    ::close(watch);
    ::kill(pid_t(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 130);
    // Hidden files are listed too, so a temporary file left behind shows up here and fails the
    // name pattern below.
    const QStringList left = QDir(Path("out")).entryList(QDir::Files | QDir::Hidden | QDir::System);
    // Eight files would mean that the batch ran to its end despite the interrupt.
    EXPECT_LT(left.size(), 8);
    for (const QString& name : left) {
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^p[0-7]\\.jpg$")).match(name).hasMatch())
            << name.toStdString();
        QImageReader reader(Path("out/") + name);
        EXPECT_EQ(reader.read().size(), QSize(3000, 2400)) << name.toStdString() << " is whole";
    }
}

} // namespace
} // namespace pictomill
