#include "edit_history.h"

#include <algorithm>

#include "raster/picture_file.h"

namespace pictomill {

void TEditHistory::Push(const TBitmap& source, const TBitmap& result) {
    // Encode both before appending either, so a failure leaves the arrays the same length.
    QByteArray sourceSnapshot = EncodeJpeg(source, SnapshotQuality);
    QByteArray resultSnapshot = EncodeJpeg(result, SnapshotQuality);
    sources_.push_back(std::move(sourceSnapshot));
    results_.push_back(std::move(resultSnapshot));
}

std::pair<TBitmap, TBitmap> TEditHistory::Pair(int k) const {
    if (Length() == 0)
        return {};
    k = std::clamp(k, 0, Length() - 1);
    return {DecodePicture(sources_[std::size_t(k)]), DecodePicture(results_[std::size_t(k)])};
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
