// SPDX-License-Identifier: Apache-2.0
#pragma once
// How a drawing is saved beyond its format: the encoder's quality and what it keeps of the
// photograph it was made from.

#include "raster/metadata_choice.h"

namespace pictomill {

// The quality JPEG and WebP are written at unless asked otherwise.
inline constexpr int DefaultPictureQuality = 90;

struct TSaveSettings {
    // 1..100 for JPEG and WebP; the other formats are lossless and have none.
    int Quality = DefaultPictureQuality;
    // The source photograph's metadata, written into the drawing (none by default).
    TPictureMetadata Metadata;
    // How much of Metadata the drawing keeps.
    TMetadataChoice Choice = TMetadataChoice::Keep;
};

} // namespace pictomill
