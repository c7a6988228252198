// SPDX-License-Identifier: Apache-2.0
#pragma once
// Weighing an XMP packet before it is parsed. The XMP toolkit under exiv2 looks a new property
// up among its siblings one by one, so a packet of n properties side by side costs n² string
// comparisons: 10,000 take 8 s, 30,000 over a minute, at every reading and writing. exiv2
// parses a file's packet as soon as it reads the file, so the packets are weighed in the file's
// bytes first, and one beyond the budget is left out: the photograph's captions are not worth a
// minute of the user's time, nor a stalled batch.
//
// The weighing is one pass over the packet's tags, in time linear in its length.

#include <QByteArray>
#include <string_view>

namespace pictomill {

// Whether parsing this XMP packet is within the budget: at most MaxXmpSiblings properties side
// by side (every property of the top level counting as siblings, since the toolkit gathers them
// by schema) and at most MaxXmpNodes properties, attributes and array items in all.
inline constexpr long long MaxXmpSiblings = 1000;
inline constexpr long long MaxXmpNodes = 20000;
bool XmpWithinBudget(std::string_view packet);

// A picture file's bytes, for reading its metadata, with every XMP packet beyond the budget
// taken out: a packet stored as text (JPEG, WebP, TIFF, PNG's plain iTXt) is overwritten with
// spaces, which keeps every offset and length of the file; a PNG's compressed one loses its
// chunk. `bytes` itself when every packet is within the budget, and then leftOut (when given)
// is false.
QByteArray WithoutCostlyXmp(const QByteArray& bytes, bool* leftOut = nullptr);

} // namespace pictomill
