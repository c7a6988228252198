// SPDX-License-Identifier: Apache-2.0
#pragma once
// TEffectHost: what an effect's preview may ask of the host that runs it. The host (TFilters)
// implements it; an effect sees nothing else of the host, so it cannot reach another effect or
// the host's bookkeeping. A full run asks nothing of it: its work gets its input from the host
// and hands back its outcome (run_frame.h).
//
// Thread contract: every member is called on the user-interface thread; a context from
// PreviewContext is used there too.

#include <functional>

#include "effects/host/effect_view.h"
#include "effects/host/run_context.h"
#include "effects/host/run_frame.h"
#include "effects/media/repository.h"

namespace pictomill {

class TEffectHost {
public:
    virtual TEffectView& View() = 0;
    virtual const TRepository& Repository() const = 0;

    // The context a preview's kernel reports through: progress and canvas shows handed to the
    // user-interface thread, the canvas to the preview square.
    virtual TRunContext PreviewContext() = 0;
    // Starts a preview's work on a worker of its own and returns at once. The work gets the
    // preview's context, which also obeys Escape and a flag of its own that the next preview
    // worker raises. A finished preview's picture goes to the preview square; a stopped one's
    // nowhere, the square belongs to whoever comes next. An exception escaping the work ends it
    // with a message instead of taking the program down.
    virtual void StartPreviewWorker(std::function<TRunOutcome(const TRunContext&)> work) = 0;

    // PreviewBitmap shows the source at PreviewAnchorPoint again.
    virtual void RefreshPreviewSquare() = 0;

protected:
    ~TEffectHost() = default;
};

} // namespace pictomill
