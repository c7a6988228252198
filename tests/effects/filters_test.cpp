// SPDX-License-Identifier: Apache-2.0
#include <QSignalSpy>
#include <array>
#include <gtest/gtest.h>
#include <optional>

#include "effects/effect_catalogue.h"
#include "effects/host/effect_random.h"
#include "effects/host/filters.h"
#include "effects/pencil_sketch2.h"
#include "support/bitmap_fixtures.h"
#include "support/gui_app.h"
#include "support/recording_view.h"
#include "effects/cartoon.h"
#include "effects/hatching.h"
#include "effects/oil_painting.h"
#include "effects/painting1.h"
#include "effects/painting2.h"
#include "effects/pen_and_ink1.h"
#include "effects/pencil_sketch1.h"
#include "effects/pencil_sketch3.h"
#include "effects/stipple.h"

namespace pictomill {
namespace {

using testing::MakeFilled;
using testing::MakeGradient;
using testing::PixelAt;
using testing::RecordingView;
using testing::SameBitmap;

class EffectHost : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testing::EnsureGuiApplication(); // the Painting 2 preview writes text
        repository = new TRepository();
    }
    static void TearDownTestSuite() { delete repository; }

    // A run that outlived its wait (a slow machine, a sanitizer) must end while the view it
    // reports to still exists. By now the test's locals that onProgress may capture are gone.
    void TearDown() override {
        if (view)
            view->onProgress = nullptr;
        filters.reset();
    }

    void Open(TBitmap picture, EffectId effect = PencilSketch1Effect.Id) {
        filters.reset(); // ends the previous picture's run before its view goes
        view = std::make_unique<RecordingView>(*repository, std::move(picture));
        view->sliders = FindEffect(effect)->Defaults;
        filters = std::make_unique<TFilters>(*view, *repository);
        filters->CurrentEffect = effect;
    }

    // Presses Draw and waits until the run is back to Idle.
    void DrawAndWait() {
        QSignalSpy finished(filters.get(), &TFilters::RunFinished);
        filters->Process(false);
        ASSERT_TRUE(filters->FullRunActive());
        ASSERT_TRUE(finished.wait(60000));
        EXPECT_FALSE(filters->FullRunActive());
    }

    void ExpectOneHistoryEntryOnDisplay() {
        ASSERT_EQ(view->history.size(), 1u);
        EXPECT_TRUE(SameBitmap(view->source, view->history[0].first));
        EXPECT_TRUE(SameBitmap(view->result, view->history[0].second));
    }

    void ExpectIdleDisplay() {
        EXPECT_FALSE(view->busy);
        EXPECT_TRUE(view->destVisible);
        EXPECT_FALSE(view->labelVisible);
        EXPECT_EQ(view->barValue, 0);
    }

    static inline TRepository* repository = nullptr;
    std::unique_ptr<RecordingView> view;
    std::unique_ptr<TFilters> filters;
};

TEST_F(EffectHost, PencilSketch1FullRunSketchesShowsAndPushesHistory) {
    Open(MakeGradient(300, 200));
    DrawAndWait();
    EXPECT_FALSE(view->sourceVisible);
    ExpectIdleDisplay();
    ASSERT_EQ(view->result.Width(), 300);
    ASSERT_EQ(view->result.Height(), 200);
    EXPECT_FALSE(SameBitmap(view->source, view->result)) << "the result is a sketch";
    ASSERT_EQ(view->history.size(), 1u);
    EXPECT_TRUE(SameBitmap(view->source, view->history[0].first));
    EXPECT_TRUE(SameBitmap(view->result, view->history[0].second));
    EXPECT_TRUE(view->errors.empty());

    const TBitmap first = std::move(view->result);
    DrawAndWait();
    EXPECT_TRUE(SameBitmap(first, view->result)) << "a second run gives the same bytes";
}

TEST_F(EffectHost, PencilSketch1LargePicturesAreFittedWithinFiveThousand) {
    Open(MakeFilled(6000, 4000, Colors::Grey));
    DrawAndWait();
    EXPECT_EQ(view->result.Width(), 5000);
    EXPECT_EQ(view->result.Height(), 3333);
    // Progress climbed in steps of 50 rows of the turned picture, and ended at 0.
    ASSERT_GT(view->barValues.size(), 10u);
    EXPECT_TRUE(std::is_sorted(view->barValues.begin() + 1, view->barValues.end() - 1));
    EXPECT_EQ(view->barValues.back(), 0);
}

