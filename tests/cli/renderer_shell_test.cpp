// SPDX-License-Identifier: Apache-2.0
// pictomill-render as shell users expect of a command: one-line usage errors that point at
// --help, name patterns for batches, a closing summary, a terminal spared a picture's bytes,
// parameter files written from the command line, and completions for bash.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/gui_app.h"

namespace pictomill {
namespace {

// Runs the renderer as a person at a prompt would and checks what it says on standard error, its
// exit code and the files it makes. The fixture makes a folder with two photographs, and Run
// starts the program there; its standard output can be sent to a file or a terminal but is not
// returned. The completion test goes one step further: it has the renderer write its bash script
// and then drives that script in a real bash through BashCompletes.
struct RunResult {
    int exitCode = -1;
    QString errors;
};

class RendererInAShell : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::EnsureGuiApplication(); }

    void SetUp() override {
        // Two small photographs in a folder of their own: quick to draw, with detail.
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("photos")));
        const QImage sample(QStringLiteral(":/pictomill/sample.jpg"));
        // The two differ in shape and in format, which lets the batch tests show that a result's
        // extension need not be its input's.
        ASSERT_TRUE(sample.scaled(160, 120).save(Path("photos/a.jpg"), "jpeg", 92));
        ASSERT_TRUE(sample.scaled(120, 160).save(Path("photos/b.png")));
    }

    QString Path(const char* name) const { return dir.filePath(QLatin1String(name)); }

    // standardOutput is a path to write to, as a shell's > would; a test that wants to see the
    // output names a file here and reads it afterwards.
    RunResult Run(const QStringList& arguments, const QString& standardOutput = QString()) const {
        QProcess process;
        process.setWorkingDirectory(dir.path());
        if (!standardOutput.isEmpty())
            process.setStandardOutputFile(standardOutput);
        process.start(QStringLiteral(PICTOMILL_RENDER_PATH), arguments);
        // Also false when the program could not be started, so a wrong path to it is reported
        // here.
        EXPECT_TRUE(process.waitForFinished(120000));
        return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError())};
    }

    // Gives nothing for a missing file, so the exit code has to be checked before two results are
    // compared.
    static QByteArray ReadAll(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

TEST_F(RendererInAShell, AUsageErrorIsOneLineAndAPointerToHelp) {
    // Each message is the start of the expected line, after the program's name. The last case
    // names no effect, so its message shows that pencil1 is the one used by default.
    const struct {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{"-v", "photos/a.jpg", "out.jpg"}, "unknown option '-v'"},
        {{"-q"}, "expected INPUT and OUTPUT"},
        {{"--effect=charcoal", "photos/a.jpg", "out.jpg"}, "unknown effect 'charcoal'"},
        {{"photos/a.jpg", "out.gif"},
         "out.gif: no picture format is known for this name; use .jpg, .png, .webp or .tif"},
        {{"--format", "png", "photos/a.jpg", "out.jpg"},
         "--format png does not match the extension of out.jpg"},
        {{"--brushes", "watercolor", "photos/a.jpg", "out.jpg"},
         "--brushes does not apply to pencil1"},
    };
    for (const auto& c : cases) {
        const RunResult run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.message;
        const QString expected = QStringLiteral("pictomill-render: ") + QLatin1String(c.message);
        EXPECT_TRUE(run.errors.startsWith(expected)) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.endsWith(QStringLiteral("\nTry 'pictomill-render --help'.\n")))
            << run.errors.toStdString();
        // Together with the start and the end checked above, two line ends leave room for exactly
        // one line of message and the pointer to help.
        EXPECT_EQ(run.errors.count(QLatin1Char('\n')), 2) << run.errors.toStdString();
    }
    EXPECT_FALSE(QFile::exists(Path("out.jpg")));
    EXPECT_FALSE(QFile::exists(Path("out.gif")));
}

