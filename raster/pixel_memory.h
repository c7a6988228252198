// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where the pixels of new bitmaps live. Small pictures take Qt's own buffers. Large ones (a few
// megabytes and up, every photograph) get page-aligned anonymous memory advised for transparent
// huge pages: touching a fresh 100 MB picture then costs about fifty page faults instead of
// twenty-five thousand. Fresh memory is still the dearest kind on a virtual machine, where the
// first touch of every page goes through the host: a run's pictures come and go in a few sizes
// (the photograph, its turned copy, the result), so a released buffer is kept for the next
// picture that fits it, and clearing memory already in hand costs a fraction of faulting in new.
//
// Thread contract: any thread may allocate, and any thread may release the last copy of an
// image; the keeping is guarded by a lock taken once per large picture.

#include <QImage>
#include <cstddef>

namespace pictomill {

// A width x height image in Format_ARGB32_Premultiplied. zeroed: every pixel transparent black;
// otherwise the contents are unspecified (for a buffer about to be overwritten whole). A null
// image when the memory cannot be had; sizes are the caller's to check.
QImage AllocatePixels(int width, int height, bool zeroed);

// Large buffers kept for reuse now, and their bytes: for tests and measurements.
struct TPixelMemoryStats {
    int KeptBuffers = 0;
    std::size_t KeptBytes = 0;
};
TPixelMemoryStats PixelMemoryStats();

} // namespace pictomill