TEST_F(EffectHost, PencilSketch1ColorIntensityZeroGivesAGreyResult) {
    Open(MakeGradient(120, 90));
    view->sliders[4] = 0;
    DrawAndWait();
    TBitmapData data;
    view->result.Map(TMapAccess::Read, data);
    for (int y = 0; y < data.Height(); ++y)
        for (int x = 0; x < data.Width(); ++x) {
            const TAlphaColor c = data.GetPixel(x, y);
            ASSERT_TRUE(RedOf(c) == GreenOf(c) && GreenOf(c) == BlueOf(c)) << x << ", " << y;
        }
    view->result.Unmap(data);
}

TEST_F(EffectHost, PencilSketch1EscapeStopsTheRunAndKeepsTheSource) {
    Open(MakeGradient(400, 400));
    view->onProgress = [this](double value) {
        if (value > 0)
            filters->Cancel = true; // Escape, seen by the worker before its next row
    };
    DrawAndWait();
    ExpectIdleDisplay();
    EXPECT_GE(view->repaints, 1);
    EXPECT_TRUE(SameBitmap(view->source, view->result));
    ASSERT_EQ(view->history.size(), 1u);
    EXPECT_TRUE(SameBitmap(view->history[0].first, view->history[0].second));
    // The first figure was the last: no row after it was sketched and reported.
    EXPECT_EQ(std::count_if(view->barValues.begin(), view->barValues.end(),
                            [](double v) { return v > 0; }),
              1);
    EXPECT_TRUE(filters->Cancel) << "no one answers this Escape: it stays until the next run";
}

TEST_F(EffectHost, PencilSketch1DrawDuringAFullRunIsIgnored) {
    Open(MakeGradient(400, 300));
    QSignalSpy finished(filters.get(), &TFilters::RunFinished);
    filters->Process(false);
    filters->Process(false);
    ASSERT_TRUE(finished.wait(60000));
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(view->history.size(), 1u);
}

TEST_F(EffectHost, PencilSketch1PreviewSketchesTheSquareOnly) {
    Open(MakeGradient(600, 500));
    filters->Process(true);
    EXPECT_FALSE(filters->FullRunActive());
    EXPECT_TRUE(view->history.empty());
    EXPECT_TRUE(SameBitmap(view->source, view->result)) << "the result viewer is untouched";
    EXPECT_TRUE(view->previewSquareVisible);
    EXPECT_FALSE(view->labelVisible);
    EXPECT_EQ(view->barValue, 0);
    ASSERT_EQ(view->preview.Width(), 280);
    ASSERT_EQ(view->preview.Height(), 280);
    EXPECT_EQ(AlphaOf(PixelAt(view->preview, 140, 140)), 255);

    const TBitmap first = std::move(view->preview);
    view->preview.Assign(repository->TransparentImage());
    filters->Process(true);
    EXPECT_TRUE(SameBitmap(first, view->preview)) << "previews are reseeded every time";
}

TEST_F(EffectHost, PencilSketch1PreviewOfASmallPictureLeavesTheRestTransparent) {
    Open(MakeFilled(250, 150, Colors::Grey));
    view->anchor = QPointF(100.7, 50.2); // the region starts at (100, 50): 150 x 100 of picture
    filters->Process(true);
    EXPECT_EQ(AlphaOf(PixelAt(view->preview, 60, 40)), 255);
    EXPECT_EQ(PixelAt(view->preview, 200, 40), Colors::TransparentBlack);
    EXPECT_EQ(PixelAt(view->preview, 60, 150), Colors::TransparentBlack);
}

TEST_F(EffectHost, PencilSketch1APreviewDuringAFullRunKeepsItsEscape) {
    Open(MakeGradient(600, 600));
    bool previewed = false;
    view->onProgress = [&](double value) {
        if (value > 0 && !previewed) {
            previewed = true;
            filters->Cancel = true;
            filters->Process(true); // the preview timer fires between the worker's steps
        }
    };
    DrawAndWait();
    EXPECT_TRUE(previewed);
    EXPECT_TRUE(SameBitmap(view->source, view->result)) << "the full run was still cancelled";
}

