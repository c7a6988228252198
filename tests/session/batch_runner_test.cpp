// SPDX-License-Identifier: Apache-2.0
// The batch runner against single runs: the same bytes for every picture, whatever the number of
// jobs, and every picture accounted for when inputs are broken, outputs exist or the user
// cancels.

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <set>

#include "session/batch_runner.h"
#include "effects/effect_catalogue.h"
#include "effects/host/effect_random.h"
#include "raster/parallel_rows.h"
#include "raster/picture_file.h"
#include "support/bitmap_fixtures.h"
#include "support/gui_app.h"
#include "effects/pen_and_ink1.h"
#include "effects/pencil_sketch1.h"

namespace pictomill {
namespace {

using testing::MakeCheckerboard;
using testing::MakeGradient;

// Runs whole batches over small pictures in a temporary folder and checks both the files they
// leave and the reports they give. A test fills its settings, RunBatch starts the runner and waits
// for Finished, and ByInput makes the summary searchable by file name. The reference for a result
// is SingleRun, which loads the same input file and runs the same recipe without the batch. The
// summary is read only after Finished has arrived. A file that cannot be opened reads as empty
// bytes, so a missing result fails the comparison with a real one.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The sliders start at the effect's own defaults. The id must be in the catalogue, since the entry
// found is used without a check.
TRunRecipe Recipe(EffectId effect) {
    TRunRecipe recipe;
    recipe.Effect = effect;
    recipe.Panel.Sliders = FindEffect(effect)->Defaults;
    return recipe;
}

class BatchRunner : public ::testing::Test {
protected:
    // The waits and the queued signals in these tests need an application object and its event
    // loop, so it is set up once, before the first test.
    static void SetUpTestSuite() { testing::EnsureGuiApplication(); }

    QString In(const QString& name) const { return dir.filePath(name); }
    // Only names a path in the folder that Settings gives the batch. The folder itself is not
    // created here.
    QString Out(const QString& name) const { return dir.filePath(QStringLiteral("out/") + name); }

    // Small photographs of different kinds: a gradient, a checkerboard with edges, an oblong.
    QStringList WritePictures() const {
        SavePicture(MakeGradient(90, 70), In("gradient.png"));
        SavePicture(MakeCheckerboard(64, 80, 9, 0xFF2040C0, 0xFFF0E0A0), In("checks.jpg"));
        SavePicture(MakeGradient(120, 40), In("oblong.jpg"));
        return {In("gradient.png"), In("checks.jpg"), In("oblong.jpg")};
    }

    // What the renderer's single run writes for one picture.
    static QByteArray SingleRun(const QString& input, const TRunRecipe& recipe,
                                const QString& output) {
        // A new repository for each call keeps anything from an earlier picture out of the
        // reference. It is declared before the view and the run that are given it, so it is
        // destroyed after them.
        TRepository repository;
        THeadlessView view(repository, LoadPicture(input), recipe.Panel);
        THeadlessRun run(view, repository, recipe);
        run.Run();
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(run.Error().isEmpty()) << run.Error().toStdString();
        // The name's extension decides the encoding, so a caller must pass a name with the
        // extension of the batch result it compares with: single.jpg for a JPEG batch, single.png
        // for PNG.
        SavePicture(run.Output(), output);
        return ReadAll(output);
    }

    TBatchSummary RunBatch(TBatchSettings settings) {
        TBatchRunner runner(std::move(settings));
        QSignalSpy finished(&runner, &TBatchRunner::Finished);
        runner.Start();
        // The wait counts only signals that arrive after it has begun. Finished must therefore
        // come through the event loop and not from inside Start, even when there is nothing to do.
        // The limit of two minutes turns a batch that hangs into a failure.
        EXPECT_TRUE(finished.wait(120000));
        // The summary is returned by value, as the runner is destroyed on the way out.
        return runner.Summary();
    }

    // Format and Overwrite keep their defaults, and the tests rely on these: results are JPEG
    // files and an existing output is left alone.
    TBatchSettings Settings(const QStringList& inputs, EffectId effect, int jobs = 2) const {
        TBatchSettings settings;
        settings.Inputs = inputs;
        settings.OutputFolder = dir.filePath(QStringLiteral("out"));
        settings.Recipe = Recipe(effect);
        settings.Jobs = jobs;
        return settings;
    }

    // The key is the file name without its folder, so inputs must differ in name: of two alike,
    // the later report would replace the earlier one.
    static std::map<QString, TPictureReport> ByInput(const TBatchSummary& summary) {
        std::map<QString, TPictureReport> reports;
        for (const TPictureReport& report : summary.Pictures)
            reports[QFileInfo(report.Input).fileName()] = report;
        return reports;
    }

