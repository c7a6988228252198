// SPDX-License-Identifier: Apache-2.0
// The edit history on its own: where Undo and Redo move, what they show, when the icons glow,
// and what a push after an undo does.

#include <QDir>
#include <QStandardPaths>
#include <QTest>
#include <cstdlib>

#include "session/edit_history.h"
#include "raster/color.h"
#include "support/window_test_main.h"

using namespace pictomill;

namespace {

TBitmap Filled(int width, int height, TAlphaColor color) {
    TBitmap bitmap(width, height);
    TBitmapData data;
    bitmap.Map(TMapAccess::Write, data);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            data.SetPixel(x, y, color);
    bitmap.Unmap(data);
    return bitmap;
}

int RedAt(const TBitmap& bitmap) {
    TBitmapData data;
    bitmap.Map(TMapAccess::Read, data);
    const int red = RedOf(data.GetPixel(bitmap.Width() / 2, bitmap.Height() / 2));
    bitmap.Unmap(data);
    return red;
}

// Pair k holds pictures of red level 40 k (source) and 40 k + 20 (result); the snapshots' JPEG
// artefacts stay well within those steps.
void PushPair(TEditHistory& history, int k) {
    history.Push(Filled(16, 16, MakeOpaqueColor(40 * k, 0, 0)),
                 Filled(16, 16, MakeOpaqueColor(40 * k + 20, 0, 0)));
}

// Which pair this is, or -1 when source and result do not belong together.
int PairNumber(const std::pair<TBitmap, TBitmap>& pair) {
    const int k = (RedAt(pair.first) + 5) / 40;
    return (RedAt(pair.second) + 5 - 20) / 40 == k ? k : -1;
}

TEditHistory HistoryOf(int length) {
    TEditHistory history;
    for (int k = 0; k < length; ++k)
        PushPair(history, k);
    return history;
}

} // namespace

class EditHistoryTest : public QObject {
    Q_OBJECT

private slots:
    void undoAndRedoWalkThePairs() {
        TEditHistory history;
        auto push = [&](int k) { PushPair(history, k); };
        auto shows = [](const std::pair<TBitmap, TBitmap>& pair) {
            return (RedAt(pair.first) + 5) / 40;
        };

        push(0);
        history.UndoIndex = history.Length(); // as after start-up: 1
        QCOMPARE(shows(history.Undo()), 0);
        QCOMPARE(history.UndoIndex, 0);
        QCOMPARE(shows(history.Redo()), 0); // k clamped to the only pair
        QCOMPARE(history.UndoIndex, 1);

        push(1); // an effect run: the new pair is on display
        history.UndoIndex = history.Length() - 1;
        QCOMPARE(shows(history.Undo()), 0);
        QCOMPARE(shows(history.Redo()), 1);
        QCOMPARE(shows(history.Redo()), 1);
        QCOMPARE(history.UndoIndex, 2);
        QCOMPARE(shows(history.Undo()), 1);
        QCOMPARE(history.UndoIndex, 1);
        QCOMPARE(shows(history.Undo()), 0);

        // Undo then a new run: the new pair goes after all the others.
        push(2);
        history.UndoIndex = history.Length() - 1;
        QCOMPARE(history.Length(), 3);
        QCOMPARE(shows(history.Pair(1)), 1);
    }

    // One step from each position of a three-pair history, and at its ends.
    void aStepShowsTheNeighbourAndMovesWithinBounds_data() {
        QTest::addColumn<bool>("undo");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("to");
        QTest::newRow("undo from one past the newest") << true << 3 << 2 << 2;
        QTest::newRow("undo from the newest") << true << 2 << 1 << 1;
        QTest::newRow("undo from the second") << true << 1 << 0 << 0;
        QTest::newRow("undo at the oldest stays") << true << 0 << 0 << 0;
        QTest::newRow("redo from the oldest") << false << 0 << 1 << 1;
        QTest::newRow("redo from the second") << false << 1 << 2 << 2;
        QTest::newRow("redo from the newest goes one past") << false << 2 << 2 << 3;
        QTest::newRow("redo from one past the newest stays") << false << 3 << 2 << 3;
    }
    void aStepShowsTheNeighbourAndMovesWithinBounds() {
        QFETCH(bool, undo);
        QFETCH(int, from);
        QFETCH(int, shown);
        QFETCH(int, to);
        TEditHistory history = HistoryOf(3);
        history.UndoIndex = from;
        QCOMPARE(PairNumber(undo ? history.Undo() : history.Redo()), shown);
        QCOMPARE(history.UndoIndex, to);
    }

