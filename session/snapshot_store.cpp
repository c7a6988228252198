// SPDX-License-Identifier: Apache-2.0
#include "session/snapshot_store.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

#include "session/run_memory.h"
#include "raster/picture_file.h"
#include "raster/raster_error.h"

namespace pictomill {

namespace {

// Keeps pictures as JPEG snapshots numbered in the order they were first stored. Store looks for
// an earlier snapshot by content stamp, then by digest, and encodes only when both miss; Spill
// then moves old ones to a file until memory fits the budget. oldestInMemory_ divides the list:
// snapshots below it are in the file, the rest in memory. Load reads from either place, and
// numbers stay valid because entries are never removed.
constexpr std::uint64_t BudgetShareOfAvailable = 4; // a quarter

// The size is hashed along with the pixels, so a plain 2 x 8 picture differs from a 4 x 4 one of
// the same colour. Only the visible bytes of each row go in, so padding between rows could not
// make equal pictures differ.
QByteArray Digest(const TBitmap& picture, int quality) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const int header[3] = {picture.Width(), picture.Height(), quality};
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(header), sizeof header));
    const TScopedBitmapData data(picture);
    const qsizetype rowBytes = qsizetype(picture.Width()) * qsizetype(sizeof(TAlphaColor));
    for (int y = 0; y < picture.Height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(data.GetScanline(y)), rowBytes));
    return hash.result();
}

[[noreturn]] void SpillFailed(const char* doing, int error) {
    throw RasterError(std::string("cannot keep the edit history in the cache folder: ") + doing +
                      ": " + std::strerror(error));
}

} // namespace

TSnapshotStore::TSnapshotStore(std::function<std::uint64_t()> budget)
    : budget_(std::move(budget)) {}

TSnapshotStore::~TSnapshotStore() {
    if (spillFd_ >= 0)
        ::close(spillFd_);
}

// The spill file has one owner: the source's descriptor becomes -1, so its destructor does not
// close the file this store now reads from.
TSnapshotStore::TSnapshotStore(TSnapshotStore&& other) noexcept
    : budget_(std::move(other.budget_))
    , snapshots_(std::move(other.snapshots_))
    , byDigest_(std::move(other.byDigest_))
    , byStamp_(std::move(other.byStamp_))
    , memoryBytes_(std::exchange(other.memoryBytes_, 0))
    , spilledBytes_(std::exchange(other.spilledBytes_, 0))
    , oldestInMemory_(std::exchange(other.oldestInMemory_, 0))
    , spillFd_(std::exchange(other.spillFd_, -1))
    , spillEnd_(std::exchange(other.spillEnd_, 0)) {}

TSnapshotStore& TSnapshotStore::operator=(TSnapshotStore&& other) noexcept {
    // Without this test, assigning a store to itself would close its own spill file and lose the
    // snapshots in it.
    if (this != &other) {
        if (spillFd_ >= 0)
            ::close(spillFd_);
        budget_ = std::move(other.budget_);
        snapshots_ = std::move(other.snapshots_);
        byDigest_ = std::move(other.byDigest_);
        byStamp_ = std::move(other.byStamp_);
        memoryBytes_ = std::exchange(other.memoryBytes_, 0);
        spilledBytes_ = std::exchange(other.spilledBytes_, 0);
        oldestInMemory_ = std::exchange(other.oldestInMemory_, 0);
        spillFd_ = std::exchange(other.spillFd_, -1);
        spillEnd_ = std::exchange(other.spillEnd_, 0);
    }
    return *this;
}

std::uint64_t TSnapshotStore::DefaultBudget() {
    return AvailableMemory() / BudgetShareOfAvailable;
}

