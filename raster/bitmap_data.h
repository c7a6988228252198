// SPDX-License-Identifier: Apache-2.0
#pragma once
// A mapped view on a bitmap's pixels: constant-time access with no locking and no conversion.
// Pixels are handed out as stored, premultiplied 0xAARRGGBB words; a non-opaque colour written
// through the view must already be premultiplied.
//
// Coordinates are not checked: 0 <= x < Width and 0 <= y < Height is the caller's loop bound.
// Rows are reached through their own start address (rows may be padded), never as y * width.
//
// Thread contract: several Read views of one bitmap may be used from several threads at once;
// a Write or ReadWrite view belongs to one thread and excludes every other view and the canvas.

#include <cassert>
#include <cstddef>

#include "raster/color.h"

namespace pictomill {

enum class TMapAccess { Read, Write, ReadWrite };

class TBitmapData {
public:
    TBitmapData() = default;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsMapped() const { return bits_ != nullptr; }

    const TAlphaColor* GetScanline(int y) const {
        return reinterpret_cast<const TAlphaColor*>(bits_ + std::ptrdiff_t(y) * bytesPerLine_);
    }
    // Writable only through a Write or ReadWrite view; reading through any view is fine.
    TAlphaColor* GetScanline(int y) {
        return reinterpret_cast<TAlphaColor*>(bits_ + std::ptrdiff_t(y) * bytesPerLine_);
    }

    TAlphaColor GetPixel(int x, int y) const { return GetScanline(y)[x]; }
    void SetPixel(int x, int y, TAlphaColor color) {
        assert(access_ != TMapAccess::Read && "writing through a Read view");
        GetScanline(y)[x] = color;
    }

private:
    friend class TBitmap;

    TBitmapData(unsigned char* bits, std::ptrdiff_t bytesPerLine, int width, int height,
                TMapAccess access)
        : bits_(bits)
        , bytesPerLine_(bytesPerLine)
        , width_(width)
        , height_(height)
        , access_(access) {}

    unsigned char* bits_ = nullptr;
    std::ptrdiff_t bytesPerLine_ = 0;
    int width_ = 0;
    int height_ = 0;
    TMapAccess access_ = TMapAccess::Read;
};

} // namespace pictomill
