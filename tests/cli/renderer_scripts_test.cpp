// SPDX-License-Identifier: Apache-2.0
// pictomill-render inside scripts and pipelines: standard input and output, devices, the
// photograph never replaced, parameter files, folder trees, JSON reports, photographs from
// phones.

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "effects/pen_and_ink1.h"
#include "raster/version.h"
#include "session/parameter_file.h"
#include "support/exif_fixtures.h"
#include "support/gui_app.h"

namespace pictomill {
namespace {

using testing::FieldsOf;
using testing::MetadataFields;
using testing::WithFields;

struct RunResult {
    int exitCode = -1;
    // Kept as raw bytes because it may be a whole picture; the errors are decoded to text since
    // they are searched for messages.
    QByteArray output;
    QString errors;
};

class RendererInScripts : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, so the Qt application is there by the time
    // SetUp loads and scales an image.
    static void SetUpTestSuite() { testing::EnsureGuiApplication(); }

    void SetUp() override {
        // A small photograph: quick to draw, with detail for the pen.
        const QImage sample(QStringLiteral(":/pictomill/sample.jpg"));
        // scaled() ignores the aspect ratio unless told otherwise, so the photograph is exactly
        // 240 by 200. A failed assertion in SetUp keeps the test body from running without its
        // input.
        ASSERT_TRUE(sample.scaled(240, 200).save(Path("a.jpg"), "jpeg", 92));
    }

    // Gives a path inside the test's folder, subfolders included, without creating anything.
    QString Path(const QString& name) const { return dir.filePath(name); }
    // Lets string literals and loops over const char* names be passed as they are.
    QString Path(const char* name) const { return Path(QLatin1String(name)); }

    // Runs the renderer in the test's folder; stdinFile, when given, is its standard input.
    RunResult Run(const QStringList& arguments, const QString& stdinFile = QString()) const {
        QProcess process;
        // A relative argument such as "a.jpg" then names the same file as Path("a.jpg") does in
        // the test.
        process.setWorkingDirectory(dir.path());
        if (!stdinFile.isEmpty())
            process.setStandardInputFile(stdinFile);
        process.start(QStringLiteral(PICTOMILL_RENDER_PATH), arguments);
        // EXPECT and not ASSERT, because gtest's ASSERT can only be used in functions that return
        // void. The limit is two minutes; a program that cannot be started fails here as well.
        // While waiting, QProcess goes on collecting the output, so a large picture on standard
        // output does not block the renderer.
        EXPECT_TRUE(process.waitForFinished(120000));
        return {process.exitCode(), process.readAllStandardOutput(),
                QString::fromLocal8Bit(process.readAllStandardError())};
    }

