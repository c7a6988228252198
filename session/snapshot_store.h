// SPDX-License-Identifier: Apache-2.0
#pragma once
// TSnapshotStore: the edit history's pictures, each distinct picture kept once as a JPEG
// snapshot. Pushing the same picture again (the unchanged source of every Draw, a result drawn
// again with the same settings) gives the earlier snapshot's number instead of a new one, so
// the history grows by what actually changed.
//
// Snapshots live in memory up to a budget (a quarter of the memory available when each is
// stored, cgroup limits included); past it the oldest move to a temporary file in the user's
// cache folder. The file has no name from the moment it is made, so it is gone when the
// program ends, however it ends. Nothing is ever dropped: every snapshot can be loaded again.
//
// User-interface thread only, like the history.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "raster/bitmap.h"

namespace pictomill {

class TSnapshotStore {
public:
    // `budget` gives the bytes of snapshots that may stay in memory, asked at every store.
    explicit TSnapshotStore(std::function<std::uint64_t()> budget = DefaultBudget);
    ~TSnapshotStore();
    TSnapshotStore(const TSnapshotStore&) = delete;
    TSnapshotStore& operator=(const TSnapshotStore&) = delete;
    TSnapshotStore(TSnapshotStore&& other) noexcept;
    TSnapshotStore& operator=(TSnapshotStore&& other) noexcept;

    // The number of the snapshot of `picture` at this JPEG quality: an earlier one when the
    // same pixels were stored before. Raises RasterError when encoding or the spill fails.
    int Store(const TBitmap& picture, int quality);

    // Snapshot k, decoded. Raises RasterError.
    TBitmap Load(int k) const;

    int Count() const { return int(snapshots_.size()); }
    // The bytes of snapshots held in memory, and of those moved to the file.
    std::uint64_t MemoryBytes() const { return memoryBytes_; }
    std::uint64_t SpilledBytes() const { return spilledBytes_; }

    // A quarter of the memory available now.
    static std::uint64_t DefaultBudget();

private:
    struct TSnapshot {
        QByteArray digest;   // of the size and pixels, with the quality
        QByteArray jpeg;     // empty once spilled
        std::int64_t offset; // in the file once spilled, -1 before
        std::int64_t size;
        int quality;
    };

    void Spill();
    void OpenSpillFile();

    std::function<std::uint64_t()> budget_;
    std::vector<TSnapshot> snapshots_;
    std::unordered_map<std::string, int> byDigest_;
    // The content stamp of the last bitmap stored as each snapshot: an untouched bitmap is
    // known again without hashing its pixels.
    std::unordered_map<std::uint64_t, int> byStamp_;
    std::uint64_t memoryBytes_ = 0;
    std::uint64_t spilledBytes_ = 0;
    int oldestInMemory_ = 0;
    int spillFd_ = -1;
    std::int64_t spillEnd_ = 0;
};

} // namespace pictomill
