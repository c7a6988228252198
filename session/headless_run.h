// SPDX-License-Identifier: Apache-2.0
#pragma once
// THeadlessRun: one picture through one effect with no window, as the window's Draw (or its
// preview) would render it. The renderer's single run and every picture of a batch go through
// here, so a batch gives each picture the very bytes a single run gives.
//
// Thread contract: construct, Run and destroy on one thread, which plays the user-interface
// thread for the run: the host lives there, and the run's hand-overs are served by a local event
// loop inside Run. That thread's generator is reset to 0 before the run, as a fresh program's
// user-interface thread is, so an effect that does not reseed (Pencil Sketch 2) gives the same
// picture whichever thread runs it and whatever ran there before. Cancel may be called from any
// thread, and from a signal handler.

#include <QString>
#include <atomic>

#include "effects/host/effect_info.h"
#include "effects/host/filters.h"
#include "session/headless_view.h"
#include "effects/pencil_sketch1.h"

namespace pictomill {

// What a headless run needs besides the picture: the effect and what the side panel would hold.
struct TRunRecipe {
    EffectId Effect = PencilSketch1Effect.Id;
    // The grey surface drawing of the picture instead of an effect.
    bool SurfaceDrawing = false;
    // Only the 280 x 280 preview square at Panel.Anchor.
    bool Preview = false;
    THeadlessSettings Panel;
    // Brushes in the repository's custom set (read when Panel.Brushes is Custom).
    int CustomBrushCount = 40;
};

class THeadlessRun {
public:
    // view holds the picture and receives the run's display calls; repository holds the
    // built-in pictures and, for the custom set, the brushes already loaded. Both must outlive
    // the run.
    THeadlessRun(THeadlessView& view, const TRepository& repository, const TRunRecipe& recipe);

    // Renders, returning once the run is back to Idle: finished, cancelled or failed.
    void Run();
    // Stops the run at its next test point; before Run, Run does nothing. A run that has no test
    // point (Pencil Sketch 2, Pen and Ink 1) goes on to its end; Cancelled still tells the
    // caller not to use its picture. Lock-free: safe from any thread and from a signal handler.
    void Cancel() noexcept;
    bool Cancelled() const { return cancelled_.load(); }

    // The picture a save writes: the preview square for a preview, else the result picture.
    const TBitmap& Output();
    // Why the run failed; empty when it did not.
    const QString& Error() const { return view_.RunError(); }

private:
    THeadlessView& view_;
    TRunRecipe recipe_;
    TFilters filters_;
    std::atomic<bool> cancelled_{false};
};

} // namespace pictomill
