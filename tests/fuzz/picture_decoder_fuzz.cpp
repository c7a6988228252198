// SPDX-License-Identifier: Apache-2.0
// The picture loader on arbitrary bytes: the structure checks, then Qt's decoders with the 8192
// limit. A picture or a PictureFileError are both fine; nothing else is.

#include "fuzz_target.h"
#include "raster/picture_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const pictomill::TBitmap picture = pictomill::LoadPictureBytes(bytes, QStringLiteral("fuzz"));
        if (picture.Width() > pictomill::MaxDecodedSide || picture.Height() > pictomill::MaxDecodedSide)
            __builtin_trap(); // the 8192 limit was not applied
    } catch (const pictomill::PictureFileError&) {
    }
    return 0;
}
