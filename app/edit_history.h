#pragma once
// TEditHistory: the pairs of pictures the user can step back and forth through.
//
// Every opened picture and every finished full run appends its (source, result) pair as two JPEG
// snapshots at quality 92; pairs are never removed or replaced. UndoIndex is the position on
// display, 0..Length() (Length() is one past the newest pair: after start-up, and after Redo at
// the newest pair). Undo and Redo load a neighbouring pair, clamped to the pairs there are; a
// restored picture is opaque and carries the JPEG's artefacts.

#include <QByteArray>
#include <utility>
#include <vector>

#include "raster/bitmap.h"

namespace pictomill {

class TEditHistory {
public:
    static constexpr int SnapshotQuality = 92;

    int Length() const { return int(sources_.size()); }
    int UndoIndex = 0;

    // Appends a pair. Leaves UndoIndex to the caller, as each caller moves it its own way.
    void Push(const TBitmap& source, const TBitmap& result);

    // The pair to show for Undo or Redo, moving UndoIndex as those buttons do.
    std::pair<TBitmap, TBitmap> Undo();
    std::pair<TBitmap, TBitmap> Redo();

    // Whether the undo and redo icons glow white (something to step to) or grey.
    bool UndoGlows() const { return UndoIndex != 0; }
    bool RedoGlows() const { return UndoIndex < Length() - 1; }

    // Pair k, decoded: (source, result).
    std::pair<TBitmap, TBitmap> Pair(int k) const;

private:
    std::vector<QByteArray> sources_;
    std::vector<QByteArray> results_;
};

} // namespace pictomill
