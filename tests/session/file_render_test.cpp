// SPDX-License-Identifier: Apache-2.0
// The one path from a picture file to a drawing file: what it refuses before any work, and
// what a front door's hooks can do to it.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

#include "effects/effect_catalogue.h"
#include "session/file_render.h"
#include "support/bitmap_fixtures.h"
#include "support/gui_app.h"
#include "effects/pen_and_ink1.h"

namespace pictomill {
namespace {

// Calls RenderPictureFile on a real JPEG in a temporary folder and checks what it refuses, writes
// or leaves alone. SetUp writes the picture and fills the job, and each test then only sets the
// output and what else it needs. Refusals arrive as a thrown TOutputRefused, while Written, Exists
// and Stopped are returned as outcomes. A file that cannot be opened reads as empty bytes.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FileRender : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::EnsureGuiApplication(); }

    void SetUp() override {
        SavePicture(testing::MakeGradient(40, 30), Path("in.jpg"));
        // The encoded bytes are kept, not the bitmap, so that even a rewrite of the same picture
        // would be noticed.
        photo = ReadAll(Path("in.jpg"));
        job.Input = Path("in.jpg");
        job.Recipe.Effect = PenAndInk1Effect.Id;
        job.Recipe.Panel.Sliders = FindEffect(PenAndInk1Effect.Id)->Defaults;
    }

    QString Path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    QByteArray photo;
    TFileRenderJob job;
    TRepository repository;
};

TEST_F(FileRender, AnOutputThatIsTheInputOrCannotBeWrittenIsRefusedBeforeAnyWork) {
    // The link's target is relative and is resolved from the link's own folder, so the test does
    // not depend on the current directory.
    ASSERT_EQ(symlink("in.jpg", QFile::encodeName(Path("link.jpg")).constData()), 0);
    // A hard link has no target to follow: its path is as real as the input's, and only the
    // identity of the file shows that they are one.
    ASSERT_EQ(link(QFile::encodeName(Path("in.jpg")).constData(),
                   QFile::encodeName(Path("hard.jpg")).constData()),
              0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.png")));
    using TKind = TOutputRefused::TKind;
    const struct {
        QString output;
        TKind kind;
        const char* reason;
    } cases[] = {
        {Path("in.jpg"), TKind::IsInput, "this is the INPUT picture itself"},
        {dir.path() + QStringLiteral("/./in.jpg"), TKind::IsInput, "the INPUT picture itself"},
        {Path("link.jpg"), TKind::IsInput, "the INPUT picture itself"},
        {Path("hard.jpg"), TKind::IsInput, "the INPUT picture itself"},
        // A name without an extension becomes the input once it has one.
        {OutputFileName(Path("in")), TKind::IsInput, "the INPUT picture itself"},
        {Path("out.gif"), TKind::Unwritable, "use .jpg, .png, .webp or .tif"},
        {Path("missing/out.png"), TKind::Unwritable, "does not exist"},
    };
    for (const auto& c : cases) {
        job.Output = c.output;
        try {
            RenderPictureFile(job, repository);
            ADD_FAILURE() << c.output.toStdString() << " was not refused";
        } catch (const TOutputRefused& refusal) {
            EXPECT_EQ(refusal.Kind(), c.kind) << c.output.toStdString();
            // The refusal gives the path as it was asked for, not the one it resolves to: link.jpg
            // stays link.jpg.
            EXPECT_EQ(refusal.File(), c.output);
            EXPECT_TRUE(refusal.Reason().contains(QLatin1String(c.reason)))
                << c.output.toStdString() << ": " << refusal.what();
        }
        // Checked after every case, so damage to the input is reported with the output that caused
        // it.
        EXPECT_EQ(ReadAll(Path("in.jpg")), photo) << c.output.toStdString();
    }
    // The three are in.jpg and its two links. The folder is not counted, as only files are listed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3)
        << "nothing written beside them";
}

TEST_F(FileRender, WritesWhatASaveOfTheRunWritesAndKeepsAnOutputWhenAsked) {
    job.Output = Path("out.png");
    ASSERT_EQ(RenderPictureFile(job, repository).Outcome, TFileRenderOutcome::Written);
    // The reference repeats the steps by hand: load, run with the same recipe, save under the same
    // extension.
    THeadlessView view(repository, LoadPicture(Path("in.jpg")), job.Recipe.Panel);
    THeadlessRun run(view, repository, job.Recipe);
    run.Run();
    SavePicture(run.Output(), Path("saved.png"));
    EXPECT_EQ(ReadAll(Path("out.png")), ReadAll(Path("saved.png")));

    QFile earlier(Path("earlier.png"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("the user's own");
    earlier.close();
    job.Output = Path("earlier.png");
    // With Replace off, an existing output is no error: the call returns Exists and the file keeps
    // its bytes.
    job.Replace = false;
    EXPECT_EQ(RenderPictureFile(job, repository).Outcome, TFileRenderOutcome::Exists);
    EXPECT_EQ(ReadAll(Path("earlier.png")), QByteArray("the user's own"));
}

// A stop that comes while the drawing is written (the renderer's Ctrl-C) leaves nothing.
TEST_F(FileRender, AStopBeforeTheLastStepWritesNothing) {
    // Put receives the last step as a function to call. This one returns false without calling it,
    // which the render must report as Stopped.
    class TStopping : public TFileRenderHooks {
    public:
        bool Put(const std::function<void()>&) override { return false; }
    } stopping;
    job.Output = Path("out.jpg");
    EXPECT_EQ(RenderPictureFile(job, repository, stopping).Outcome, TFileRenderOutcome::Stopped);
    // Hidden files are included, so the list also shows that no temporary file remains beside the
    // input.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("in.jpg")});
}

} // namespace
} // namespace pictomill
