// SPDX-License-Identifier: Apache-2.0
#pragma once
// The renderer's stand-in for the main window: the headless view, showing progress as a bar on
// a terminal's stderr.

#include "session/headless_view.h"
#include "cli/render_options.h"

namespace pictomill {

// The pictures' settings as the command line gave them.
THeadlessSettings HeadlessSettings(const TRenderOptions& options);

class TTerminalView : public THeadlessView {
public:
    // source becomes the source picture; the result picture starts as a copy of it.
    TTerminalView(const TRepository& repository, TBitmap source, const TRenderOptions& options);

    void SetProgressLabel(bool visible, const QString& text) override;
    void SetProgressBar(bool visible, double value) override;

private:
    void DrawBar();
    void ClearBar();

    const bool showProgress_;
    int shownPercent_ = -1;
};

} // namespace pictomill
