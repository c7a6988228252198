// SPDX-License-Identifier: Apache-2.0
// The WebP container check on arbitrary bytes after a RIFF WebP header: the chunk walk, the
// canvas against its frames, and the file-length bound, none of which may read past the bytes
// or loop. The input's own first 12 bytes are replaced by the header when they are not one, so
// that every input reaches the walk.

#include "fuzz_target.h"
#include "raster/picture_damage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WEBP")
        bytes = QByteArray("RIFF\0\0\0\0WEBP", 12) + bytes.mid(12);
    pictomill::FindPictureDamage(bytes);
    for (const qint64 fileSize : {qint64(bytes.size()), qint64(1) << 40})
        pictomill::OversizedFileDamage(bytes, fileSize);
    return 0;
}
