// SPDX-License-Identifier: Apache-2.0
#include "session/edit_history.h"

#include <algorithm>

namespace pictomill {

void TEditHistory::Push(const TBitmap& source, const TBitmap& result) {
    // Store both before appending either, so a failure leaves the arrays the same length.
    const int sourceSnapshot = store_.Store(source, SnapshotQuality);
    const int resultSnapshot = store_.Store(result, SnapshotQuality);
    sources_.push_back(sourceSnapshot);
    results_.push_back(resultSnapshot);
}

std::pair<TBitmap, TBitmap> TEditHistory::Pair(int k) const {
    if (Length() == 0)
        return {};
    k = std::clamp(k, 0, Length() - 1);
    return {store_.Load(sources_[std::size_t(k)]), store_.Load(results_[std::size_t(k)])};
}

std::pair<TBitmap, TBitmap> TEditHistory::Undo() {
    auto pair = Pair(UndoIndex - 1);
    if (UndoIndex > 0)
        --UndoIndex;
    return pair;
}

std::pair<TBitmap, TBitmap> TEditHistory::Redo() {
    auto pair = Pair(UndoIndex + 1);
    if (UndoIndex < Length()) // the bound is Length(), one past the newest pair
        ++UndoIndex;
    return pair;
}

} // namespace pictomill