    // A file that cannot be opened reads as empty, so two missing files would compare equal: check
    // the exit codes of the runs before comparing their results.
    static QByteArray ReadAll(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Replaces what the file held; the folder must exist already. A failed assertion leaves only
    // this helper, and the test that called it goes on.
    static void WriteAll(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // gtest builds a new fixture object for each test, so each has a new folder, removed with
    // everything in it when the test ends.
    QTemporaryDir dir;
};

// The leading arguments most tests share; each test adds its own options and its file names after
// them.
const QStringList PenAndInk = {QStringLiteral("--quiet"), QStringLiteral("--effect"),
                               QStringLiteral("penink1")};

TEST_F(RendererInScripts, APipeGivesTheBytesOfTheFileForm) {
    const RunResult file = Run(PenAndInk + QStringList{"a.jpg", "file.jpg"});
    ASSERT_EQ(file.exitCode, 0) << file.errors.toStdString();
    const RunResult pipe = Run(PenAndInk + QStringList{"-", "-"}, Path("a.jpg"));
    ASSERT_EQ(pipe.exitCode, 0) << pipe.errors.toStdString();
    EXPECT_TRUE(pipe.errors.isEmpty()) << pipe.errors.toStdString();
    // Equal bytes show that reading from a stream changes nothing in the drawing and that, with no
    // --format, this photograph goes to standard output as the same JPEG.
    EXPECT_EQ(pipe.output, ReadAll(Path("file.jpg")));

    // Standard output takes --format's format.
    const RunResult png = Run(PenAndInk + QStringList{"--format", "png", "a.jpg", "-"});
    ASSERT_EQ(png.exitCode, 0) << png.errors.toStdString();
    // The hexadecimal escape ends at P, which is no hexadecimal digit, so this is byte 0x89
    // followed by the letters PNG, the start of a PNG file.
    EXPECT_TRUE(png.output.startsWith("\x89PNG"));
}

TEST_F(RendererInScripts, AnOutputThatIsTheInputIsRefusedAndLeftAlone) {
    // Read before any run, so that every later comparison is with the untouched photograph.
    const QByteArray photo = ReadAll(Path("a.jpg"));
    // The target is relative to the link's own folder, so link.jpg leads to the a.jpg beside it.
    ASSERT_EQ(symlink("a.jpg", QFile::encodeName(Path("link.jpg")).constData()), 0);
    // A hard link is a second name for the same file, with no path that leads from one to the
    // other; comparing resolved paths would not find it, only comparing the identity of the files.
    ASSERT_EQ(link(QFile::encodeName(Path("a.jpg")).constData(),
                   QFile::encodeName(Path("hard.jpg")).constData()),
              0);
    // The same file spelled plainly, with a folder part, through either link, and without its
    // extension. The last is refused as the input only if the check looks at the name after .jpg
    // has been added to "a".
    for (const char* output : {"a.jpg", "./a.jpg", "link.jpg", "hard.jpg", "a"}) {
        const RunResult run = Run(PenAndInk + QStringList{"a.jpg", QLatin1String(output)});
        EXPECT_EQ(run.exitCode, 2) << output;
        EXPECT_TRUE(run.errors.contains(QLatin1String("the INPUT picture itself")))
            << output << ": " << run.errors.toStdString();
        EXPECT_EQ(ReadAll(Path("a.jpg")), photo) << output;
    }
    // The three are a.jpg, link.jpg and hard.jpg. Hidden and system entries are counted too, so a
    // leftover temporary file with a dot in front would show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 3)
        << "nothing written beside them";
}

TEST_F(RendererInScripts, DevicesAreWrittenIntoNeverReplacedNorGivenAnExtension) {
    const RunResult run = Run(PenAndInk + QStringList{"a.jpg", "/dev/null"});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // The word struct is needed because stat is also the name of the function called next.
    struct stat null {};
    ASSERT_EQ(stat("/dev/null", &null), 0);
    // Had the result been written to a temporary file and renamed over the name, this would be a
    // regular file now.
    EXPECT_TRUE(S_ISCHR(null.st_mode));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/dev/null.jpg")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // A named pipe is a stream too: its reader gets the picture.
    ASSERT_EQ(mkfifo(QFile::encodeName(Path("pipe")).constData(), 0600), 0);
    QProcess reader;
    // The reader has to be started first: opening a named pipe for writing normally waits until
    // somebody opens it for reading, and Run does not return before the renderer ends.
    reader.start(QStringLiteral("cat"), {Path("pipe")});
    ASSERT_TRUE(reader.waitForStarted());
    const RunResult fifo = Run(PenAndInk + QStringList{"a.jpg", "pipe"});
    // cat ends when the writer closes the pipe. If the renderer put a file in the pipe's place,
    // cat would never get a writer and this would run out after a minute.
    ASSERT_TRUE(reader.waitForFinished(60000));
    EXPECT_EQ(fifo.exitCode, 0) << fifo.errors.toStdString();
    // FF D8 are the first two bytes of a JPEG.
    EXPECT_TRUE(reader.readAllStandardOutput().startsWith("\xFF\xD8"));
    EXPECT_FALSE(QFile::exists(Path("pipe.jpg")));
}

TEST_F(RendererInScripts, ParameterFilesGiveWhatTheSlidersWouldAndLaterOptionsOverride) {
    TParameterSet set;
    set.Effect = PenAndInk1Effect.Id;
    // The first two values are the ones --p1 and --p2 set, as the comparison with the run below
    // shows.
    set.Sliders = {100, 140, 0, 0, 0};
    SaveParameterFile(set, Path("ink.pmx"));
    const QStringList quiet = {QStringLiteral("--quiet")};
    // No --effect is given here: the effect has to come from the parameter file.
    ASSERT_EQ(Run(quiet + QStringList{"--params", "ink.pmx", "a.jpg", "p.png"}).exitCode, 0);
    ASSERT_EQ(Run(PenAndInk + QStringList{"--p1", "100", "--p2", "140", "a.jpg", "e.png"}).exitCode,
              0);
    EXPECT_EQ(ReadAll(Path("p.png")), ReadAll(Path("e.png")));

    // 200 is 78.4% of 255, the window's label for it; percentages mean the same sliders.
    ASSERT_EQ(
        Run(quiet + QStringList{"--params", "ink.pmx", "--p2", "200", "a.jpg", "o.png"}).exitCode,
        0);
    // 0.78431372549 times 255 is 200 to within a billionth, while the rounded label 78.4% would be
    // 199.92. This run uses no parameter file, so it shows what the overridden one should equal.
    ASSERT_EQ(Run(PenAndInk + QStringList{"--p1", "100", "--p2", "78.431372549%", "a.jpg", "q.png"})
                  .exitCode,
              0);
    EXPECT_EQ(ReadAll(Path("o.png")), ReadAll(Path("q.png")));
    // Without this, the override could be checked against a slider that makes no difference to the
    // drawing.
    EXPECT_NE(ReadAll(Path("o.png")), ReadAll(Path("p.png")));
}

TEST_F(RendererInScripts, RecursiveMirrorsTheTreeAndReportsEachPictureInJson) {
    QDir(dir.path()).mkpath(QStringLiteral("tree/a/b"));
    QDir(dir.path()).mkpath(QStringLiteral("tree/c"));
    QFile::copy(Path("a.jpg"), Path("tree/x.jpg"));
    QFile::copy(Path("a.jpg"), Path("tree/a/y.jpg"));
    QImage(QStringLiteral(":/pictomill/sample.jpg")).scaled(120, 100).save(Path("tree/a/b/z.png"));
    // A file that is no picture, alone in its folder: the walk has to pass it over without failing
    // the batch.
    WriteAll(Path("tree/c/notes.txt"), "not a picture");

    const RunResult run = Run(PenAndInk + QStringList{"--recursive", "--report", "json", "--format",
                                                      "tif", "--output-dir", "out", "tree/"});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // imageFormat looks at the contents and not at the extension, so a JPEG merely named .tif
    // would not pass. The folders a and a/b have to reappear under out.
    for (const char* made : {"out/x.tif", "out/a/y.tif", "out/a/b/z.tif"})
        EXPECT_EQ(QImageReader::imageFormat(Path(made)), QByteArray("tiff")) << made;
    EXPECT_FALSE(QDir(Path("out/c")).exists()) << "a folder without pictures";

    // The report is one JSON object to a line, on standard output. Trimming takes off the last
    // line end, which would otherwise give an empty fourth piece.
    const QList<QByteArray> lines = run.output.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 3) << run.output.toStdString();
    for (const QByteArray& line : lines) {
        // A line that is not valid JSON gives an empty object, and the checks below then fail on
        // it.
        const QJsonObject report = QJsonDocument::fromJson(line).object();
        EXPECT_EQ(report.value(QLatin1String("result")).toString(), QLatin1String("written"));
        EXPECT_EQ(report.value(QLatin1String("effect")).toString(), QLatin1String("penink1"));
        // No slider was set on the command line, so the report has to hold the value the effect
        // used by default.
        EXPECT_EQ(report.value(QLatin1String("parameters")).toObject().value("p1").toDouble(), 128);
        // The path is reported relative, as --output-dir was given, and not made absolute.
        EXPECT_TRUE(report.value(QLatin1String("output")).toString().startsWith("out/"));
        EXPECT_GE(report.value(QLatin1String("seconds")).toDouble(), 0);
    }

    // A failure is reported too, with its reason.
    WriteAll(Path("broken.jpg"), "not a picture");
    const RunResult failed =
        Run(PenAndInk + QStringList{"--report", "json", "broken.jpg", "b.jpg"});
    // A picture that cannot be read is a failure of the work, 1, and not a mistake in the command,
    // 2.
    EXPECT_EQ(failed.exitCode, 1);
    // With a single picture the whole output is one object, so it is parsed without splitting.
    const QJsonObject report = QJsonDocument::fromJson(failed.output).object();
    EXPECT_EQ(report.value(QLatin1String("result")).toString(), QLatin1String("failed"));
    EXPECT_TRUE(report.value(QLatin1String("error")).toString().contains("broken.jpg"));
}

// An output folder that is the tree being walked, or inside it, would mix the drawings into
// the photographs (and feed them to the walk): refused before anything is made.
TEST_F(RendererInScripts, RecursiveRefusesAnOutputFolderInsideTheTree) {
    QDir(dir.path()).mkpath(QStringLiteral("tree/a"));
    QFile::copy(Path("a.jpg"), Path("tree/a/y.jpg"));
    // Another way into tree/a, so that the cases can reach one folder by two names.
    ASSERT_EQ(symlink("tree/a", Path("link").toLocal8Bit().constData()), 0);
    // The pairs cover the same folder, a folder inside it, and spellings that hide this. In
    // "tree/a/b/c" neither b nor c exists yet, so the answer must come from the part of the path
    // that does. "link/new" with "tree/a", and "tree/a/new" with "link", agree only once the link
    // is followed.
    const struct {
        const char* outputDir;
        const char* input;
    } cases[] = {
        {"tree", "tree"},           {"tree/", "./tree"},    {"tree/out", "tree"},
        {"tree/a/b/c", "tree/"},    {"link/new", "tree/a"}, {"tree/a/new", "link"},
        {"tree/../tree/x", "tree"},
    };
    for (const auto& c : cases) {
        const RunResult run =
            Run(PenAndInk + QStringList{"--recursive", "--output-dir", c.outputDir, c.input});
        EXPECT_EQ(run.exitCode, 2) << c.outputDir << " " << c.input;
        EXPECT_TRUE(run.errors.contains(QLatin1String("inside the folder")))
            << c.outputDir << ": " << run.errors.toStdString();
    }
    // Looked at after all the cases, so a folder made by any one of them before its refusal would
    // show up here.
    EXPECT_EQ(QDir(Path("tree")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"a"})
        << "nothing made in the tree";
    EXPECT_EQ(QDir(Path("tree/a")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"y.jpg"});

    // Beside the tree, or a tree beside the one the output is in, is no trouble.
    EXPECT_EQ(
        Run(PenAndInk + QStringList{"--recursive", "--output-dir", "tree-out", "tree"}).exitCode,
        0);
    // tree/out does lie inside tree, but the input is a single file. The run before shows the
    // other limit: tree-out begins with the same letters as tree and is still a folder beside it.
    EXPECT_EQ(Run(PenAndInk + QStringList{"--output-dir", "tree/out", "a.jpg"}).exitCode, 0)
        << "without --recursive nothing is walked";
}

// A folder of the tree that cannot be read is named and fails the batch; the pictures that can
// be read are still drawn. Root reads every folder, so it runs the renderer without the two
// capabilities that let it (staying root, it can still run a renderer in a folder only root may
// enter, as a checkout under /root is).
TEST_F(RendererInScripts, RecursiveNamesAnUnreadableFolderAndWritesTheRest) {
    QDir(dir.path()).mkpath(QStringLiteral("tree/open"));
    QDir(dir.path()).mkpath(QStringLiteral("tree/locked"));
    QFile::copy(Path("a.jpg"), Path("tree/x.jpg"));
    QFile::copy(Path("a.jpg"), Path("tree/open/y.jpg"));
    QFile::copy(Path("a.jpg"), Path("tree/locked/z.jpg"));
    // Taken away only now, since z.jpg had to be copied in first.
    ASSERT_EQ(chmod(Path("tree/locked").toLocal8Bit().constData(), 0), 0);

    QStringList command = QStringList{QStringLiteral(PICTOMILL_RENDER_PATH)} + PenAndInk +
                          QStringList{"--recursive", "--output-dir", "out", "tree"};
    if (geteuid() == 0) {
        // The "--" ends setpriv's own options, so that --quiet and the rest reach the renderer.
        // Taking the capabilities out of the bounding set keeps root from getting them back when
        // the renderer is started.
        command = QStringList{"--bounding-set=-dac_override,-dac_read_search", "--"} + command;
        command.prepend(QStringLiteral("setpriv"));
    }
    // Run cannot be used here, as it starts the renderer directly and the program may now be
    // setpriv.
    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.start(command.first(), command.mid(1));
    ASSERT_TRUE(process.waitForFinished(120000));
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
    chmod(Path("tree/locked").toLocal8Bit().constData(), 0700); // so that it can be removed

    // The batch counts as failed although both readable pictures were drawn.
    EXPECT_EQ(process.exitCode(), 1) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QLatin1String("tree/locked: the folder cannot be read")))
        << errors.toStdString();
    EXPECT_TRUE(QFile::exists(Path("out/x.jpg")));
    EXPECT_TRUE(QFile::exists(Path("out/open/y.jpg")));
    EXPECT_FALSE(QFile::exists(Path("out/locked")));
}

