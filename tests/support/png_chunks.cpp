// SPDX-License-Identifier: Apache-2.0
#include "support/png_chunks.h"

#include <array>

namespace pictomill::testing {

namespace {

// Splits a PNG into its chunks and checks its structure on the way. ReadPngChunks walks on from
// the signature, reading lengths and stored checksums with BigEndian and working each checksum out
// again with Crc32. It stops at the first fault, with the error set and the chunks before it kept;
// the first and last types are checked once the walk is done.
quint32 Crc32(const QByteArray& bytes) {
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (char byte : bytes)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

quint32 BigEndian(const QByteArray& bytes, qsizetype at) {
    quint32 v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | quint8(bytes[at + i]);
    return v;
}

} // namespace

PngReadResult ReadPngChunks(const QByteArray& png) {
    PngReadResult result;
    if (!png.startsWith("\x89PNG\r\n\x1a\n")) {
        result.error = QStringLiteral("no PNG signature");
        return result;
    }
    qsizetype at = 8;
    while (at < png.size()) {
        // A chunk takes at least 12 bytes: 4 each for length, type and CRC.
        if (at + 12 > png.size()) {
            result.error = QStringLiteral("truncated chunk at %1").arg(at);
            return result;
        }
        // The length is checked against the file before anything is read by it.
        const qsizetype length = BigEndian(png, at);
        if (at + 12 + length > png.size()) {
            result.error = QStringLiteral("chunk at %1 runs past the end").arg(at);
            return result;
        }
        // The CRC covers type and data but not the length.
        const QByteArray typeAndData = png.mid(at + 4, 4 + length);
        if (Crc32(typeAndData) != BigEndian(png, at + 8 + length)) {
            result.error = QStringLiteral("bad CRC in %1 chunk at %2")
                               .arg(QString::fromLatin1(typeAndData.left(4)))
                               .arg(at);
            return result;
        }
        result.chunks.push_back({typeAndData.left(4), at, typeAndData.mid(4)});
        // An IHDR with 13 bytes of data moves at from 8 to 33.
        at += 12 + length;
    }
    // The empty test comes first because front() needs a chunk; a bare signature is reported here.
    if (result.chunks.empty() || result.chunks.front().type != "IHDR")
        result.error = QStringLiteral("IHDR is not the first chunk");
    else if (result.chunks.back().type != "IEND")
        result.error = QStringLiteral("IEND is not the last chunk");
    return result;
}

} // namespace pictomill::testing
