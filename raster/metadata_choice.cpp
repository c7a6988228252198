// SPDX-License-Identifier: Apache-2.0
#include "raster/metadata_choice.h"

#include <iterator>

namespace pictomill {

namespace {

// Cuts a photograph's metadata down to what a choice allows, and turns choices into their names
// and back. Both directions go by position in Names, so its order must match the enumerators of
// TMetadataChoice.
constexpr const char* Names[] = {"keep", "no-location", "none"};

} // namespace

TPictureMetadata ChosenMetadata(const TPictureMetadata& metadata, TMetadataChoice choice) {
    switch (choice) {
    case TMetadataChoice::Keep:
        break;
    case TMetadataChoice::NoLocation:
        return WithoutLocation(metadata);
    case TMetadataChoice::None: {
        // Starts empty, so a field added to TPictureMetadata is dropped here unless it is copied
        // too.
        TPictureMetadata bare;
        bare.ColourProfile = metadata.ColourProfile;
        bare.Orientation = metadata.Orientation;
        return bare;
    }
    }
    return metadata;
}

const char* MetadataChoiceName(TMetadataChoice choice) {
    return Names[std::size_t(choice)];
}

std::optional<TMetadataChoice> FindMetadataChoice(const QString& name) {
    for (std::size_t k = 0; k < std::size(Names); ++k)
        if (name == QLatin1String(Names[k]))
            return TMetadataChoice(k);
    return std::nullopt;
}

} // namespace pictomill
