// SPDX-License-Identifier: Apache-2.0
#include "cli/terminal_view.h"

#include <cstdio>
#include <unistd.h>

namespace pictomill {

namespace {
// DrawBar cuts the filled part from a string of this many '=' signs, so a wider bar needs a longer
// string as well.
constexpr int BarWidth = 40;
}

THeadlessSettings HeadlessSettings(const TRenderOptions& options) {
    return RunRecipe(options).Panel;
}

TTerminalView::TTerminalView(const TRepository& repository, TBitmap source,
                             const TRenderOptions& options)
    : THeadlessView(repository, std::move(source), HeadlessSettings(options))
    , showProgress_(!options.Quiet && isatty(STDERR_FILENO)) {}

void TTerminalView::SetProgressLabel(bool visible, const QString&) {
    // A hidden label is how a run says it has ended.
    if (!visible)
        ClearBar();
}

void TTerminalView::SetProgressBar(bool visible, double value) {
    const int percent = int(value);
    // The fraction is dropped before the comparison, so 42.2 and 42.9 draw the bar once. 0 draws
    // nothing.
    if (!visible || percent == shownPercent_ || percent == 0)
        return;
    shownPercent_ = percent;
    DrawBar();
}

void TTerminalView::DrawBar() {
    if (!showProgress_)
        return;
    // At 50 percent 20 signs and 20 blanks are printed, which keeps the closing bracket in place.
    const int filled = shownPercent_ * BarWidth / 100;
    std::fprintf(stderr, "\r[%.*s%*s] %3d%%", filled,
                 "========================================", BarWidth - filled, "", shownPercent_);
    std::fflush(stderr);
}

void TTerminalView::ClearBar() {
    if (showProgress_ && shownPercent_ >= 0)
        std::fprintf(stderr, "\r\033[K");
    // -1 means that no bar stands on the line; it also lets the next run draw a percentage equal
    // to the last one shown.
    shownPercent_ = -1;
}

} // namespace pictomill
