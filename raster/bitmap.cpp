// SPDX-License-Identifier: Apache-2.0
#include "raster/bitmap.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <utility>

#include "raster/pixel_memory.h"
#include "raster/raster_error.h"

namespace pictomill {

namespace {

constexpr QImage::Format PixelFormat = QImage::Format_ARGB32_Premultiplied;

std::string SizeText(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

// zeroed: every pixel transparent black; otherwise the caller overwrites every pixel.
QImage AllocateImage(int width, int height, bool zeroed = true) {
    CheckBitmapSize(width, height);
    if (width == 0 || height == 0)
        return QImage(width, height, PixelFormat);
    QImage image = AllocatePixels(width, height, zeroed);
    if (image.isNull())
        throw RasterError("cannot create a " + SizeText(width, height) +
                          " picture: not enough memory");
    return image;
}

// The pixels of a 32-bit image in memory of our own, from the pool.
QImage PooledCopy(const QImage& pixels) {
    QImage copy = AllocateImage(pixels.width(), pixels.height(), false);
    const std::size_t rowBytes = std::size_t(pixels.width()) * sizeof(TAlphaColor);
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(copy.scanLine(y), pixels.constScanLine(y), rowBytes);
    return copy;
}

} // namespace

std::uint64_t TBitmap::NewStamp() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void CheckBitmapSize(int width, int height) {
    if (width < 0 || height < 0)
        throw RasterError("cannot create a " + SizeText(width, height) +
                          " picture: a side is negative");
    if (width > TBitmap::MaxSide || height > TBitmap::MaxSide)
        throw RasterError("cannot create a " + SizeText(width, height) +
                          " picture: the largest side is " + std::to_string(TBitmap::MaxSide) +
                          " pixels");
}

TBitmap::TBitmap(int width, int height)
    : width_(width)
    , height_(height)
    , image_(AllocateImage(width, height)) {}

TBitmap::TBitmap(const QImage& image) {
    CheckBitmapSize(image.width(), image.height());
    // Opaque 32-bit pixels (0xFFRRGGBB) are already our words; anything else is converted first.
    const bool ours =
        image.format() == QImage::Format_RGB32 || image.format() == PixelFormat || image.isNull();
    const QImage converted = ours ? image : image.convertToFormat(PixelFormat);
    if (converted.isNull() && !image.isNull())
        throw RasterError("cannot convert a " + SizeText(image.width(), image.height()) +
                          " picture: not enough memory");
    // Only the pixels come along, into memory of our own: a colour profile or a comment of the
    // file it was read from would resurface, stale, in every file written from this bitmap.
    width_ = image.width();
    height_ = image.height();
    image_ = PooledCopy(converted);
}

TBitmap TBitmap::Filled(int width, int height, const std::function<void(QImage& opaque)>& fill) {
    TBitmap bitmap;
    bitmap.width_ = width;
    bitmap.height_ = height;
    bitmap.image_ = AllocateImage(width, height, false);
    QImage opaque(bitmap.image_.bits(), width, height, bitmap.image_.bytesPerLine(),
                  QImage::Format_RGB32);
    const uchar* pixels = opaque.constBits();
    fill(opaque);
    if (opaque.constBits() == pixels && opaque.format() == QImage::Format_RGB32 &&
        opaque.size() == QSize(width, height))
        return bitmap;
    return TBitmap(opaque);
}

TBitmap::TBitmap(TBitmap&& other) noexcept
    : width_(std::exchange(other.width_, 0))
    , height_(std::exchange(other.height_, 0))
    , image_(std::move(other.image_))
    , stamp_(std::exchange(other.stamp_, NewStamp())) {}

TBitmap& TBitmap::operator=(TBitmap&& other) noexcept {
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    image_ = std::move(other.image_);
    // The content that arrives is new to this bitmap whatever its past.
    stamp_ = NewStamp();
    other.Touch();
    return *this;
}

void TBitmap::SetSize(int width, int height) {
    if (width == Width() && height == Height())
        return;
    image_ = AllocateImage(width, height);
    width_ = width;
    height_ = height;
    Touch();
}

void TBitmap::Assign(const TBitmap& source) {
    if (&source == this)
        return;
    // Most copies are only read (a worker's private copy of the picture, the result shown before
    // a run draws), so the pixels are shared until either bitmap writes.
    image_ = source.image_;
    width_ = source.width_;
    height_ = source.height_;
    Touch();
}

void TBitmap::Unshare() {
    if (image_.isNull() || image_.isDetached())
        return;
    // Qt would copy on write too, but into fresh heap memory; ours comes from the pool.
    image_ = PooledCopy(image_);
}

bool TBitmap::Map(TMapAccess access, TBitmapData& data) {
    if (IsEmpty()) {
        data = TBitmapData();
        return false;
    }
    if (access == TMapAccess::Read)
        return std::as_const(*this).Map(access, data);
    Unshare();
    Touch();
    data = TBitmapData(image_.bits(), image_.bytesPerLine(), Width(), Height(), access);
    return true;
}

bool TBitmap::Map(TMapAccess access, TBitmapData& data) const {
    data = TBitmapData();
    if (IsEmpty() || access != TMapAccess::Read)
        return false;
    // constBits() neither detaches nor writes any bookkeeping, so read views may be opened
    // from several threads at once.
    data = TBitmapData(const_cast<unsigned char*>(image_.constBits()), image_.bytesPerLine(),
                       Width(), Height(), access);
    return true;
}

void TBitmap::Unmap(TBitmapData& data) const {
    // Writes go straight to the buffer, so there is nothing to flush; closing the view only
    // guards against a stale pointer being used afterwards.
    data = TBitmapData();
}

void TBitmap::CopyFromBitmap(const TBitmap& source) {
    if (source.Width() != Width() || source.Height() != Height())
        throw RasterError("cannot copy a " + SizeText(source.Width(), source.Height()) +
                          " picture into a " + SizeText(Width(), Height()) +
                          " one: the sizes differ");
    CopyFromBitmap(source, QRect(0, 0, Width(), Height()), 0, 0);
}

void TBitmap::CopyFromBitmap(const TBitmap& source, const QRect& srcRect, int destX, int destY) {
    // Clip to the source first, then shift the destination by what was cut off the top-left.
    QRect src = srcRect.intersected(QRect(0, 0, source.Width(), source.Height()));
    if (src.isEmpty())
        return;
    destX += src.left() - srcRect.left();
    destY += src.top() - srcRect.top();

    // Then clip the placed rectangle to this bitmap, and the source with it.
    const QRect placed =
        QRect(destX, destY, src.width(), src.height()).intersected(QRect(0, 0, Width(), Height()));
    if (placed.isEmpty())
        return;
    src = QRect(src.left() + placed.left() - destX, src.top() + placed.top() - destY,
                placed.width(), placed.height());

    // The writable view first: opening it may detach our buffer, and a copy within one bitmap
    // must read from the buffer it writes.
    TBitmapData to;
    TBitmapData from;
    Map(TMapAccess::Write, to);
    source.Map(TMapAccess::Read, from);
    const std::size_t rowBytes = std::size_t(placed.width()) * sizeof(TAlphaColor);
    for (int row = 0; row < placed.height(); ++row) {
        // memmove: a block copied within one bitmap may overlap itself.
        std::memmove(to.GetScanline(placed.top() + row) + placed.left(),
                     from.GetScanline(src.top() + row) + src.left(), rowBytes);
    }
    Unmap(to);
    source.Unmap(from);
}

} // namespace pictomill