TEST_F(EffectHost, NoEffectSelectedDoesNothing) {
    Open(MakeGradient(50, 50));
    filters->CurrentEffect = EffectId::None;
    filters->Process(false);
    filters->Process(true);
    EXPECT_FALSE(filters->FullRunActive());
    EXPECT_TRUE(view->history.empty());
    EXPECT_TRUE(view->barValues.empty());
}

TEST_F(EffectHost, PencilSketch2RunsOnTheCallingThreadToTheEnd) {
    Open(MakeGradient(200, 320), PencilSketch2Effect.Id);
    filters->Process(false);
    EXPECT_FALSE(filters->FullRunActive()) << "no worker: the run is over when Draw returns";
    ExpectOneHistoryEntryOnDisplay();
    EXPECT_FALSE(SameBitmap(view->source, view->result));
    // 0 at the start, rows 150 and 300 of 320 (y x 100 div H), then the end of the display.
    EXPECT_EQ(view->barValues, (std::vector<double>{0, 46, 93, 0}));
    EXPECT_FALSE(view->labelVisible);
}

TEST_F(EffectHost, PencilSketch2PreviewFiltersTheSquare) {
    Open(MakeGradient(600, 500), PencilSketch2Effect.Id);
    filters->Process(true);
    ASSERT_EQ(view->preview.Width(), 280);
    EXPECT_TRUE(view->history.empty());
    EXPECT_TRUE(SameBitmap(view->source, view->result));
    EXPECT_EQ(view->barValues, (std::vector<double>{0, 0})) << "only the start and end reports";
}

