// SPDX-License-Identifier: Apache-2.0
#pragma once
// How much of the photograph's own description a drawing keeps. Drawings are made to be shared,
// and a photograph's EXIF often holds where it was taken: every front door offers to leave that
// out, or to leave out everything the photograph said of itself.

#include <QString>
#include <optional>

#include "raster/picture_metadata.h"

namespace pictomill {

enum class TMetadataChoice {
    Keep,       // everything the drawing keeps of the photograph (picture_metadata.h)
    NoLocation, // the same without the GPS position
    None,       // no EXIF and no XMP; the sRGB tag of a converted photograph stays, as it is
                // about the drawing's own colours
};

// The metadata a drawing saved under `choice` carries.
TPictureMetadata ChosenMetadata(const TPictureMetadata& metadata, TMetadataChoice choice);

// "keep", "no-location" and "none": the names settings files and Python use.
const char* MetadataChoiceName(TMetadataChoice choice);
std::optional<TMetadataChoice> FindMetadataChoice(const QString& name);

} // namespace pictomill
