// SPDX-License-Identifier: Apache-2.0
// The XMP reader on arbitrary packets: the weighing, then exiv2's parse of what is within the
// budget, as the metadata reader meets a packet in a PNG's text chunk, stored plain and
// compressed. A packet within the budget as a whole is never left out.

#include <QtEndian>
#include <array>

#include "fuzz_target.h"
#include "raster/picture_metadata.h"
#include "raster/xmp_budget.h"

namespace {

quint32 Crc(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

QByteArray Chunk(const QByteArray& typeAndData) {
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(quint32(typeAndData.size() - 4), chunk.data());
    chunk += typeAndData;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(Crc(typeAndData), crc.data());
    return chunk + crc;
}

// A 1 x 1 grey PNG carrying `text` as its XMP, zlib-compressed or not.
QByteArray PngWithXmp(const QByteArray& text, bool compressed) {
    static const std::array<unsigned char, 13> header = {0, 0, 0, 1, 0, 0, 0, 1, 8, 0, 0, 0, 0};
    // One row: filter byte and one grey sample, deflated.
    static const QByteArray pixels = qCompress(QByteArray(2, '\0')).mid(4);
    const QByteArray xmp = QByteArray("iTXtXML:com.adobe.xmp\0", 22) +
                           (compressed ? QByteArray("\1\0\0\0", 4) : QByteArray(4, '\0')) +
                           (compressed ? qCompress(text).mid(4) : text);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) +
           Chunk("IHDR" + QByteArray(reinterpret_cast<const char*>(header.data()), 13)) +
           Chunk(xmp) + Chunk("IDAT" + pixels) + Chunk("IEND");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray packet(reinterpret_cast<const char*>(data), qsizetype(size));
    const bool within = pictomill::XmpWithinBudget(packet.toStdString());
    for (const bool compressed : {false, true}) {
        const pictomill::TPictureMetadata metadata =
            pictomill::ReadPictureMetadata(PngWithXmp(packet, compressed));
        if (within && metadata.XmpLeftOut)
            __builtin_trap(); // a packet within it was left out
    }
    return 0;
}
