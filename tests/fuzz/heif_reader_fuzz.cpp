// SPDX-License-Identifier: Apache-2.0
// The HEIF reader on arbitrary bytes: libheif's parsing of the boxes, the claims judged before
// decoding, the decoding itself, and the metadata read beside it. A picture within the 8192
// limit or a PictureFileError are both fine; nothing else is. An input that does not begin
// with an ftyp box is given one, so that every input reaches libheif.

#include "fuzz_target.h"
#include "raster/heif_decoding.h"
#include "raster/picture_file.h"
#include "raster/picture_metadata.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (bytes.mid(4, 4) != "ftyp")
        bytes.prepend(QByteArray("\0\0\0\x18"
                                 "ftypheic\0\0\0\0mif1heic",
                                 24));
    pictomill::HeifPictureSize(bytes);
    pictomill::ReadPictureMetadata(bytes);
    try {
        const pictomill::TBitmap picture =
            pictomill::LoadPictureBytes(bytes, QStringLiteral("fuzz.heic"));
        if (picture.Width() > pictomill::MaxDecodedSide ||
            picture.Height() > pictomill::MaxDecodedSide)
            __builtin_trap(); // the 8192 limit was not applied
    } catch (const pictomill::PictureFileError&) {
    }
    return 0;
}
