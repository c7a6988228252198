// SPDX-License-Identifier: Apache-2.0
#include "raster/pixel_memory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <sys/mman.h>
#include <vector>

#include "raster/parallel_rows.h"

namespace pictomill {

namespace {

constexpr QImage::Format PixelFormat = QImage::Format_ARGB32_Premultiplied;
constexpr std::size_t HugePage = std::size_t(2) << 20;
// Below this a picture's page faults are too few to matter, and Qt's allocator reuses memory.
constexpr std::size_t LargeBuffer = std::size_t(4) << 20;

// Released buffers kept for reuse: a few, within a budget, so that a run's working set is
// served again while the memory held beyond the pictures in use stays bounded. A run works
// with about four large buffers, and a batch has a picture in flight on every core.
constexpr std::size_t KeptBudget = std::size_t(512) << 20;
const std::size_t KeptBuffersAtMost = 4 * std::size_t(MachineCores());

struct TMapping {
    void* address;
    std::size_t length;
};

class TKeptBuffers {
public:
    // The smallest kept buffer of at least `length` bytes and not more than twice that (a far
    // larger one is worth more to a later, larger picture); nullptr when none fits.
    TMapping* Take(std::size_t length) {
        const std::lock_guard lock(mutex_);
        auto best = kept_.end();
        for (auto it = kept_.begin(); it != kept_.end(); ++it)
            if ((*it)->length >= length && (*it)->length <= 2 * length &&
                (best == kept_.end() || (*it)->length < (*best)->length))
                best = it;
        if (best == kept_.end())
            return nullptr;
        TMapping* mapping = *best;
        kept_.erase(best);
        bytes_ -= mapping->length;
        return mapping;
    }

    // Keeps a released buffer, making room by returning the smallest kept ones to the system.
    void Give(TMapping* mapping) {
        std::vector<TMapping*> unmapped;
        {
            const std::lock_guard lock(mutex_);
            kept_.push_back(mapping);
            bytes_ += mapping->length;
            std::sort(kept_.begin(), kept_.end(),
                      [](const TMapping* a, const TMapping* b) { return a->length > b->length; });
            while (bytes_ > KeptBudget || kept_.size() > KeptBuffersAtMost) {
                unmapped.push_back(kept_.back());
                bytes_ -= kept_.back()->length;
                kept_.pop_back();
            }
        }
        for (TMapping* m : unmapped) {
            munmap(m->address, m->length);
            delete m;
        }
    }

    TPixelMemoryStats Stats() {
        const std::lock_guard lock(mutex_);
        return {int(kept_.size()), bytes_};
    }

private:
    std::mutex mutex_;
    std::vector<TMapping*> kept_; // largest first
    std::size_t bytes_ = 0;
};

// Never destroyed: images may be released by static destructors after it would be.
TKeptBuffers& Kept() {
    static auto* kept = new TKeptBuffers;
    return *kept;
}

void ReleaseMapping(void* info) {
    Kept().Give(static_cast<TMapping*>(info));
}

// Anonymous memory of at least `bytes`, starting on a huge-page boundary so the kernel can back
// it with huge pages from its first byte; nullptr when the system refuses.
TMapping* MapHugePages(std::size_t bytes) {
    const std::size_t length = (bytes + HugePage - 1) / HugePage * HugePage;
    void* raw = mmap(nullptr, length + HugePage, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    // Trim the slack before and after the aligned part.
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + HugePage - 1) / HugePage * HugePage;
    if (aligned > start)
        munmap(raw, aligned - start);
    const std::size_t tail = (start + length + HugePage) - (aligned + length);
    if (tail > 0)
        munmap(reinterpret_cast<void*>(aligned + length), tail);
    void* address = reinterpret_cast<void*>(aligned);
    madvise(address, length, MADV_HUGEPAGE); // advice only: without it the memory still works
    return new TMapping{address, length};
}

} // namespace

QImage AllocatePixels(int width, int height, bool zeroed) {
    const std::size_t bytesPerLine = std::size_t(width) * 4;
    const std::size_t bytes = bytesPerLine * std::size_t(height);
    if (bytes >= LargeBuffer) {
        TMapping* mapping = Kept().Take(bytes);
        if (mapping && zeroed)
            std::memset(mapping->address, 0, bytes); // fresh mappings arrive zeroed
        if (!mapping)
            mapping = MapHugePages(bytes);
        if (mapping) {
            return QImage(static_cast<uchar*>(mapping->address), width, height,
                          qsizetype(bytesPerLine), PixelFormat, ReleaseMapping, mapping);
        }
    }
    QImage image(width, height, PixelFormat);
    if (zeroed && !image.isNull())
        image.fill(0u);
    return image;
}

TPixelMemoryStats PixelMemoryStats() {
    return Kept().Stats();
}

} // namespace pictomill
