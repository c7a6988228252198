// SPDX-License-Identifier: Apache-2.0
#include "session/headless_view.h"

namespace pictomill {

// Sets up a view's pictures; the result is copied from source_ because the parameter has already
// been moved from.
THeadlessView::THeadlessView(const TRepository& repository, TBitmap source,
                             const THeadlessSettings& settings)
    : settings_(settings)
    , source_(std::move(source)) {
    result_.Assign(source_);
    preview_.Assign(repository.TransparentImage());
}

} // namespace pictomill