    void glowsFollowThePosition_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("undoGlows");
        QTest::addColumn<bool>("redoGlows");
        QTest::newRow("middle of three") << 3 << 1 << true << true;
        QTest::newRow("newest of three") << 3 << 2 << true << false;
        QTest::newRow("one past the newest") << 3 << 3 << true << false;
        QTest::newRow("oldest of three") << 3 << 0 << false << true;
        QTest::newRow("after start-up") << 1 << 1 << true << false;
        QTest::newRow("the only pair") << 1 << 0 << false << false;
    }
    void glowsFollowThePosition() {
        QFETCH(int, length);
        QFETCH(int, index);
        QFETCH(bool, undoGlows);
        QFETCH(bool, redoGlows);
        TEditHistory history;
        for (int k = 0; k < length; ++k)
            history.Push(Filled(4, 4, Colors::Black), Filled(4, 4, Colors::Black));
        history.UndoIndex = index;
        QCOMPARE(history.UndoGlows(), undoGlows);
        QCOMPARE(history.RedoGlows(), redoGlows);
    }

    void aPushAfterUndoKeepsEveryPairAndThePosition() {
        TEditHistory history = HistoryOf(3);
        history.UndoIndex = 2;
        history.Undo();
        history.Undo();
        PushPair(history, 3);
        QCOMPARE(history.Length(), 4);
        QCOMPARE(history.UndoIndex, 0); // the caller decides where the new pair stands
        for (int k = 0; k < 4; ++k)
            QCOMPARE(PairNumber(history.Pair(k)), k);
    }

    void anEmptyHistoryStaysAtZero() {
        TEditHistory history;
        const auto undone = history.Undo();
        QVERIFY(undone.first.IsEmpty() && undone.second.IsEmpty());
        QCOMPARE(history.UndoIndex, 0);
        const auto redone = history.Redo();
        QVERIFY(redone.first.IsEmpty() && redone.second.IsEmpty());
        QCOMPARE(history.UndoIndex, 0);
    }

    // The unchanged source of every Draw and a result drawn again are kept once, whether it is
    // the same bitmap or another with the same pixels.
    void aPictureTheHistoryHoldsIsStoredOnce() {
        TEditHistory history;
        const TBitmap source = Filled(64, 48, MakeOpaqueColor(90, 20, 20));
        for (int k = 0; k < 10; ++k)
            history.Push(source, Filled(64, 48, MakeOpaqueColor(200, 0, 0)));
        history.Push(source, Filled(64, 48, MakeOpaqueColor(10, 0, 0)));
        QCOMPARE(history.Length(), 11);
        QCOMPARE(history.Snapshots().Count(), 3);
        QVERIFY(std::abs(RedAt(history.Pair(9).second) - 200) <= 3);
        QVERIFY(std::abs(RedAt(history.Pair(10).second) - 10) <= 3);
    }

    // Past the budget the oldest snapshots move to a nameless file in the cache folder; every
    // pair still comes back, and nothing is left in the folder.
    void pastTheBudgetSnapshotsWaitInAFile() {
        QStandardPaths::setTestModeEnabled(true);
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        {
            TEditHistory history([] { return std::uint64_t(0); });
            for (int k = 0; k < 5; ++k)
                PushPair(history, k);
            QCOMPARE(history.Snapshots().Count(), 10);
            QVERIFY(history.Snapshots().SpilledBytes() > 0);
            QVERIFY(history.Snapshots().MemoryBytes() > 0); // the newest stays
            for (int k = 0; k < 5; ++k)
                QCOMPARE(PairNumber(history.Pair(k)), k);
            QVERIFY(QDir(cache).entryList(QDir::Files | QDir::Hidden).isEmpty());
        }
        QStandardPaths::setTestModeEnabled(false);
    }

    void snapshotsComeBackOpaque() {
        TEditHistory history;
        history.Push(Filled(8, 8, 0x00000000u), Filled(8, 8, 0x80402010u));
        const auto pair = history.Pair(0);
        TBitmapData data;
        pair.second.Map(TMapAccess::Read, data);
        QCOMPARE(AlphaOf(data.GetPixel(3, 3)), 255);
        pair.second.Unmap(data);
    }
};

PICTOMILL_WINDOW_TEST_MAIN(EditHistoryTest)

#include "edit_history_test.moc"