TEST_F(RendererInScripts, APhonePhotographIsDrawnUprightKeepingItsCameraAndDate) {
    // The pixels are stored lying down, 400 wide and 300 high; only the orientation added below
    // says that they should be turned.
    QImage landscape(400, 300, QImage::Format_RGB32);
    landscape.fill(qRgb(90, 120, 150));
    ASSERT_TRUE(landscape.save(Path("phone.jpg"), "jpeg", 90));
    WriteAll(Path("phone.jpg"),
             WithFields(ReadAll(Path("phone.jpg")),
                        {{"Exif.Image.Orientation", "6"},
                         {"Exif.Image.Model", "Pictophone 9"},
                         {"Exif.Photo.DateTimeOriginal", "2026:12:01 10:00:00"}}));
    const RunResult run = Run(PenAndInk + QStringList{"phone.jpg", "drawing.jpg"});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // Orientation 6 asks for a quarter turn, so 400 by 300 becomes 300 by 400. The reader gives
    // the stored size without applying any orientation, so the pixels themselves must have been
    // turned.
    EXPECT_EQ(QImageReader(Path("drawing.jpg")).size(), QSize(300, 400));
    const MetadataFields fields = FieldsOf(ReadAll(Path("drawing.jpg")));
    // If the field were kept, a viewer would turn the upright drawing once more.
    EXPECT_EQ(fields.count("Exif.Image.Orientation"), 0u);
    EXPECT_EQ(fields.at("Exif.Image.Model"), "Pictophone 9");
    EXPECT_EQ(fields.at("Exif.Photo.DateTimeOriginal"), "2026:12:01 10:00:00");
}