    // Each test runs on its own fixture object and so has its own empty folder, removed with its
    // contents when the test ends.
    QTemporaryDir dir;
};

// Every effect, one job and two: each output has the bytes of that picture's single run.
// Pencil Sketch 2 does not reseed, so this also shows that each picture starts from a fresh
// generator whichever worker takes it and whatever that worker ran before.
TEST_F(BatchRunner, EveryPictureEqualsItsSingleRunWithOneJobOrTwo) {
    const QStringList inputs = WritePictures();
    for (const TEffectInfo& effect : Effects()) {
        SCOPED_TRACE(effect.Title);
        TRunRecipe recipe = Recipe(effect.Id);
        recipe.Panel.Brushes = TBrushSet::Watercolor;
        std::map<QString, QByteArray> single;
        // Keyed by the name without its extension, because checks.jpg has its batch result in
        // checks.png. All references can share single.png, since SingleRun returns the bytes
        // before the next call overwrites the file.
        for (const QString& input : inputs)
            single[QFileInfo(input).completeBaseName()] =
                SingleRun(input, recipe, dir.filePath(QStringLiteral("single.png")));
        for (int jobs : {1, 2}) {
            SCOPED_TRACE(jobs);
            // Overwrite is off, so results left by the one-job pass would make the two-job pass
            // skip every picture.
            QDir(dir.filePath(QStringLiteral("out"))).removeRecursively();
            TBatchSettings settings = Settings(inputs, effect.Id, jobs);
            // Settings has put in the plain default recipe. Without this line the batch would lack
            // the brushes that the single runs were given.
            settings.Recipe = recipe;
            settings.Format = TOutputFormat::Png;
            const TBatchSummary summary = RunBatch(std::move(settings));
            EXPECT_EQ(summary.Count(TPictureOutcome::Written), 3);
            for (const auto& [name, bytes] : single)
                EXPECT_EQ(ReadAll(Out(name + QStringLiteral(".png"))), bytes) << name.toStdString();
        }
    }
}

TEST_F(BatchRunner, ABrokenInputIsReportedAndTheOthersAreWritten) {
    QStringList inputs = WritePictures();
    // The two failures differ: this file opens but does not decode, while missing.png is never
    // created.
    QFile broken(In("broken.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    // Placed between good pictures, so the test also shows that the batch goes on after a failure.
    inputs.insert(1, In("broken.jpg"));
    inputs << In("missing.png");

    const auto reports = ByInput(RunBatch(Settings(inputs, PenAndInk1Effect.Id)));
    ASSERT_EQ(reports.size(), 5u);
    for (const char* name : {"broken.jpg", "missing.png"}) {
        const TPictureReport& report = reports.at(QLatin1String(name));
        EXPECT_EQ(report.Outcome, TPictureOutcome::Failed) << name;
        // A failure's message starts with the full path of the input, so it can be understood
        // without the rest of the report.
        EXPECT_TRUE(report.Message.startsWith(In(QLatin1String(name)) + QStringLiteral(": ")))
            << report.Message.toStdString();
        EXPECT_FALSE(QFile::exists(report.Output));
    }
    for (const char* name : {"gradient.png", "checks.jpg", "oblong.jpg"})
        EXPECT_EQ(reports.at(QLatin1String(name)).Outcome, TPictureOutcome::Written) << name;
}

TEST_F(BatchRunner, AnExistingOutputIsReplacedOnlyWhenAsked) {
    const QStringList inputs = WritePictures();
    // The user's file has to be there before the batch starts, so the folder is made by hand. In
    // the other tests the batch creates it.
    QDir().mkpath(dir.filePath(QStringLiteral("out")));
    const QByteArray mine("the user's own file");
    QFile existing(Out("checks.jpg"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write(mine);
    existing.close();

    auto reports = ByInput(RunBatch(Settings(inputs, PencilSketch1Effect.Id)));
    EXPECT_EQ(reports.at(QStringLiteral("checks.jpg")).Outcome, TPictureOutcome::Skipped);
    // A skipped picture's message starts with the output's path, unlike a failure's, because the
    // existing output is what stood in the way.
    EXPECT_TRUE(reports.at(QStringLiteral("checks.jpg")).Message.startsWith(Out("checks.jpg")));
    EXPECT_EQ(ReadAll(Out("checks.jpg")), mine);
    EXPECT_EQ(reports.at(QStringLiteral("oblong.jpg")).Outcome, TPictureOutcome::Written);

    // By now the first batch has left gradient.jpg and oblong.jpg in the folder as well, so all
    // three outputs exist.
    TBatchSettings settings = Settings(inputs, PencilSketch1Effect.Id);
    settings.Overwrite = true;
    reports = ByInput(RunBatch(std::move(settings)));
    EXPECT_EQ(reports.at(QStringLiteral("checks.jpg")).Outcome, TPictureOutcome::Written);
    EXPECT_EQ(ReadAll(Out("checks.jpg")),
              SingleRun(In("checks.jpg"), Recipe(PencilSketch1Effect.Id), In("single.jpg")));
}

TEST_F(BatchRunner, NeverReplacesAPictureOfTheBatchOrAnEarlierResult) {
    WritePictures();
    SavePicture(MakeGradient(30, 30), In("gradient.jpg"));
    const QByteArray photo = ReadAll(In("gradient.jpg"));
    TBatchSettings settings =
        Settings({In("checks.jpg"), In("gradient.png"), In("gradient.jpg"), In("oblong.jpg")},
                 PenAndInk1Effect.Id, 1);
    settings.OutputFolder = dir.path(); // results beside the pictures, overwriting allowed
    settings.Overwrite = true;
    settings.Format = TOutputFormat::Png;
    SavePicture(MakeGradient(20, 20), In("oblong.png")); // not an input: may be replaced
    const QByteArray oblongBefore = ReadAll(In("oblong.png"));

    // As PNG, checks.jpg and oblong.jpg give checks.png and oblong.png, which are not inputs and
    // may be written. The result of gradient.png would be an input, and Overwrite does not extend
    // to those.
    auto reports = ByInput(RunBatch(std::move(settings)));
    EXPECT_EQ(reports.at(QStringLiteral("gradient.png")).Outcome, TPictureOutcome::Failed)
        << "its result is gradient.png itself";
    EXPECT_EQ(reports.at(QStringLiteral("checks.jpg")).Outcome, TPictureOutcome::Written);
    EXPECT_EQ(reports.at(QStringLiteral("oblong.jpg")).Outcome, TPictureOutcome::Written);
    EXPECT_NE(ReadAll(In("oblong.png")), oblongBefore);

    // As JPEG, gradient.png's result would replace the photograph gradient.jpg of the batch.
    settings = Settings({In("gradient.png"), In("gradient.jpg")}, PenAndInk1Effect.Id, 1);
    settings.OutputFolder = dir.path();
    settings.Overwrite = true;
    reports = ByInput(RunBatch(std::move(settings)));
    EXPECT_EQ(reports.at(QStringLiteral("gradient.png")).Outcome, TPictureOutcome::Failed);
    // The message names the picture that would have been lost, so the user can see which two files
    // clash.
    EXPECT_TRUE(reports.at(QStringLiteral("gradient.png")).Message.contains(In("gradient.jpg")));
    // This one fails for the simpler reason: its JPEG result is the very file it was read from.
    EXPECT_EQ(reports.at(QStringLiteral("gradient.jpg")).Outcome, TPictureOutcome::Failed);
    EXPECT_EQ(ReadAll(In("gradient.jpg")), photo);
}

TEST_F(BatchRunner, TwoInputsOfOneNameDoNotShareAResult) {
    WritePictures();
    SavePicture(MakeGradient(30, 30), In("gradient.jpg"));
    // The results go to the separate out folder, so no input is at risk. The clash is between the
    // two results, both out/gradient.jpg.
    const auto reports = ByInput(
        RunBatch(Settings({In("gradient.png"), In("gradient.jpg")}, PenAndInk1Effect.Id, 2)));
    // The name belongs to the input that comes first in the list, even with two jobs, where the
    // second picture might be finished earlier.
    EXPECT_EQ(reports.at(QStringLiteral("gradient.png")).Outcome, TPictureOutcome::Written);
    EXPECT_EQ(reports.at(QStringLiteral("gradient.jpg")).Outcome, TPictureOutcome::Failed);
    EXPECT_TRUE(reports.at(QStringLiteral("gradient.jpg")).Message.contains(In("gradient.png")));
}

TEST_F(BatchRunner, ACancelLeavesOnlyWholeFinishedPictures) {
    QStringList inputs;
    for (int k = 0; k < 6; ++k) {
        const QString name = In(QStringLiteral("photo%1.jpg").arg(k));
        // Widths run from 900 to 950, so no two pictures are equal and one's result cannot pass
        // for another's.
        SavePicture(MakeCheckerboard(900 + 10 * k, 700, 13, 0xFF804020, 0xFF20A0E0), name);
        inputs << name;
    }
    TBatchRunner runner(Settings(inputs, PencilSketch1Effect.Id, 2));
    QSignalSpy finished(&runner, &TBatchRunner::Finished);
    // Cancel as soon as the first picture is written, while the second is in flight.
    QObject::connect(&runner, &TBatchRunner::PictureFinished, &runner,
                     [&runner](const TPictureReport&) { runner.Cancel(); });
    runner.Start();
    ASSERT_TRUE(finished.wait(120000));

    const TBatchSummary summary = runner.Summary();
    EXPECT_TRUE(summary.Cancelled);
    const int written = summary.Count(TPictureOutcome::Written);
    // At least one, because the cancel is only sent once a picture is finished. Six would mean
    // that the cancel stopped nothing.
    EXPECT_GE(written, 1);
    EXPECT_LT(written, 6);
    // Hidden and system entries are listed too, so a partly written or temporary file would push
    // the count above the number of pictures reported as written.
    const QStringList files = QDir(dir.filePath(QStringLiteral("out")))
                                  .entryList(QDir::Files | QDir::Hidden | QDir::System);
    EXPECT_EQ(files.size(), written) << files.join(QLatin1Char(' ')).toStdString();
    for (const TPictureReport& report : summary.Pictures) {
        if (report.Outcome != TPictureOutcome::Written)
            continue;
        EXPECT_EQ(ReadAll(report.Output),
                  SingleRun(report.Input, Recipe(PencilSketch1Effect.Id), In("single.jpg")));
    }
}

// The jobs are the cores the batch works on: one job keeps its pictures' passes to one thread,
// leaving the other cores to the machine, while two jobs on a single picture give it both.
// The budget is the batch's own: a run on the runner's thread (a Draw in the window while the
// batch works) has every core, during the batch as after it.
TEST_F(BatchRunner, TheJobsAreTheCoresTheBatchWorksOn) {
    const QStringList inputs = WritePictures();
    // Taken before any batch runs: this is the figure the test's own thread must still see during
    // and after each batch.
    const int cores = ThreadsPerPass();
    struct TCase {
        QStringList inputs;
        int jobs;
        int threadsPerPass;
    };
    // With 8 cores the expected figures are 1 and 2. On a machine with a single core the second is
    // 1 as well, hence the minimum.
    for (const TCase& c : {TCase{inputs, 1, 1}, TCase{{inputs[0]}, 2, std::min(2, cores)}}) {
        SCOPED_TRACE(c.jobs);
        TBatchSettings settings = Settings(c.inputs, PencilSketch1Effect.Id, c.jobs);
        // Both cases write gradient.jpg to the same folder. Without this the second batch would
        // find it there and skip its only picture.
        settings.Overwrite = true;
        TBatchRunner runner(std::move(settings));
        std::mutex mutex;
        std::set<int> seen;
        // A direct connection runs the lambda on the thread that emits the signal, so
        // ThreadsPerPass is asked where the work is done.
        QObject::connect(
            &runner, &TBatchRunner::PictureProgress, &runner,
            [&](int, int) {
                // The lambda may run on any worker's thread, so the set is guarded.
                const std::lock_guard lock(mutex);
                seen.insert(ThreadsPerPass());
            },
            Qt::DirectConnection);
        // Filled through a queued connection, which runs on the runner's thread, here the test's
        // own, while it waits for Finished. No lock is needed.
        std::set<int> seenBeside;
        QObject::connect(
            &runner, &TBatchRunner::PictureProgress, &runner,
            [&](int, int) { seenBeside.insert(ThreadsPerPass()); }, Qt::QueuedConnection);
        QSignalSpy finished(&runner, &TBatchRunner::Finished);
        runner.Start();
        ASSERT_TRUE(finished.wait(120000));
        EXPECT_EQ(seen, std::set<int>{c.threadsPerPass});
        // An empty set fails too, so at least one progress report must have been delivered here
        // while the batch was waited for.
        EXPECT_EQ(seenBeside, std::set<int>{cores});
        EXPECT_EQ(ThreadsPerPass(), cores);
    }
}

// With no inputs the runner must still emit Finished, or RunBatch would wait out its limit and
// fail. An empty batch does not count as cancelled.
TEST_F(BatchRunner, AnEmptyBatchFinishesAtOnce) {
    const TBatchSummary summary = RunBatch(Settings({}, PencilSketch1Effect.Id));
    EXPECT_TRUE(summary.Pictures.empty());
    EXPECT_FALSE(summary.Cancelled);
}

} // namespace
} // namespace pictomill
