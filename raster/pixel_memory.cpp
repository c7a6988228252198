#include "pixel_memory.h"

#include <cstddef>
#include <cstdint>
#include <sys/mman.h>

namespace pictomill {

namespace {

constexpr QImage::Format PixelFormat = QImage::Format_ARGB32_Premultiplied;
constexpr std::size_t HugePage = std::size_t(2) << 20;
// Below this a picture's page faults are too few to matter, and Qt's allocator reuses memory.
constexpr std::size_t LargeBuffer = std::size_t(4) << 20;

struct TMapping {
    void* address;
    std::size_t length;
};

void ReleaseMapping(void* info) {
    auto* mapping = static_cast<TMapping*>(info);
    munmap(mapping->address, mapping->length);
    delete mapping;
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
        if (TMapping* mapping = MapHugePages(bytes)) {
            return QImage(static_cast<uchar*>(mapping->address), width, height,
                          qsizetype(bytesPerLine), PixelFormat, ReleaseMapping, mapping);
        }
    }
    QImage image(width, height, PixelFormat);
    if (zeroed && !image.isNull())
        image.fill(0u);
    return image;
}

} // namespace pictomill
