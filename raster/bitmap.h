// SPDX-License-Identifier: Apache-2.0
#pragma once
// TBitmap: width x height premultiplied 0xAARRGGBB pixels, row 0 at the top.
//
// It wraps a QImage in Format_ARGB32_Premultiplied, whose 32-bit words have exactly our colour
// layout, so pixel views, the canvas (QPainter) and the codecs all share one buffer with no
// conversion. A TBitmap cannot be copied implicitly, only moved or Assign-ed. An Assign-ed copy
// shares the pixels until either bitmap is written (a writable view, the canvas), which first
// gives the writer pixels of its own: a write never shows in another bitmap. So a view must be
// closed before its bitmap is assigned to or handed to someone who may take a copy of it, as
// pixels that change under a view were always a fault.
//
// Sizes are checked before allocating: each side must lie in 0..MaxSide, and an allocation that
// fails raises RasterError instead of handing out a null image.
//
// Every change of size or pixels gives the bitmap a new content stamp, unique in the program's
// run, so whoever last wrote a bitmap can tell later whether anyone else has written it since.

#include <QImage>
#include <QRect>
#include <QSizeF>
#include <cstdint>
#include <functional>

#include "raster/bitmap_data.h"

namespace pictomill {

class TBitmap {
public:
    // The largest side we allocate: 16384 x 16384 premultiplied words is 1 GiB.
    static constexpr int MaxSide = 16384;

    TBitmap() = default;
    // A new bitmap of that size, every pixel transparent black.
    TBitmap(int width, int height);
    // Adopts a picture (from a codec, a resource, a test); it is converted to our pixel format.
    explicit TBitmap(const QImage& image);
    // A width x height bitmap whose pixels `fill` writes itself, through an opaque 32-bit image
    // on them (Format_RGB32, 0xFFRRGGBB: our words for opaque pixels), so that a codec decodes
    // straight into the bitmap. Should `fill` put another image in its place, that image's
    // pixels are adopted as the constructor above adopts them.
    static TBitmap Filled(int width, int height, const std::function<void(QImage& opaque)>& fill);

    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;
    // A moved-from bitmap is empty (0 x 0).
    TBitmap(TBitmap&& other) noexcept;
    TBitmap& operator=(TBitmap&& other) noexcept;

    // Changes whenever the size or a pixel may have changed: a writable view, the canvas, a copy
    // into the bitmap, an assignment. Never repeats, so an equal stamp means untouched content.
    std::uint64_t ContentStamp() const { return stamp_; }

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsEmpty() const { return width_ == 0 || height_ == 0; }

    // Changing a side to a new value clears every pixel to transparent black; setting the size
    // it already has changes nothing.
    void SetWidth(int width) { SetSize(width, Height()); }
    void SetHeight(int height) { SetSize(Width(), height); }
    void SetSize(int width, int height);

    // A copy of size and pixels; the pixels are shared until either bitmap is written. Safe
    // across threads: the first write copies the shared pixels, which nobody writes.
    void Assign(const TBitmap& source);

    // Opens a pixel view. Fails (returns false, view unmapped) only on an empty bitmap.
    bool Map(TMapAccess access, TBitmapData& data);
    // A const bitmap can only be read: Write and ReadWrite fail.
    bool Map(TMapAccess access, TBitmapData& data) const;
    void Unmap(TBitmapData& data) const;

    // Replaces the bitmap by a copy turned by angle degrees, clockwise on screen (y grows down).
    // The new size is the truncated bounding box of the turned corners; outside the turned
    // picture is transparent black, its edges are anti-aliased, resampling is bilinear (see
    // TTurn). Big pictures are turned on all cores; the bytes do not depend on how many.
    void Rotate(double angle);
    // Rotate(angle) followed by CropBitmap of the centre, the same bytes, but turning only the
    // part of the picture that the crop reads (most of the cost of a big turn).
    void RotateKeepingCentre(double angle, QSizeF centre);

    // Copies every pixel of source, no blending. Raises RasterError on unequal sizes, copying
    // nothing.
    void CopyFromBitmap(const TBitmap& source);
    // Copies the pixels of srcRect of source with their top-left at (destX, destY), no blending
    // and no scaling. The rectangle is clipped to the source, then to this bitmap; pixels outside
    // the copied area keep their values.
    void CopyFromBitmap(const TBitmap& source, const QRect& srcRect, int destX, int destY);

    // The pixels as a QImage, for codecs and display. It shares this bitmap's buffer until either
    // side writes (Qt copies on write), so it must not be taken while a writable view is open.
    const QImage& Image() const { return image_; }

private:
    friend class TCanvas;
    // Turns the picture. With needed set (turned coordinates), only that part, grown by two
    // pixels and clipped, is turned and kept; returns where the kept part lies in the turned
    // picture.
    QRect Turn(double angle, const QRectF& needed);
    QImage& PaintDevice() {
        Unshare();
        Touch();
        return image_;
    }
    // Gives the bitmap pixels of its own before a write, when they are shared with a copy.
    void Unshare();
    void Touch() { stamp_ = NewStamp(); }
    static std::uint64_t NewStamp();

    // Kept beside the image because Qt has no empty image with a size: a 40 x 0 bitmap is a
    // null QImage, yet must still say it is 40 wide (SetWidth then SetHeight relies on it).
    int width_ = 0;
    int height_ = 0;
    QImage image_;
    std::uint64_t stamp_ = NewStamp();
};

// A pixel view that closes itself: mapped by the constructor, unmapped by the destructor, so no
// path out of a scope (an early return, an exception) can leave a view open. A const bitmap
// gives a Read view. IsMapped() is false for an empty bitmap, as with Map.
class TScopedBitmapData : public TBitmapData {
public:
    explicit TScopedBitmapData(const TBitmap& bitmap)
        : bitmap_(bitmap) {
        bitmap.Map(TMapAccess::Read, *this);
    }
    TScopedBitmapData(TBitmap& bitmap, TMapAccess access)
        : bitmap_(bitmap) {
        bitmap.Map(access, *this);
    }
    ~TScopedBitmapData() { bitmap_.Unmap(*this); }
    TScopedBitmapData(const TScopedBitmapData&) = delete;
    TScopedBitmapData& operator=(const TScopedBitmapData&) = delete;

private:
    const TBitmap& bitmap_;
};

// Throws RasterError unless width x height is a size we can allocate.
void CheckBitmapSize(int width, int height);

} // namespace pictomill
