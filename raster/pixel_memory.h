#pragma once
// Where the pixels of new bitmaps live. Small pictures take Qt's own buffers. Large ones (a few
// megabytes and up, every photograph) get page-aligned anonymous memory advised for transparent
// huge pages: touching a fresh 100 MB picture then costs about fifty page faults instead of
// twenty-five thousand, and on this kind of machine those faults cost more than the effects
// themselves. Such memory arrives zeroed from the system, so no clearing pass is needed either.

#include <QImage>

namespace pictomill {

// A width x height image in Format_ARGB32_Premultiplied. zeroed: every pixel transparent black;
// otherwise the contents are unspecified (for a buffer about to be overwritten whole). A null
// image when the memory cannot be had; sizes are the caller's to check.
QImage AllocatePixels(int width, int height, bool zeroed);

} // namespace pictomill
