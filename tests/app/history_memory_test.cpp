// SPDX-License-Identifier: Apache-2.0
// The edit history's memory in the window: Draw after Draw of the same effect on the same
// photograph adds pairs that share the pictures the history already holds.

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/window/main_form.h"
#include "raster/picture_file.h"
#include "session/edit_history.h"
#include "support/scenes.h"
#include "support/window_fixtures.h"
#include "support/window_test_main.h"
#include "effects/pencil_sketch1.h"

using namespace pictomill;

class HistoryMemoryTest : public QObject {
    Q_OBJECT

private:
    TRepository* repository_ = nullptr;
    std::unique_ptr<TMainForm> form_;

    void Draw() {
        QSignalSpy finished(&form_->Filters(), &TFilters::RunFinished);
        form_->DrawButtonClick();
        QVERIFY(form_->Filters().FullRunActive());
        QVERIFY(finished.wait(120000));
    }

private slots:
    void initTestCase() { repository_ = new TRepository(); }
    void cleanupTestCase() { delete repository_; }
    void init() {
        form_ = std::make_unique<TMainForm>(*repository_);
        QVERIFY(ShowHandedOver(*form_, QSize(1200, 800)));
    }
    void cleanup() { form_.reset(); }

    // Pencil Sketch 1 draws the same picture each time: ten Draws add ten pairs and one new
    // snapshot (the first drawing) to what opening the photograph stored.
    void tenDrawsOfTheSameDrawingKeepOneSnapshotOfIt() {
        QTemporaryDir dir;
        const QString photo = dir.filePath(QStringLiteral("photo.png"));
        SavePicture(testing::MakeScene(2000, 1333), photo);
        form_->OpenNewPicture(photo);
        form_->EffectThumbnailClick(PencilSketch1Effect.Id);
        UpdatePreviewTimer(*form_).stop();
        const TEditHistory& history = form_->Document().History();
        const int pairsBefore = history.Length();
        const int snapshotsBefore = history.Snapshots().Count();

        Draw();
        const std::uint64_t afterOne = history.Snapshots().MemoryBytes();
        QCOMPARE(history.Snapshots().Count(), snapshotsBefore + 1);
        for (int k = 1; k < 10; ++k)
            Draw();
        QCOMPARE(history.Length(), pairsBefore + 10);
        QCOMPARE(history.Snapshots().Count(), snapshotsBefore + 1);
        QCOMPARE(history.Snapshots().MemoryBytes(), afterOne);

        // Every pair still shows its pictures: the first Draw's pair and the opened photograph's.
        const auto drawn = form_->Document().History().Pair(pairsBefore);
        const auto last = form_->Document().History().Pair(pairsBefore + 9);
        QCOMPARE(drawn.second.Width(), last.second.Width());
        QCOMPARE(last.first.Width(), 2000);
        QCOMPARE(last.first.Height(), 1333);
    }
};

PICTOMILL_WINDOW_TEST_MAIN(HistoryMemoryTest)

#include "history_memory_test.moc"