// Drawings are shared: the photograph's place can be left out, or everything it says of itself.
TEST_F(RendererInScripts, APhonePhotographsPlaceOrDescriptionIsLeftOutWhenAsked) {
    QImage landscape(200, 150, QImage::Format_RGB32);
    landscape.fill(qRgb(90, 120, 150));
    ASSERT_TRUE(landscape.save(Path("phone.jpg"), "jpeg", 90));
    // The place is written twice, in Exif and in XMP, so that removing it from one block alone is
    // not enough.
    WriteAll(Path("phone.jpg"), WithFields(ReadAll(Path("phone.jpg")),
                                           {{"Exif.Image.Model", "Pictophone 9"},
                                            {"Exif.Photo.DateTimeOriginal", "2026:12:01 10:00:00"},
                                            {"Exif.GPSInfo.GPSLatitudeRef", "N"},
                                            {"Exif.GPSInfo.GPSLatitude", "48/1 51/1 24/1"},
                                            {"Exif.GPSInfo.GPSLongitudeRef", "E"},
                                            {"Exif.GPSInfo.GPSLongitude", "2/1 21/1 3/1"},
                                            {"Xmp.exif.GPSLatitude", "48,51.4N"},
                                            {"Xmp.dc.creator", "A. Photographer"}}));
    // Looks for GPS anywhere in the key, which finds both the Exif.GPSInfo fields and
    // Xmp.exif.GPSLatitude.
    auto hasPlace = [](const MetadataFields& fields) {
        for (const auto& [key, value] : fields)
            if (key.find("GPS") != std::string::npos)
                return true;
        return false;
    };
    // Whether the place, and whether the camera, should survive each option; the camera's answer
    // also holds for the date and the creator.
    const struct {
        QStringList options;
        bool place;
        bool camera;
    } cases[] = {
        {{}, true, true},
        {{"--strip-location"}, false, true},
        {{"--strip-metadata"}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        // Each case is drawn as a single picture and again as a batch into a folder, so that an
        // option honoured in one form only is noticed.
        for (const QStringList& form :
             {QStringList{"phone.jpg", "drawing.jpg"}, QStringList{"-o", "out", "phone.jpg"}}) {
            const bool batch = form.first() == QLatin1String("-o");
            QStringList arguments = PenAndInk + c.options + form;
            if (batch) // each case writes the batch's drawing anew
                arguments.prepend(QStringLiteral("--overwrite"));
            const RunResult run = Run(arguments);
            ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
            const QString drawing = batch ? Path("out/phone.jpg") : Path("drawing.jpg");
            const MetadataFields fields = FieldsOf(ReadAll(drawing));
            EXPECT_EQ(hasPlace(fields), c.place) << drawing.toStdString();
            EXPECT_EQ(fields.count("Exif.Image.Model") == 1, c.camera);
            EXPECT_EQ(fields.count("Exif.Photo.DateTimeOriginal") == 1, c.camera);
            EXPECT_EQ(fields.count("Xmp.dc.creator") == 1, c.camera);
            // at() throws on a missing key, so the value is read only where the field is expected.
            if (c.camera) {
                EXPECT_EQ(fields.at("Exif.Image.Model"), "Pictophone 9");
            }
        }
    }
}

TEST_F(RendererInScripts, VersionIsTheProjectsOne) {
    const RunResult run = Run({QStringLiteral("--version")});
    EXPECT_EQ(run.exitCode, 0);
    // The number comes from the project's own constant, so a new version needs no change here. The
    // comparison is exact: one line and nothing after it.
    EXPECT_EQ(run.output, QByteArray("pictomill-render ") + PictomillVersion + '\n');
}

} // namespace
} // namespace pictomill
