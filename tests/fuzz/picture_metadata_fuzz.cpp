// SPDX-License-Identifier: Apache-2.0
// The metadata of arbitrary bytes read and written back as the save does: metadata that cannot
// be read or written is none, whatever the bytes; nothing may crash or throw.

#include "fuzz_target.h"
#include "raster/picture_metadata.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const pictomill::TPictureMetadata metadata = pictomill::ReadPictureMetadata(bytes);
    if (int(pictomill::ReadOrientation(bytes)) != int(metadata.Orientation))
        __builtin_trap(); // the loader and the save would disagree about the picture
    for (const char* format : {"jpeg", "png", "webp", "tiff"})
        pictomill::WithMetadata(bytes, format, metadata);
    return 0;
}