TEST_F(EffectHost, PenAndInk1FullRunShowsItsPassesAndFramesTheResult) {
    Open(MakeGradient(40, 700), PenAndInk1Effect.Id);
    DrawAndWait();
    ExpectIdleDisplay();
    ExpectOneHistoryEntryOnDisplay();
    // Pass 1 at rows 350 and 700 of 703: 315 and 630 (y x 0.9); after it 634 of 688.
    const std::vector<double> expected = {315 * 100.0 / 703, 630 * 100.0 / 703, 634 * 100.0 / 688,
                                          0};
    ASSERT_EQ(view->barValues.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(view->barValues[i], expected[i], 1e-9) << i;
    // Shown after rows 350 and 700 of pass 1, after pass 1, at rows 525, 350 and 175 of pass 2,
    // and at the end.
    EXPECT_EQ(view->repaints, 7);
    EXPECT_EQ(PixelAt(view->result, 0, 300), Colors::Black);
    EXPECT_EQ(PixelAt(view->result, 39, 699), Colors::Black);
}

TEST_F(EffectHost, PenAndInk1PreviewWorksInPlaceWithItsFrame) {
    Open(MakeFilled(500, 400, Colors::White), PenAndInk1Effect.Id);
    filters->Process(true);
    EXPECT_EQ(PixelAt(view->preview, 0, 100), Colors::Black);
    EXPECT_EQ(PixelAt(view->preview, 279, 100), Colors::Black);
    EXPECT_EQ(PixelAt(view->preview, 140, 140), Colors::White);
    EXPECT_TRUE(view->history.empty());
    EXPECT_EQ(view->repaints, 0);
}

TEST_F(EffectHost, Painting1FullRunPaintsAndPushesHistory) {
    Open(MakeGradient(120, 90), Painting1Effect.Id);
    view->sliders[0] = 5; // 600 drops
    DrawAndWait();
    ExpectIdleDisplay();
    ExpectOneHistoryEntryOnDisplay();
    EXPECT_FALSE(SameBitmap(view->source, view->result));
    // Every 50 drops a figure (loop of MaxLoop), then the pencil lines' own 0 and end.
    EXPECT_NEAR(view->barValues.front(), 49 * 100.0 / 600, 1e-9);
    EXPECT_EQ(view->repaints, 2) << "the result viewer at drop 500, and the painting at the end";
}

TEST_F(EffectHost, Painting1CancelShowsThePaintingSoFarWithoutHistory) {
    Open(MakeGradient(120, 90), Painting1Effect.Id);
    view->onProgress = [this](double value) {
        if (value > 0)
            filters->Cancel = true;
    };
    DrawAndWait();
    ExpectIdleDisplay();
    EXPECT_TRUE(view->history.empty());
    EXPECT_FALSE(filters->Cancel) << "the run cleared Escape itself";
    EXPECT_FALSE(SameBitmap(view->source, view->result)) << "fifty drops were laid";
}

TEST_F(EffectHost, Painting1PreviewPaintsOnAWorkerOfItsOwn) {
    Open(MakeGradient(600, 500), Painting1Effect.Id);
    QSignalSpy previewed(filters.get(), &TFilters::PreviewFinished);
    filters->Process(true);
    EXPECT_FALSE(filters->FullRunActive());
    ASSERT_TRUE(previewed.wait(60000));
    EXPECT_EQ(view->preview.Width(), 280);
    EXPECT_EQ(AlphaOf(PixelAt(view->preview, 140, 140)), 255);
    EXPECT_GE(view->previewRepaints, 1);
    EXPECT_TRUE(view->history.empty());
    EXPECT_TRUE(SameBitmap(view->source, view->result));
}

TEST_F(EffectHost, Painting2PaintsOverTheResultWhenAskedAndKeepsItsHistoryOnCancel) {
    // A freshly opened picture painted over with its own canvas: nothing can get closer.
    Open(MakeGradient(90, 70), Painting2Effect.Id);
    view->blankCanvas = false;
    DrawAndWait();
    ExpectIdleDisplay();
    ExpectOneHistoryEntryOnDisplay();
    EXPECT_TRUE(SameBitmap(view->source, view->result));

    // Escape at the first progress point: the partial painting is shown and still recorded.
    Open(MakeGradient(90, 70), Painting2Effect.Id);
    bool pressed = false;
    view->onProgress = [&](double) {
        if (!pressed && filters->FullRunActive())
            filters->Cancel = pressed = true;
    };
    DrawAndWait();
    EXPECT_FALSE(filters->Cancel) << "the run cleared Escape itself";
    ExpectOneHistoryEntryOnDisplay();
    EXPECT_FALSE(SameBitmap(view->source, view->result)) << "white canvas with the first strokes";
}

TEST_F(EffectHost, Painting2PreviewWritesItsNoticeOverTheSquare) {
    Open(MakeFilled(400, 400, Colors::White), Painting2Effect.Id);
    filters->Process(true);
    EXPECT_FALSE(filters->WorkersActive());
    for (int band = 0; band < 10; ++band) {
        int inked = 0;
        for (int y = 28 * band; y < 28 * band + 28; ++y)
            for (int x = 0; x < 280; ++x)
                inked += PixelAt(view->preview, x, y) != Colors::White;
        EXPECT_GT(inked, 50) << "band " << band;
    }
    EXPECT_EQ(PixelAt(view->preview, 3, 14), Colors::White) << "centred, not at the edge";
    EXPECT_TRUE(view->history.empty());
}

TEST_F(EffectHost, SurfaceDrawingTurnsOnlyTheResultGrey) {
    Open(MakeFilled(30, 20, 0xFFFF0000u), PencilSketch1Effect.Id);
    filters->SurfaceDrawing();
    EXPECT_TRUE(SameBitmap(MakeFilled(30, 20, 0xFF4C4C4Cu), view->result));
    EXPECT_TRUE(SameBitmap(MakeFilled(30, 20, 0xFFFF0000u), view->source));
    EXPECT_TRUE(view->history.empty());
    EXPECT_TRUE(view->barValues.empty());
}

TEST_F(EffectHost, OnlyPencilSketch1HidesTheViewersBehindTheBusyIndicatorWhileItWorks) {
    for (const TEffectInfo& effect : Effects()) {
        if (effect.Frame.Thread != TRunThread::Worker)
            continue;
        SCOPED_TRACE(effect.Title);
        Open(MakeGradient(90, 70), effect.Id);
        view->sliders[0] = effect.Id == Painting1Effect.Id ? 2 : view->sliders[0]; // 300 drops
        std::optional<std::array<bool, 3>> working; // busy, source and result viewer shown
        view->onProgress = [&](double) {
            if (!working && filters->FullRunActive())
                working = {view->busy, view->sourceVisible, view->destVisible};
        };
        DrawAndWait();
        ASSERT_TRUE(working.has_value()) << "a figure while the worker ran";
        const bool hides = effect.Id == PencilSketch1Effect.Id;
        EXPECT_EQ(*working, (std::array<bool, 3>{hides, !hides, !hides}));
        ExpectIdleDisplay();
        ExpectOneHistoryEntryOnDisplay();
    }
}

TEST_F(EffectHost, StylisedFullRunsShowTheirPictureAndOnEscapeKeepWhatWasShown) {
    for (EffectId id : {PencilSketch3Effect.Id, OilPaintingEffect.Id, CartoonEffect.Id,
                        HatchingEffect.Id, StippleEffect.Id}) {
        SCOPED_TRACE(int(id));
        Open(MakeGradient(90, 70), id);
        DrawAndWait();
        ExpectIdleDisplay();
        ExpectOneHistoryEntryOnDisplay();
        EXPECT_FALSE(SameBitmap(view->source, view->result));

        Open(MakeGradient(90, 70), id);
        view->result = MakeFilled(90, 70, Colors::White); // what the viewer held before Draw
        view->onProgress = [this](double) {
            if (filters->FullRunActive())
                filters->Cancel = true;
        };
        DrawAndWait();
        ExpectIdleDisplay();
        EXPECT_TRUE(view->history.empty());
        EXPECT_TRUE(SameBitmap(view->source, view->result)) << "the run started from the source";
        EXPECT_FALSE(filters->Cancel) << "the run answered Escape";
    }
}

TEST_F(EffectHost, Painting2ReadsTheBrushSetTickedNowForEveryBrush) {
    // The same run twice, the second with the brush set changed at its first progress point:
    // the strokes after it come from the other set.
    Open(MakeGradient(90, 70), Painting2Effect.Id);
    DrawAndWait();
    const TBitmap unchanged = std::move(view->result);

    Open(MakeGradient(90, 70), Painting2Effect.Id);
    view->onProgress = [this](double) {
        if (filters->FullRunActive())
            view->brushSet = TBrushSet::Crosshatching;
    };
    DrawAndWait();
    EXPECT_FALSE(SameBitmap(unchanged, view->result));
}

// --- Runs in the way of other work ----------------------------------------------------------

TEST_F(EffectHost, Painting2PaintsASourceSizedCanvasWhenTheResultHasAnotherSize) {
    // The result of a sketch fitted within 5000 pixels is smaller than its source; blank or
    // painted over, the strokes are judged against the source on a canvas of its size.
    for (bool blank : {true, false}) {
        Open(MakeGradient(90, 70), Painting2Effect.Id);
        view->result = MakeFilled(45, 35, Colors::White);
        view->blankCanvas = blank;
        DrawAndWait();
        ASSERT_EQ(view->result.Width(), 90) << "blank " << blank;
        ASSERT_EQ(view->result.Height(), 70);
        EXPECT_FALSE(SameBitmap(MakeFilled(90, 70, Colors::White), view->result)) << "strokes laid";
        ExpectOneHistoryEntryOnDisplay();
    }
}

TEST_F(EffectHost, AResultPictureReplacedDuringARunIsShownWholeAtTheNextPoint) {
    // An undo at the first progress point puts another picture into the result viewer; the next
    // point must show the whole painting, not its changes over that picture.
    constexpr TAlphaColor Magenta = 0xFFFF00FFu; // never a colour of this painting
    Open(MakeGradient(90, 70), Painting2Effect.Id);
    int points = 0;
    view->onProgress = [&](double) {
        if (!filters->FullRunActive())
            return;
        if (++points == 1)
            view->result = MakeFilled(90, 70, Magenta);
        else if (points == 2)
            filters->Cancel = true;
    };
    DrawAndWait();
    ASSERT_EQ(view->history.size(), 1u);
    const TBitmap& recorded = view->history[0].second;
    for (int y = 0; y < recorded.Height(); ++y)
        for (int x = 0; x < recorded.Width(); ++x)
            ASSERT_NE(PixelAt(recorded, x, y), Magenta) << "at " << x << ", " << y;
}

TEST_F(EffectHost, AFailingHandOverEndsTheRunWithAMessage) {
    // A history snapshot that cannot be encoded, in a worker's hand-over and on the calling
    // thread: the run returns to Idle and says why.
    for (EffectId effect : {PenAndInk1Effect.Id, PencilSketch2Effect.Id}) {
        Open(MakeGradient(60, 40), effect);
        view->historyFails = true;
        QSignalSpy finished(filters.get(), &TFilters::RunFinished);
        filters->Process(false);
        if (filters->FullRunActive()) {
            ASSERT_TRUE(finished.wait(60000));
        }
        EXPECT_FALSE(filters->WorkersActive());
        ASSERT_EQ(view->errors.size(), 1u) << int(effect);
        EXPECT_TRUE(view->errors[0].contains(QStringLiteral("history snapshot")));
        EXPECT_TRUE(view->history.empty());
        ExpectIdleDisplay();
    }
}

TEST_F(EffectHost, Painting1PreviewsStopWhenSupersededOrOnEscape) {
    // A finished preview reports three times: the pencil lines' start and end, then its own end.
    // An older preview that a newer one replaces stops among its drops and reports nothing.
    Open(MakeGradient(600, 500), Painting1Effect.Id);
    QSignalSpy previewed(filters.get(), &TFilters::PreviewFinished);
    filters->Process(true);
    filters->Process(true);
    while (filters->WorkersActive())
        ASSERT_TRUE(previewed.wait(60000));
    EXPECT_EQ(previewed.count(), 2);
    EXPECT_EQ(view->barValues.size(), 3u);
    const TBitmap finished = std::move(view->preview);

    Open(MakeGradient(600, 500), Painting1Effect.Id);
    filters->Process(true);
    EXPECT_EQ(AlphaOf(PixelAt(view->preview, 140, 140)), 255) << "the square shows the source";
    filters->Cancel = true;
    ASSERT_TRUE(QSignalSpy(filters.get(), &TFilters::PreviewFinished).wait(60000));
    EXPECT_TRUE(view->barValues.empty());
    EXPECT_FALSE(SameBitmap(finished, view->preview)) << "no finished painting after Escape";

    // On its own, the same preview paints the same square as the newer one above.
    Open(MakeGradient(600, 500), Painting1Effect.Id);
    filters->Process(true);
    ASSERT_TRUE(QSignalSpy(filters.get(), &TFilters::PreviewFinished).wait(60000));
    EXPECT_TRUE(SameBitmap(finished, view->preview));
}

TEST_F(EffectHost, ARunStillGoingWhenTheNextPictureOpensEndsBeforeItsViewGoes) {
    Open(MakeFilled(3000, 3000, Colors::Grey));
    filters->Process(false);
    ASSERT_TRUE(filters->FullRunActive());
    Open(MakeGradient(60, 40)); // the old run still hands progress to the old view
    DrawAndWait();
    ExpectOneHistoryEntryOnDisplay();
}

TEST_F(EffectHost, Painting1MovesTheCallingThreadsGeneratorOnByItsPencilLines) {
    // The pencil lines used to be drawn by this thread's generator; a worker draws them now, and
    // this thread's generator must end where it would have, for the Pencil Sketch 2 strokes
    // that follow.
    const TBitmap picture = MakeGradient(80, 60);
    EffectRandom::SetRandomSeed(0);
    TBitmap lines(80, 60);
    SobelFilterKernel(picture, lines, {10, 300, 512, 0, 12}, TRunContext()); // Painting 1's lines
    const std::uint32_t expected = EffectRandom::RandomSeed();
    ASSERT_NE(expected, 0u);

    Open(MakeGradient(80, 60), Painting1Effect.Id);
    view->sliders[0] = 1; // 200 drops
    EffectRandom::SetRandomSeed(0);
    DrawAndWait();
    EXPECT_EQ(EffectRandom::RandomSeed(), expected);
}

} // namespace
} // namespace pictomill
