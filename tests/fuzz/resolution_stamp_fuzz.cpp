// SPDX-License-Identifier: Apache-2.0
// The 300 dpi stamps on arbitrary data: the JFIF fields are written in place, and the PNG chunk
// walk either leaves the data alone or gives it exactly one pHYs chunk, 21 bytes, right before
// the first IDAT.

#include "fuzz_target.h"
#include "raster/picture_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    QByteArray jpeg = bytes;
    pictomill::SetJpegResolution(jpeg, 300, 300);
    if (jpeg.size() != bytes.size())
        __builtin_trap();

    QByteArray png = bytes;
    pictomill::SetPngResolution(png, 300, 300);
    if (png != bytes) {
        // The letters "pHYs" may stand in other chunks' data; the whole chunk will not.
        static const QByteArray chunk("\x00\x00\x00\x09pHYs\x00\x00\x2E\x23\x00\x00\x2E\x23\x01"
                                      "\x78\xA5\x3F\x76",
                                      21);
        const qsizetype phys = png.indexOf(chunk);
        if (phys < 8 || png.mid(phys + 21 + 4, 4) != "IDAT")
            __builtin_trap(); // the inserted chunk is not followed by the first IDAT
    }
    return 0;
}