int TSnapshotStore::Store(const TBitmap& picture, int quality) {
    const std::uint64_t stamp = picture.ContentStamp();
    // The stamp says nothing of quality, so the snapshot it leads to must match. A bitmap stored
    // at 90 and then at 80 finds the first snapshot here, fails the test and goes on to the
    // digest.
    if (const auto known = byStamp_.find(stamp);
        known != byStamp_.end() && snapshots_[std::size_t(known->second)].quality == quality)
        return known->second;
    const QByteArray digest = Digest(picture, quality);
    const std::string key = digest.toStdString();
    if (const auto known = byDigest_.find(key); known != byDigest_.end()) {
        // Equal pixels in another bitmap: its stamp is remembered, so the next store of it skips
        // the hashing.
        byStamp_[stamp] = known->second;
        return known->second;
    }
    // Encoding comes before any change to the store, so a failure here leaves no half-made entry.
    QByteArray jpeg = EncodeJpeg(picture, quality);
    const int k = Count();
    const std::int64_t size = jpeg.size();
    snapshots_.push_back({digest, std::move(jpeg), -1, size, quality});
    byDigest_.emplace(key, k);
    byStamp_[stamp] = k;
    memoryBytes_ += std::uint64_t(size);
    Spill();
    return k;
}

// Moves the oldest snapshots in memory to the file until the rest fit the budget. The newest
// stays in memory whatever its size: it is the one most likely to be shown next.
void TSnapshotStore::Spill() {
    const std::uint64_t budget = budget_();
    // With a budget of 10 MB and snapshots of 6, 3 and 4 MB, the 13 MB in memory drop to 7 after
    // the first is moved, and the loop ends.
    while (memoryBytes_ > budget && oldestInMemory_ < Count() - 1) {
        TSnapshot& snapshot = snapshots_[std::size_t(oldestInMemory_)];
        if (spillFd_ < 0)
            OpenSpillFile();
        const char* data = snapshot.jpeg.constData();
        std::int64_t left = snapshot.size, at = spillEnd_;
        while (left > 0) {
            const ssize_t n = ::pwrite(spillFd_, data, std::size_t(left), at);
            if (n < 0 && errno == EINTR)
                continue;
            // A write may take only part of the data, hence the loop; one that takes nothing is
            // reported as a full disk.
            if (n <= 0)
                SpillFailed("cannot write", n < 0 ? errno : ENOSPC);
            data += n;
            left -= n;
            at += n;
        }
        // The records change only once the whole snapshot is written. After a failed write it is
        // still in memory, and the next attempt writes over the same place.
        snapshot.offset = spillEnd_;
        spillEnd_ = at;
        snapshot.jpeg = QByteArray();
        memoryBytes_ -= std::uint64_t(snapshot.size);
        spilledBytes_ += std::uint64_t(snapshot.size);
        ++oldestInMemory_;
    }
}

// A file with no name in the cache folder (or one unlinked at once where the file system
// cannot make nameless files): only this process holds it, and it goes when the process does.
void TSnapshotStore::OpenSpillFile() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        SpillFailed("cannot make the cache folder", EACCES);
    const QByteArray path = QFile::encodeName(folder);
    // O_TMPFILE takes the folder itself as the path; the fallback below needs a name pattern.
    spillFd_ = ::open(path.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (spillFd_ < 0) {
        QByteArray name = path + "/edit-history-XXXXXX";
        // mkostemp writes the name it chose into this buffer, and unlink needs that name.
        spillFd_ = ::mkostemp(name.data(), O_CLOEXEC);
        if (spillFd_ < 0)
            SpillFailed("cannot create a file", errno);
        ::unlink(name.constData());
    }
}

TBitmap TSnapshotStore::Load(int k) const {
    // A number out of range raises std::out_of_range here, not RasterError.
    const TSnapshot& snapshot = snapshots_.at(std::size_t(k));
    if (snapshot.offset < 0)
        return DecodePicture(snapshot.jpeg);
    QByteArray jpeg(qsizetype(snapshot.size), Qt::Uninitialized);
    std::int64_t got = 0;
    while (got < snapshot.size) {
        // pread takes its own offset, so loading leaves no file position behind. A read of nothing
        // means the file ends before the recorded size and is reported as an I/O error.
        const ssize_t n = ::pread(spillFd_, jpeg.data() + got, std::size_t(snapshot.size - got),
                                  snapshot.offset + got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            SpillFailed("cannot read", n < 0 ? errno : EIO);
        got += n;
    }
    return DecodePicture(jpeg);
}

} // namespace pictomill
