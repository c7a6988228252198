// SPDX-License-Identifier: Apache-2.0
#pragma once
// How much of a photograph's own description (its EXIF and XMP: camera, date, place) the
// drawings the window saves keep: everything, everything but the location, or nothing. Kept
// between runs in Qt's settings (organisation and application "Pictomill", key
// "Saving/PhotoDetails": "keep", "no-location" or "none"); everything until the user chooses.

#include "raster/metadata_choice.h"

namespace pictomill {

TMetadataChoice RememberedMetadataChoice();
void RememberMetadataChoice(TMetadataChoice choice);

} // namespace pictomill
