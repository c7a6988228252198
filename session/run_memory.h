// SPDX-License-Identifier: Apache-2.0
#pragma once
// How much memory a full run takes, so that a batch can tell how many pictures fit side by side.

#include <QSize>
#include <QString>
#include <cstdint>

#include "effects/host/effect_info.h"

namespace pictomill {

// Peak bytes of the full run of `effect` (or the surface drawing) on a picture decoded at
// `decoded`, the decoded picture and the encoded result included. An estimate from the working
// bitmaps each effect holds at once, on the generous side.
std::uint64_t EstimatedRunBytes(EffectId effect, bool surfaceDrawing, QSize decoded);

// The size a picture file decodes at (the 8192 limit applied), read from its header alone; the
// largest decodable size when the header does not tell, so that an unknown picture is never
// counted as small.
QSize DecodedSizeOf(const QString& file);

// Memory the system can give without swapping now (MemAvailable), or half the physical memory
// when that is not known; less when a control group's limit leaves less (cgroup_memory.h).
std::uint64_t AvailableMemory();

} // namespace pictomill