TEST_F(RendererInAShell, ANamePatternWritesBesideEachPhotographWithASummary) {
    // Run without -q, so the summary must be printed. The pattern below is tied to both ends of
    // the text, so any other line on standard error fails it; the time may read "3 s" or "0.4 s".
    const RunResult batch =
        Run({"-e", "penink1", "--name", "{stem}-sketch", "photos/a.jpg", "photos/b.png"});
    ASSERT_EQ(batch.exitCode, 0) << batch.errors.toStdString();
    // The summary is the batch's last word, on standard error.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^pictomill-render: 2 written, 0 failed, 0 skipped in "
                                          "[0-9]+(\\.[0-9])? s\\n$"))
            .match(batch.errors)
            .hasMatch())
        << batch.errors.toStdString();
    for (const char* name : {"a", "b"}) {
        // Finds the input whatever its extension: "a.*" gives a.jpg and "b.*" gives b.png. The
        // drawings are already in this folder, but a-sketch.jpg does not match, since the dot must
        // follow the a at once.
        const QString input = QDir(Path("photos"))
                                  .entryList({QString::fromLatin1(name) + QStringLiteral(".*")})
                                  .first();
        const RunResult single =
            Run({"-q", "-e", "penink1", "photos/" + input, QStringLiteral("single.jpg")});
        ASSERT_EQ(single.exitCode, 0) << single.errors.toStdString();
        // The drawing made in the batch equals the one made alone, and it is a .jpg even for
        // b.png.
        EXPECT_EQ(ReadAll(Path("photos/") + QLatin1String(name) + "-sketch.jpg"),
                  ReadAll(Path("single.jpg")))
            << name;
    }

    // A name that is the photograph's own is refused, even when overwriting; the rest go on.
    const QByteArray photo = ReadAll(Path("photos/a.jpg"));
    // With the bare stem, a.jpg would become photos/a.jpg, the photograph itself, while b.png
    // becomes photos/b.jpg, a new name. One picture is therefore refused and the other drawn.
    const RunResult onto =
        Run({"-q", "--overwrite", "--name", "{stem}", "photos/a.jpg", "photos/b.png"});
    // The refusal is counted as one failed picture, 1, and not as a wrong command, 2, since the
    // batch goes on.
    EXPECT_EQ(onto.exitCode, 1);
    EXPECT_TRUE(onto.errors.contains(QLatin1String("its result would replace the picture")))
        << onto.errors.toStdString();
    EXPECT_EQ(ReadAll(Path("photos/a.jpg")), photo);
    EXPECT_TRUE(QFile::exists(Path("photos/b.jpg")));

    // With --output-dir the pattern, folder part included, is taken from there; -q keeps the
    // summary back.
    const RunResult quiet =
        Run({"-q", "-e", "penink1", "-o", "out", "--name", "{effect}/{stem}", "photos/a.jpg"});
    ASSERT_EQ(quiet.exitCode, 0) << quiet.errors.toStdString();
    EXPECT_TRUE(quiet.errors.isEmpty()) << quiet.errors.toStdString();
    // {effect}/{stem} becomes penink1/a under out. The bytes match the sketch from the first batch
    // because only the name and the folder differ.
    EXPECT_EQ(ReadAll(Path("out/penink1/a.jpg")), ReadAll(Path("photos/a-sketch.jpg")));
}

