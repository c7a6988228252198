// SPDX-License-Identifier: Apache-2.0
#pragma once
// The run frame of an effect: what the host does around the effect's own work, and the few facts
// in which one effect's frame differs from another's. The host (TFilters) owns the frame: the
// display at the start and end of a run, the result viewer, the history and the answer to
// Escape. An effect only declares its facts (TRunFrame, in its catalogue entry) and computes its
// picture from the private copies the host hands it (TFullRunInput), saying whether it finished
// (TRunOutcome).

#include <array>
#include <cstdint>
#include <functional>
#include <utility>

#include "raster/bitmap.h"

namespace pictomill {

class TRepository;
struct TBrushAtlas;
struct TRunContext;

using TEffectParameters = std::array<int, 5>; // T1..T5

// Where a full run's work runs.
enum class TRunThread {
    Worker,        // a worker of its own: Draw returns at once
    UserInterface, // inside Draw's call: the window does not respond, and Escape cannot reach
                   // the run, until it has ended
};

// What a full run's work gets to work in or paint over (TFullRunInput::Canvas).
enum class TRunCanvas {
    None,              // nothing: the work makes its picture from the source
    Source,            // a copy of the source picture
    Result,            // a copy of the result picture
    ResultUnlessBlank, // a copy of the result picture, or nothing when the run starts blank
};

// What the result viewer shows once a run has answered Escape.
enum class TCancelShows {
    PictureBefore, // the picture it showed while the run worked
    PartialCanvas, // the picture the run made so far (TRunOutcome::Picture)
};

// The facts in which an effect's run differs from the common frame.
struct TRunFrame {
    TRunThread Thread = TRunThread::Worker;
    // The work reads a copy of the source picture (on the user-interface thread: the picture
    // itself, which nothing can change while that thread works).
    bool ReadsSource = true;
    TRunCanvas Canvas = TRunCanvas::None;

    // The result viewer shows a copy of the source from the start of the run.
    bool ResultStartsAsSource = false;
    // The start of the display: the progress label at "0%" always; the bar beside it at 0; a
    // start report (0, 100).
    bool ShowsProgressBar = false;
    bool ReportsStart = false;
    // Both viewers are hidden while the run works, the busy indicator spinning in their place;
    // the end of the run stops it and shows the result viewer again.
    bool ShowsBusy = false;

    TCancelShows CancelShows = TCancelShows::PictureBefore;
    // A cancelled run clears Escape itself; otherwise it stays set until the next run starts.
    bool AnswersCancel = false;
    // A cancelled run still appends (source, result on display) to the history.
    bool HistoryOnCancel = false;

    // The numbers the work drew count as the user-interface thread's (TRunOutcome::Draws): that
    // thread's generator moves on by them once the run (full or preview) has ended.
    bool AdvancesGenerator = false;
    // Drawn on the finished picture on the user-interface thread before it is shown, in a full
    // run and a preview alike; null for none.
    void (*Finish)(TBitmap& picture) = nullptr;
    // The brush set ticked in the window is read anew for every brush, on the user-interface
    // thread (TFullRunInput::ReadCheckedBrushes), so a change during the run takes effect at the
    // next brush.
    bool ReadsBrushesLive = false;

    // A preview paints on a worker of its own (TEffectHost::StartPreviewWorker); otherwise it
    // runs inside the preview's call.
    bool PreviewOnWorker = false;
    // A preview ends with the end report (101, 100), whose display a preview shares with the
    // full run.
    bool PreviewEndsProgress = false;
};

// What a full run works from. The host makes the copies on the user-interface thread as the run
// starts; the work may use them as it likes.
struct TFullRunInput {
    const TEffectParameters& T;
    // The copy of the source picture, or an empty picture unless TRunFrame::ReadsSource.
    const TBitmap& Source;
    TBitmap& Canvas; // as TRunFrame::Canvas says
    // "Start from blank canvas" as it stood when the run started.
    bool BlankCanvas = false;
    const TRepository& Repository;
    const TRunContext& Run;
    // Runs read on the user-interface thread with the brush set ticked there now, and waits;
    // empty unless TRunFrame::ReadsBrushesLive.
    std::function<void(const std::function<void(const TBrushAtlas&)>& read)> ReadCheckedBrushes;
};

// How a run's work ended.
struct TRunOutcome {
    // False when the work saw Escape (or, for a preview, a newer preview) and stopped.
    bool Finished = true;
    // The finished picture, or what the work made so far when it stopped.
    TBitmap Picture;
    // Numbers drawn that count as the user-interface thread's (TRunFrame::AdvancesGenerator).
    std::int64_t Draws = 0;

    static TRunOutcome Done(TBitmap picture) {
        TRunOutcome outcome;
        outcome.Picture = std::move(picture);
        return outcome;
    }
    static TRunOutcome Stopped(TBitmap soFar = TBitmap()) {
        TRunOutcome outcome = Done(std::move(soFar));
        outcome.Finished = false;
        return outcome;
    }
};

} // namespace pictomill
