// SPDX-License-Identifier: Apache-2.0
#pragma once
// TEditHistory: the pairs of pictures the user can step back and forth through.
//
// Every opened picture and every finished full run appends its (source, result) pair as two JPEG
// snapshots at quality 92; pairs are never removed or replaced. A picture the history already
// holds (the unchanged source of each Draw, a result drawn again) is kept once and shared by
// the pairs that show it, and snapshots past a memory budget wait in a temporary file
// (snapshot_store.h), so a long session neither loses pairs nor runs out of memory. UndoIndex is
// the position on display, 0..Length() (Length() is one past the newest pair: after start-up, and
// after Redo at the newest pair). Undo and Redo load a neighbouring pair, clamped to the pairs
// there are; a restored picture is opaque and carries the JPEG's artefacts.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "raster/bitmap.h"
#include "session/snapshot_store.h"

namespace pictomill {

class TEditHistory {
public:
    static constexpr int SnapshotQuality = 92;

    TEditHistory() = default;
    // A history whose snapshots stay in memory up to `budget` bytes (asked at every push).
    explicit TEditHistory(std::function<std::uint64_t()> budget)
        : store_(std::move(budget)) {}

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

    // The snapshots behind the pairs: how many distinct pictures, and their bytes in memory and
    // in the temporary file.
    const TSnapshotStore& Snapshots() const { return store_; }

private:
    TSnapshotStore store_;
    std::vector<int> sources_; // snapshot numbers
    std::vector<int> results_;
};

} // namespace pictomill