TEST_F(RendererInAShell, ABatchWithFailuresSaysSoInItsSummary) {
    QFile broken(Path("photos/broken.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    // Closing writes the buffered text out; otherwise the renderer could find an empty file.
    broken.close();
    const RunResult batch =
        Run({"-e", "penink1", "-o", "out", "photos/a.jpg", "photos/broken.jpg"});
    EXPECT_EQ(batch.exitCode, 1);
    EXPECT_TRUE(batch.errors.contains(QLatin1String("1 written, 1 failed, 0 skipped in ")))
        << batch.errors.toStdString();
}

TEST_F(RendererInAShell, ParametersSavedFromTheCommandLineRenderTheSameBytes) {
    // Mixes the ways of giving a value, apart, joined by = and as a percentage, with an option
    // that takes none, so that saving has to carry all of them over.
    const QStringList settings = {"-e",       "painting2", "--p1",       "20",
                                  "--p3=10%", "--brushes", "watercolor", "--paint-over"};
    const RunResult direct =
        Run(QStringList{"-q"} + settings + QStringList{"photos/a.jpg", "direct.png"});
    ASSERT_EQ(direct.exitCode, 0) << direct.errors.toStdString();
    // There is no picture among the arguments: with --save-params that is allowed, and only the
    // parameter file is written.
    const RunResult saved = Run(settings + QStringList{"--save-params", "painting.pmx"});
    ASSERT_EQ(saved.exitCode, 0) << saved.errors.toStdString();
    EXPECT_TRUE(saved.errors.isEmpty()) << "nothing rendered: " << saved.errors.toStdString();
    EXPECT_TRUE(ReadAll(Path("painting.pmx")).contains("brushes = watercolor"));
    // The effect, the brushes and the sliders all come from the file now, so equal bytes mean that
    // none was lost in saving or loading.
    const RunResult again = Run({"-q", "--params", "painting.pmx", "photos/a.jpg", "again.png"});
    ASSERT_EQ(again.exitCode, 0) << again.errors.toStdString();
    EXPECT_EQ(ReadAll(Path("again.png")), ReadAll(Path("direct.png")));
}

TEST_F(RendererInAShell, APictureIsNotPouredOntoATerminal) {
    // Makes a pseudo-terminal to stand for the user's window. O_NOCTTY keeps it from becoming the
    // controlling terminal of the test program.
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(grantpt(terminal), 0);
    // The other side of the terminal can be opened only after grantpt and unlockpt have been
    // called, so both come before the run.
    ASSERT_EQ(unlockpt(terminal), 0);
    // ptsname gives the path of the side a program writes to. The side held here stays open until
    // the run is over, as the terminal goes away with it.
    const RunResult run = Run({"photos/a.jpg", "-"}, QString::fromLocal8Bit(ptsname(terminal)));
    ::close(terminal);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.errors.contains(QLatin1String("redirect it to a file or a pipe")))
        << run.errors.toStdString();
    // Into a file, as a redirection makes it, the picture is written.
    EXPECT_EQ(Run({"-q", "photos/a.jpg", "-"}, Path("piped.jpg")).exitCode, 0);
    EXPECT_TRUE(ReadAll(Path("piped.jpg")).startsWith("\xFF\xD8"));
}

// bash asked to complete, as it asks its completion function on Tab.
QStringList BashCompletes(const QString& script, const QStringList& words) {
    // Single quotes make bash take each word literally and keep an empty last word as a word; the
    // words must not contain a single quote themselves.
    QStringList quoted;
    for (const QString& word : words)
        quoted << QLatin1Char('\'') + word + QLatin1Char('\'');
    QProcess bash;
    // Sets the variables bash sets for a completion function. COMP_CWORD is the index of the word
    // being completed, here the last: three words give 2. The candidates come back in COMPREPLY
    // and are printed one to a line.
    bash.start(QStringLiteral("bash"),
               {QStringLiteral("-c"),
                QStringLiteral("source '%1'; COMP_WORDS=(%2); COMP_CWORD=%3; _pictomill_render; "
                               "printf '%s\\n' \"${COMPREPLY[@]}\"")
                    .arg(script, quoted.join(QLatin1Char(' ')))
                    .arg(words.size() - 1)});
    EXPECT_TRUE(bash.waitForFinished(30000));
    // With no candidates printf still prints one empty line, which is dropped here, so the list
    // comes out empty.
    return QString::fromUtf8(bash.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST_F(RendererInAShell, BashCompletesOptionsEffectsAndFolders) {
    const RunResult made = Run({"--completion", "bash"}, Path("completion.bash"));
    ASSERT_EQ(made.exitCode, 0) << made.errors.toStdString();
    const QString script = Path("completion.bash");
    // The "=" stands as a word of its own because bash splits the command line there by default,
    // so --effect=painting reaches the function in three pieces. The empty word at the end asks
    // for every value --completion takes.
    const struct {
        QStringList words;
        QStringList expected;
    } cases[] = {
        {{"pictomill-render", "--strip-"}, {"--strip-location", "--strip-metadata"}},
        {{"pictomill-render", "-e", "peni"}, {"penink1"}},
        {{"pictomill-render", "--effect", "=", "painting"}, {"painting1", "painting2"}},
        {{"pictomill-render", "--brushes", "oil"}, {"oil-painting", "oil-pastel"}},
        {{"pictomill-render", "--format", "t"}, {"tif"}},
        {{"pictomill-render", "-o", "pho"}, {"photos"}},
        {{"pictomill-render", "--completion", ""}, {"bash", "zsh"}},
    };
    const QString here = QDir::currentPath();
    // The bash process inherits this folder, which is how "pho" can be completed to photos.
    QDir::setCurrent(dir.path()); // the file candidates are the test folder's
    for (const auto& c : cases)
        EXPECT_EQ(BashCompletes(script, c.words), c.expected) << c.words.join(' ').toStdString();
    // The current folder belongs to the whole test program, so it is put back for the tests that
    // follow. The loop uses EXPECT, so a wrong completion does not skip this line.
    QDir::setCurrent(here);

    const RunResult zsh = Run({"--completion", "zsh"}, Path("completion.zsh"));
    ASSERT_EQ(zsh.exitCode, 0);
    const QByteArray text = ReadAll(Path("completion.zsh"));
    // zsh reads this first line to learn which command the script completes, so nothing may come
    // before it.
    EXPECT_TRUE(text.startsWith("#compdef pictomill-render\n"));
    // The braces give both spellings of the option one description: -e+ takes its value in the
    // same word or the next, and --effect= also after an equals sign.
    EXPECT_TRUE(text.contains("{-e+,--effect=}")) << text.toStdString();
}

} // namespace
} // namespace pictomill
