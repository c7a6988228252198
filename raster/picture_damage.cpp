// SPDX-License-Identifier: Apache-2.0
#include "raster/picture_damage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace pictomill {

namespace {

// Bounds-checked reading of the file's bytes; a read past the end yields nothing.
class TBytes {
public:
    explicit TBytes(const QByteArray& bytes)
        : data_(reinterpret_cast<const unsigned char*>(bytes.constData()))
        , size_(std::uint64_t(bytes.size())) {}

    std::uint64_t Size() const { return size_; }
    bool Has(std::uint64_t at, std::uint64_t count) const {
        return at <= size_ && count <= size_ - at;
    }
    std::optional<unsigned> U8(std::uint64_t at) const {
        return Has(at, 1) ? std::optional<unsigned>(data_[at]) : std::nullopt;
    }
    std::optional<std::uint32_t> BigEndian(std::uint64_t at, int count) const {
        return Read(at, count, false);
    }
    std::optional<std::uint32_t> LittleEndian(std::uint64_t at, int count) const {
        return Read(at, count, true);
    }
    const unsigned char* At(std::uint64_t at) const { return data_ + at; }
    // The offset of the first `byte` from `at` on, or Size() when there is none.
    std::uint64_t Find(unsigned char byte, std::uint64_t at) const {
        if (at >= size_)
            return size_;
        const void* found = std::memchr(data_ + at, byte, size_ - at);
        return found ? std::uint64_t(static_cast<const unsigned char*>(found) - data_) : size_;
    }

private:
    std::optional<std::uint32_t> Read(std::uint64_t at, int count, bool little) const {
        if (!Has(at, std::uint64_t(count)))
            return std::nullopt;
        std::uint32_t value = 0;
        for (int k = 0; k < count; ++k)
            value |= std::uint32_t(data_[at + std::uint64_t(little ? k : count - 1 - k)])
                     << (8 * k);
        return value;
    }

    const unsigned char* data_;
    std::uint64_t size_;
};

QString EndsEarly() {
    return QStringLiteral("it ends before its picture data does");
}

QString ClaimsTooMuch(std::uint64_t width, std::uint64_t height, std::uint64_t bytes) {
    return QStringLiteral("its header claims %1 x %2 pixels, more than its %3 bytes of picture "
                          "data can hold")
        .arg(width)
        .arg(height)
        .arg(bytes);
}

// --- JPEG -------------------------------------------------------------------------------------

struct TJpegComponent {
    unsigned id = 0, h = 1, v = 1;
};

struct TJpegFrame {
    std::uint64_t width = 0, height = 0;
    unsigned hMax = 1, vMax = 1;
    std::vector<TJpegComponent> components;
    bool arithmetic = false, progressive = false, lossless = false;

    std::uint64_t Mcus() const {
        return ((width + 8 * hMax - 1) / (8 * hMax)) * ((height + 8 * vMax - 1) / (8 * vMax));
    }
    // The blocks of one component: its share of the picture, in whole blocks.
    std::uint64_t Blocks(const TJpegComponent& c) const {
        const std::uint64_t w = (width * c.h + hMax - 1) / hMax;
        const std::uint64_t h = (height * c.v + vMax - 1) / vMax;
        return ((w + 7) / 8) * ((h + 7) / 8);
    }
};

TJpegFrame ReadJpegFrame(const TBytes& jpeg, std::uint64_t at, std::uint32_t length,
                         unsigned marker) {
    TJpegFrame frame;
    frame.height = *jpeg.BigEndian(at + 3, 2);
    frame.width = *jpeg.BigEndian(at + 5, 2);
    const unsigned count = *jpeg.U8(at + 7);
    for (unsigned c = 0; c < count && 8 + 3 * c + 2 < length; ++c) {
        const unsigned sampling = *jpeg.U8(at + 9 + 3 * c);
        TJpegComponent component{*jpeg.U8(at + 8 + 3 * c), std::max(1u, sampling >> 4),
                                 std::max(1u, sampling & 15)};
        frame.hMax = std::max(frame.hMax, component.h);
        frame.vMax = std::max(frame.vMax, component.v);
        frame.components.push_back(component);
    }
    frame.arithmetic = marker >= 0xC8; // SOF9 and above
    frame.progressive = (marker & 3) == 2;
    frame.lossless = (marker & 3) == 3;
    return frame;
}

// The blocks a scan codes, and the fewest arithmetic-coder decisions they take: every block of
// every scan codes at least one (a DC difference, a DC refinement bit or an end of block), and
// a sequential scan's block both its DC difference and its end of block.
std::uint64_t ArithmeticDecisions(const TJpegFrame& frame, const TBytes& jpeg, std::uint64_t at) {
    const unsigned count = jpeg.U8(at + 2).value_or(0);
    const unsigned spectralEnd = jpeg.U8(at + 3 + 2 * count + 1).value_or(0);
    const std::uint64_t perBlock = !frame.progressive && spectralEnd > 0 ? 2 : 1;
    std::uint64_t blocks = 0;
    for (unsigned k = 0; k < count; ++k) {
        const unsigned id = jpeg.U8(at + 3 + 2 * k).value_or(0);
        for (const TJpegComponent& c : frame.components)
            if (c.id == id)
                blocks += count == 1 ? frame.Blocks(c) : frame.Mcus() * c.h * c.v;
    }
    return blocks * perBlock;
}

// The shortest code of each Huffman table the segments so far have defined (0: none yet), by
// class (DC, AC) and slot. A table not defined is taken at one bit: libjpeg fills a missing one
// with its standard table, whose shortest code has two.
struct THuffmanShortest {
    std::array<std::array<unsigned, 4>, 2> bits{};

    unsigned Of(unsigned tableClass, unsigned slot) const {
        const unsigned b = bits[tableClass & 1][slot & 3];
        return b > 0 ? b : 1;
    }
};

// Reads the tables of a DHT segment: each has its class and slot, the number of codes of each
// length from 1 to 16, then its symbols.
void ReadHuffmanTables(const TBytes& jpeg, std::uint64_t at, std::uint32_t length,
                       THuffmanShortest& shortest) {
    const std::uint64_t end = at + length;
    for (std::uint64_t table = at + 2; table + 17 <= end;) {
        const unsigned id = *jpeg.U8(table);
        unsigned first = 0, symbols = 0;
        for (unsigned bits = 1; bits <= 16; ++bits) {
            const unsigned count = *jpeg.U8(table + bits);
            if (count > 0 && first == 0)
                first = bits;
            symbols += count;
        }
        shortest.bits[(id >> 4) & 1][id & 3] = first;
        table += 17 + symbols;
    }
}

// The fewest bits a Huffman-coded scan's data can take. Every block of a sequential scan codes
// its DC difference and then at least one AC code (the end of block, or the last coefficient);
// every block of a progressive scan's first DC pass codes its DC difference, and of a DC
// refinement pass one bit. Progressive AC passes may end a run of thousands of blocks in one
// code, so they count nothing.
std::uint64_t HuffmanBits(const TJpegFrame& frame, const THuffmanShortest& shortest,
                          const TBytes& jpeg, std::uint64_t at) {
    const unsigned count = jpeg.U8(at + 2).value_or(0);
    const std::uint64_t spectra = at + 3 + 2 * std::uint64_t(count);
    const unsigned spectralStart = jpeg.U8(spectra).value_or(0);
    const unsigned spectralEnd = jpeg.U8(spectra + 1).value_or(0);
    const unsigned approximationHigh = jpeg.U8(spectra + 2).value_or(0) >> 4;
    if (frame.progressive && spectralStart > 0)
        return 0;
    std::uint64_t bits = 0;
    for (unsigned k = 0; k < count; ++k) {
        const unsigned id = jpeg.U8(at + 3 + 2 * k).value_or(0);
        const unsigned tables = jpeg.U8(at + 4 + 2 * k).value_or(0);
        std::uint64_t perBlock = shortest.Of(0, tables >> 4);
        if (frame.progressive && approximationHigh > 0)
            perBlock = 1;
        else if (!frame.progressive && spectralEnd > 0)
            perBlock += shortest.Of(1, tables & 15);
        for (const TJpegComponent& c : frame.components)
            if (c.id == id)
                bits += perBlock * (count == 1 ? frame.Blocks(c) : frame.Mcus() * c.h * c.v);
    }
    return bits;
}

// The arithmetic coder's best rate: its most confident state (probability estimate 1 in
// 2^16) renormalises, writing one bit, at least once per 2^15 decisions. Its encoder drops the
// zero bytes at the end of a scan, so a picture of one flat colour could code in less; no
// writer makes such a file of a size that matters here, while a frame header grown over a few
// bytes of data would decode gigabytes of noise.
constexpr std::uint64_t ArithmeticDecisionsPerBit = 1u << 15;
// Slack for the coder's start and flush, per scan.
constexpr std::uint64_t ArithmeticSlackBits = 64;

struct TJpegWalk {
    QString damage;
    std::uint64_t end = 0; // just past the end-of-image marker
};

// Walks the segments to the end-of-image marker, adding up the entropy-coded data of every
// scan. With Huffman coding each scan's blocks need at least the bits of their tables' shortest
// codes (HuffmanBits); with arithmetic coding each scan's data bounds the decisions it can hold.
TJpegWalk WalkJpeg(const TBytes& jpeg) {
    std::uint64_t at = 2;
    TJpegFrame frame;
    THuffmanShortest shortest;
    std::uint64_t entropyBytes = 0, decisions = 0, decisionBits = 0, huffmanBits = 0;
    for (;;) {
        while (jpeg.U8(at) && *jpeg.U8(at) != 0xFF) // stray bytes: libjpeg skips them too
            ++at;
        while (jpeg.U8(at) == 0xFFu)
            ++at;
        const auto marker = jpeg.U8(at++);
        if (!marker)
            return {EndsEarly()};
        if (*marker == 0xD9) // end of image
            break;
        if (*marker == 0xD8 || *marker == 0x01 || (*marker >= 0xD0 && *marker <= 0xD7))
            continue; // markers without a segment
        const auto length = jpeg.BigEndian(at, 2);
        if (!length || *length < 2 || !jpeg.Has(at, *length))
            return {EndsEarly()};
        const bool isFrame = *marker >= 0xC0 && *marker <= 0xCF && *marker != 0xC4 &&
                             *marker != 0xC8 && *marker != 0xCC;
        if (isFrame && *length >= 8)
            frame = ReadJpegFrame(jpeg, at, *length, *marker);
        if (*marker == 0xC4)
            ReadHuffmanTables(jpeg, at, *length, shortest);
        const std::uint64_t header = at;
        at += *length;
        if (*marker != 0xDA) // start of scan: its entropy-coded data follows the header
            continue;
        // The data runs to the next marker that is neither a stuffed 0xFF00 nor a restart.
        const std::uint64_t start = at;
        for (;;) {
            at = jpeg.Find(0xFF, at);
            const auto next = jpeg.U8(at + 1);
            if (!next)
                return {EndsEarly()};
            if (*next != 0x00 && *next != 0xFF && !(*next >= 0xD0 && *next <= 0xD7))
                break;
            at += *next == 0xFF ? 1 : 2; // a fill byte may precede the marker
        }
        entropyBytes += at - start;
        if (frame.arithmetic && !frame.lossless) {
            decisions += ArithmeticDecisions(frame, jpeg, header);
            decisionBits += (at - start) * 8 + ArithmeticSlackBits;
        } else if (!frame.lossless) {
            huffmanBits += HuffmanBits(frame, shortest, jpeg, header);
        }
    }
    const std::uint64_t end = at;
    // Every MCU codes at least one DC difference of at least one bit, scans or no scans.
    const std::uint64_t fewestBits = std::max(huffmanBits, frame.Mcus());
    if (!frame.arithmetic && !frame.lossless && entropyBytes * 8 < fewestBits)
        return {ClaimsTooMuch(frame.width, frame.height, entropyBytes), end};
    // In floating point: 65535 x 65535 pixels in 4 x 4 blocks of four scans overflow nothing,
    // but the bound's product with 2^15 might.
    if (frame.arithmetic &&
        double(decisions) > double(decisionBits) * double(ArithmeticDecisionsPerBit))
        return {ClaimsTooMuch(frame.width, frame.height, entropyBytes), end};
    return {QString(), end};
}

QString JpegDamage(const TBytes& jpeg) {
    return WalkJpeg(jpeg).damage;
}

// --- PNG --------------------------------------------------------------------------------------

std::uint32_t Crc32(const unsigned char* data, std::uint64_t size) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint64_t k = 0; k < size; ++k)
        crc = table[(crc ^ data[k]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Deflate cannot shrink data by more than 1032 to 1 (a 258-byte match in two one-bit codes).
constexpr std::uint64_t DeflateMaxRatio = 1032;

// Walks the chunks to IEND. A checksum is compared on the chunks that hold the picture (those
// whose type begins with a capital); a damaged note in an ancillary chunk is skipped by every
// reader, so it does not make the picture damaged.
QString PngDamage(const TBytes& png) {
    std::uint64_t at = 8;
    std::uint64_t width = 0, height = 0, bitsPerPixel = 0, compressed = 0;
    for (bool first = true;; first = false) {
        const auto length = png.BigEndian(at, 4);
        if (!length || !png.Has(at, 12 + std::uint64_t(*length)))
            return EndsEarly();
        const unsigned char* type = png.At(at + 4);
        const bool critical = (type[0] & 0x20) == 0;
        if (critical && Crc32(type, 4 + *length) != *png.BigEndian(at + 8 + *length, 4))
            return QStringLiteral("its %1 chunk does not match its checksum")
                .arg(QLatin1String(reinterpret_cast<const char*>(type), 4));
        const QLatin1String name(reinterpret_cast<const char*>(type), 4);
        if (first && (name != QLatin1String("IHDR") || *length < 13))
            return QStringLiteral("it does not begin with a picture header");
        if (first) {
            width = *png.BigEndian(at + 8, 4);
            height = *png.BigEndian(at + 12, 4);
            const unsigned depth = *png.U8(at + 16);
            const unsigned colourType = *png.U8(at + 17);
            const unsigned channels = colourType == 2   ? 3
                                      : colourType == 4 ? 2
                                      : colourType == 6 ? 4
                                                        : 1;
            bitsPerPixel = std::uint64_t(depth) * channels;
        }
        if (name == QLatin1String("IDAT"))
            compressed += *length;
        at += 12 + std::uint64_t(*length);
        if (name == QLatin1String("IEND"))
            break;
    }
    // The filtered rows: one filter byte and the row's pixels each. In floating point, since
    // sides of up to 2^31 would overflow the product.
    const double raw = double(height) * (1 + std::ceil(double(width) * double(bitsPerPixel) / 8));
    if (raw / double(DeflateMaxRatio) > double(compressed + 64))
        return ClaimsTooMuch(width, height, compressed);
    return QString();
}

// --- BMP --------------------------------------------------------------------------------------

// Run-length data must reach its end-of-picture code; whatever the runs do not paint is
// background, so the claimed size cannot be judged from them.
QString BmpRunLengthDamage(const TBytes& bmp, std::uint64_t at, bool fourBit) {
    for (;;) {
        const auto count = bmp.U8(at);
        const auto code = bmp.U8(at + 1);
        if (!count || !code)
            return EndsEarly();
        at += 2;
        if (*count > 0)
            continue;
        if (*code == 1) // end of picture
            return QString();
        if (*code == 2) // move right and down
            at += 2;
        else if (*code >= 3) { // literal pixels, padded to a 16-bit boundary
            const std::uint64_t bytes = fourBit ? (*code + 1) / 2 : *code;
            at += (bytes + 1) / 2 * 2;
        }
    }
}

QString BmpDamage(const TBytes& bmp) {
    const auto pixelOffset = bmp.LittleEndian(10, 4);
    const auto headerSize = bmp.LittleEndian(14, 4);
    if (!pixelOffset || !headerSize || !bmp.Has(14, *headerSize))
        return EndsEarly();
    std::int64_t width = 0, height = 0;
    unsigned bitsPerPixel = 0, compression = 0;
    if (*headerSize == 12) { // the oldest header: 16-bit sides, never compressed
        width = *bmp.LittleEndian(18, 2);
        height = *bmp.LittleEndian(20, 2);
        bitsPerPixel = *bmp.LittleEndian(24, 2);
    } else if (*headerSize >= 40) {
        width = std::int32_t(*bmp.LittleEndian(18, 4));
        height = std::int32_t(*bmp.LittleEndian(22, 4)); // negative: rows stored top down
        bitsPerPixel = *bmp.LittleEndian(28, 2);
        compression = *bmp.LittleEndian(30, 4);
    } else {
        return QStringLiteral("its header has an unknown size");
    }
    if (width <= 0 || height == 0)
        return QStringLiteral("its header gives no picture size");
    const std::uint64_t w = std::uint64_t(width);
    const std::uint64_t h = std::uint64_t(height < 0 ? -height : height);
    if (compression == 1 || compression == 2)
        return BmpRunLengthDamage(bmp, *pixelOffset, compression == 2);
    if (compression != 0 && compression != 3 && compression != 6)
        return QString(); // embedded JPEG or PNG: the reader judges it
    // Rows are padded to four bytes; the last row's padding is forgiven, some writers drop it.
    // Sides below 2^31 and a 16-bit bits-per-pixel field keep these products within 64 bits.
    const std::uint64_t rowBytes = (w * bitsPerPixel + 7) / 8;
    const std::uint64_t stride = (w * bitsPerPixel + 31) / 32 * 4;
    const double needed = double(stride) * double(h - 1) + double(rowBytes);
    if (double(*pixelOffset) + needed <= double(bmp.Size()))
        return QString();
    const std::uint64_t present = bmp.Size() > *pixelOffset ? bmp.Size() - *pixelOffset : 0;
    return QStringLiteral("it ends before its picture data does: %1 x %2 pixels need %3 bytes, "
                          "%4 are present")
        .arg(w)
        .arg(h)
        .arg(needed, 0, 'f', 0)
        .arg(present);
}

// --- GIF --------------------------------------------------------------------------------------

// Skips a chain of data sub-blocks; nothing when the chain runs past the end.
std::optional<std::uint64_t> SkipSubBlocks(const TBytes& gif, std::uint64_t at,
                                           std::uint64_t* total = nullptr) {
    for (;;) {
        const auto size = gif.U8(at);
        if (!size)
            return std::nullopt;
        ++at;
        if (*size == 0)
            return at;
        if (total)
            *total += *size;
        at += *size;
    }
}

// Each LZW code (at least two bits) stands for at most 4096 pixels.
constexpr std::uint64_t LzwMaxPixelsPerByte = 4 * 4096;

// Walks the blocks to the trailer. Each frame's pixels must fit its compressed data; the
// logical screen, which a reader allocates whole, must be covered by the frames.
QString GifDamage(const TBytes& gif) {
    const auto screenWidth = gif.LittleEndian(6, 2);
    const auto screenHeight = gif.LittleEndian(8, 2);
    const auto flags = gif.U8(10);
    if (!screenWidth || !screenHeight || !flags || !gif.Has(0, 13))
        return EndsEarly();
    std::uint64_t at = 13 + ((*flags & 0x80) ? 3u << ((*flags & 7) + 1) : 0);
    std::uint64_t covered = 0, compressed = 0;
    for (;;) {
        const auto block = gif.U8(at);
        if (!block)
            return EndsEarly();
        if (*block == 0x3B) // trailer
            break;
        if (*block == 0x21) { // extension: label, then sub-blocks
            const auto end = SkipSubBlocks(gif, at + 2);
            if (!end)
                return EndsEarly();
            at = *end;
        } else if (*block == 0x2C) { // frame: descriptor, colour table, code size, data
            const auto w = gif.LittleEndian(at + 5, 2);
            const auto h = gif.LittleEndian(at + 7, 2);
            const auto frameFlags = gif.U8(at + 9);
            if (!w || !h || !frameFlags)
                return EndsEarly();
            at += 10 + ((*frameFlags & 0x80) ? 3u << ((*frameFlags & 7) + 1) : 0) + 1;
            std::uint64_t data = 0;
            const auto end = SkipSubBlocks(gif, at, &data);
            if (!end)
                return EndsEarly();
            if (std::uint64_t(*w) * *h > (data + 1) * LzwMaxPixelsPerByte)
                return ClaimsTooMuch(*w, *h, data);
            covered += std::uint64_t(*w) * *h;
            compressed += data;
            at = *end;
        } else {
            return QStringLiteral("it holds a block of unknown kind at byte %1").arg(at);
        }
    }
    // Frames may leave parts of the screen to its background, but not nearly all of a huge one.
    const std::uint64_t screen = std::uint64_t(*screenWidth) * *screenHeight;
    if (screen > std::max<std::uint64_t>(covered * 64, 4096u * 4096u))
        return ClaimsTooMuch(*screenWidth, *screenHeight, compressed);
    return QString();
}

// --- TIFF -------------------------------------------------------------------------------------

// The greatest shrinking of each TIFF compression: none, PackBits (128 bytes in 2), LZW (4096
// bytes in one 12-bit code), Deflate, JPEG (a 16 x 16 MCU of three bytes a pixel in one bit).
// Fax coding shrinks a blank row to a bit whatever its width, so it has no bound; any other
// scheme gets a generous one.
std::optional<std::uint64_t> TiffMaxRatio(unsigned compression) {
    switch (compression) {
    case 1:
        return 1;
    case 32773:
        return 64;
    case 5:
        return 2731;
    case 8:
    case 32946:
        return DeflateMaxRatio;
    case 7:
        return 6144;
    case 2:
    case 3:
    case 4:
        return std::nullopt;
    default:
        return 65536;
    }
}

// The strips or tiles of the first picture must lie inside the file, and hold enough data for
// the picture the directory describes.
QString TiffDamage(const TBytes& tiff, bool little) {
    auto read = [&](std::uint64_t at, int count) {
        return little ? tiff.LittleEndian(at, count) : tiff.BigEndian(at, count);
    };
    const auto directory = read(4, 4);
    const auto entries = directory ? read(*directory, 2) : std::nullopt;
    if (!entries || !tiff.Has(*directory + 2, 12ull * *entries))
        return EndsEarly();
    // An entry's values lie in its last four bytes when they fit there, elsewhere otherwise.
    struct TEntry {
        unsigned type = 0;
        std::uint32_t count = 0;
        std::uint64_t values = 0;
    };
    auto value = [&](const TEntry& entry, std::uint64_t k) -> std::optional<std::uint64_t> {
        const int width = entry.type == 3 ? 2 : 4;
        const auto v = read(entry.values + std::uint64_t(width) * k, width);
        return v ? std::optional<std::uint64_t>(*v) : std::nullopt;
    };
    TEntry offsets, counts;
    std::uint64_t width = 0, height = 0, bitsPerSample = 1, samples = 1, compression = 1;
    for (std::uint32_t k = 0; k < *entries; ++k) {
        const std::uint64_t at = *directory + 2 + 12ull * k;
        const unsigned tag = *read(at, 2);
        TEntry entry{*read(at + 2, 2), *read(at + 4, 4), at + 8};
        if ((entry.type == 3 ? 2 : 4) * std::uint64_t(entry.count) > 4)
            entry.values = *read(at + 8, 4);
        const std::uint64_t first = entry.count > 0 ? value(entry, 0).value_or(0) : 0;
        switch (tag) {
        case 256:
            width = first;
            break;
        case 257:
            height = first;
            break;
        case 258:
            bitsPerSample = first;
            break;
        case 259:
            compression = first;
            break;
        case 277:
            samples = first;
            break;
        case 273:
        case 324:
            offsets = entry;
            break;
        case 279:
        case 325:
            counts = entry;
            break;
        default:
            break;
        }
    }
    if (offsets.count == 0 || offsets.count != counts.count)
        return QString(); // libtiff says what is wrong with such a directory
    std::uint64_t compressed = 0;
    for (std::uint32_t k = 0; k < offsets.count; ++k) {
        const auto start = value(offsets, k);
        const auto size = value(counts, k);
        if (!start || !size || !tiff.Has(*start, *size))
            return EndsEarly();
        compressed += *size;
    }
    // In floating point: sides of up to 2^32 would overflow the product.
    const double raw = double(width) * double(height) *
                       double(std::max<std::uint64_t>(samples, 1)) *
                       double(std::max<std::uint64_t>(bitsPerSample, 1)) / 8;
    const auto ratio = TiffMaxRatio(unsigned(compression));
    if (ratio && raw > double(compressed + 1024) * double(*ratio))
        return ClaimsTooMuch(width, height, compressed);
    return QString();
}

// --- WebP -------------------------------------------------------------------------------------

// A RIFF chunk: its four-letter type, where its payload starts and how long it is. Payloads are
// padded to an even length.
struct TRiffChunk {
    std::uint64_t at = 0, size = 0;
    char type[4] = {};

    bool Is(const char* name) const { return std::memcmp(type, name, 4) == 0; }
    std::uint64_t Next() const { return at + size + (size & 1); }
};

std::optional<TRiffChunk> RiffChunkAt(const TBytes& riff, std::uint64_t at) {
    const auto size = riff.LittleEndian(at + 4, 4);
    if (!size || !riff.Has(at + 8, *size))
        return std::nullopt;
    TRiffChunk chunk{at + 8, *size};
    std::memcpy(chunk.type, riff.At(at), 4);
    return chunk;
}

// A 24-bit little-endian field plus one, as WebP stores canvas and frame sides.
std::uint64_t Side24(const TBytes& webp, std::uint64_t at) {
    return std::uint64_t(*webp.LittleEndian(at, 3)) + 1;
}

// An animation's canvas, which a reader allocates whole (twice over, to compose its frames), must
// be near the frames drawn on it: the box around every frame. Its sides take 24 bits each, the
// frames' 14, so a few bytes can claim a canvas of gigabytes that no frame comes near.
QString WebPDamage(const TBytes& webp) {
    std::uint64_t canvasWidth = 0, canvasHeight = 0;
    std::uint64_t right = 0, bottom = 0, frameBytes = 0;
    bool animated = false;
    // The chunks end where the RIFF header says; whatever follows is no reader's business.
    const std::uint64_t end = std::min(webp.Size(), 8 + std::uint64_t(*webp.LittleEndian(4, 4)));
    for (std::uint64_t at = 12; at + 8 <= end;) {
        const auto chunk = RiffChunkAt(webp, at);
        if (!chunk)
            return EndsEarly();
        if (chunk->Is("VP8X") && chunk->size >= 10) {
            animated = (*webp.U8(chunk->at) & 0x02) != 0;
            canvasWidth = Side24(webp, chunk->at + 4);
            canvasHeight = Side24(webp, chunk->at + 7);
        } else if (chunk->Is("ANMF") && chunk->size >= 16) {
            const std::uint64_t x = 2 * std::uint64_t(*webp.LittleEndian(chunk->at, 3));
            const std::uint64_t y = 2 * std::uint64_t(*webp.LittleEndian(chunk->at + 3, 3));
            const std::uint64_t width = Side24(webp, chunk->at + 6);
            const std::uint64_t height = Side24(webp, chunk->at + 9);
            if (x + width > canvasWidth || y + height > canvasHeight)
                return QStringLiteral("its frame of %1 x %2 pixels at %3, %4 lies outside its "
                                      "%5 x %6 canvas")
                    .arg(width)
                    .arg(height)
                    .arg(x)
                    .arg(y)
                    .arg(canvasWidth)
                    .arg(canvasHeight);
            right = std::max(right, x + width);
            bottom = std::max(bottom, y + height);
            frameBytes += chunk->size - 16;
        }
        at = chunk->Next();
    }
    // A canvas up to 4096 x 4096 costs little whatever its frames; beyond, it may be at most four
    // times the frames' box, room enough for frames that leave margins to the background.
    const std::uint64_t canvas = canvasWidth * canvasHeight;
    if (animated && canvas > std::max<std::uint64_t>(4 * right * bottom, 4096u * 4096u))
        return ClaimsTooMuch(canvasWidth, canvasHeight, frameBytes);
    return QString();
}

// --- Files far larger than their picture ------------------------------------------------------

// What a file may hold beside its pixels (profiles, metadata, previews): generous, since only a
// file far beyond its picture is refused.
constexpr std::uint64_t MetadataAllowance = 64ull << 20;
// The most a JPEG may spend on a pixel of one component: a block's 64 coefficients of 16-bit
// codes and up to 11 bits each, every byte stuffed, and a progressive file's refinement passes,
// rounded up.
constexpr std::uint64_t JpegMaxBytesPerSample = 16;

// The most bytes an intact picture beginning with `head` may take, and the reason a file beyond
// it is damaged, its length in MB left as the highest-numbered argument; or nothing when the
// head does not say (a format of many pictures, a header not yet reached).
struct TFileBound {
    std::uint64_t bytes = 0;
    QString reason;
};

TFileBound ClaimBound(std::uint64_t bytes, std::uint64_t width, std::uint64_t height) {
    return {bytes, QStringLiteral("it is %3 MB long, far more than the %1 x %2 pixels its header "
                                  "claims can take")
                       .arg(width)
                       .arg(height)};
}

// Junk before a marker that libjpeg would skip; a long run of it where the header should be is
// no picture at all.
constexpr std::uint64_t JpegLongestStrayRun = 4096;

std::optional<TFileBound> JpegBound(const TBytes& jpeg) {
    std::uint64_t at = 2;
    for (;;) {
        const std::uint64_t stray = at;
        while (jpeg.U8(at) && *jpeg.U8(at) != 0xFF)
            ++at;
        if (!jpeg.U8(at)) {
            if (at - stray < JpegLongestStrayRun)
                return std::nullopt;
            return TFileBound{at, QStringLiteral("its first %1 bytes hold no picture header, yet "
                                                 "it is %2 MB long")
                                      .arg(at)};
        }
        while (jpeg.U8(at) == 0xFFu)
            ++at;
        const auto marker = jpeg.U8(at++);
        const auto length = jpeg.BigEndian(at, 2);
        if (!marker || !length || !jpeg.Has(at, *length))
            return std::nullopt;
        if (*marker >= 0xC0 && *marker <= 0xCF && *marker != 0xC4 && *marker != 0xC8 &&
            *marker != 0xCC && *length >= 8) {
            const TJpegFrame frame = ReadJpegFrame(jpeg, at, *length, *marker);
            std::uint64_t samples = 0;
            for (const TJpegComponent& c : frame.components)
                samples += frame.Blocks(c) * 64;
            return ClaimBound(MetadataAllowance + samples * JpegMaxBytesPerSample, frame.width,
                              frame.height);
        }
        at += *length;
    }
}

// Deflate's stored blocks and the chunks around them add little to the filtered rows; twice
// those leaves room for a writer of tiny chunks. Four channels of the stated depth bound every
// colour type.
std::optional<TFileBound> PngBound(const TBytes& png) {
    const auto width = png.BigEndian(16, 4);
    const auto height = png.BigEndian(20, 4);
    const auto depth = png.U8(24);
    if (!width || !height || !depth)
        return std::nullopt;
    const double raw = double(*height) * (1 + std::ceil(double(*width) * 4 * *depth / 8));
    return ClaimBound(std::uint64_t(std::min(2 * raw, 1e18)) + MetadataAllowance, *width, *height);
}

// The RIFF header gives the file's own length; a reader reads no further.
std::optional<TFileBound> WebPBound(const TBytes& webp) {
    const auto length = webp.LittleEndian(4, 4);
    if (!length)
        return std::nullopt;
    return TFileBound{std::uint64_t(*length) + 8 + MetadataAllowance,
                      QStringLiteral("it is %2 MB long, far more than the %1 bytes its header "
                                     "gives as its length")
                          .arg(*length)};
}

} // namespace

QString OversizedFileDamage(const QByteArray& head, qint64 fileSize) {
    const TBytes data(head);
    std::optional<TFileBound> bound;
    if (head.startsWith("\xFF\xD8"))
        bound = JpegBound(data);
    else if (head.startsWith(QByteArrayView("\x89PNG\r\n\x1a\n", 8)))
        bound = PngBound(data);
    else if (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        bound = WebPBound(data);
    if (!bound || std::uint64_t(fileSize) <= bound->bytes)
        return QString();
    return bound->reason.arg(fileSize >> 20);
}

bool MarksItsEnd(const QByteArray& head) {
    return head.startsWith("\xFF\xD8") || head.startsWith(QByteArrayView("\x89PNG\r\n\x1a\n", 8));
}

std::optional<qsizetype> PictureEnd(const QByteArray& bytes) {
    const TBytes data(bytes);
    if (bytes.startsWith("\xFF\xD8")) {
        const TJpegWalk walk = WalkJpeg(data);
        if (walk.end > 0)
            return qsizetype(walk.end);
        return std::nullopt;
    }
    if (bytes.startsWith(QByteArrayView("\x89PNG\r\n\x1a\n", 8))) {
        for (std::uint64_t at = 8;;) {
            const auto length = data.BigEndian(at, 4);
            if (!length || !data.Has(at, 12 + std::uint64_t(*length)))
                return std::nullopt;
            const bool last = std::memcmp(data.At(at + 4), "IEND", 4) == 0;
            at += 12 + std::uint64_t(*length);
            if (last)
                return qsizetype(at);
        }
    }
    return std::nullopt;
}

QString FindPictureDamage(const QByteArray& bytes) {
    const TBytes data(bytes);
    if (bytes.startsWith("\xFF\xD8"))
        return JpegDamage(data);
    if (bytes.startsWith(QByteArrayView("\x89PNG\r\n\x1a\n", 8)))
        return PngDamage(data);
    if (bytes.startsWith("BM"))
        return BmpDamage(data);
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return GifDamage(data);
    if (bytes.startsWith(QByteArrayView("II*\0", 4)))
        return TiffDamage(data, true);
    if (bytes.startsWith(QByteArrayView("MM\0*", 4)))
        return TiffDamage(data, false);
    if (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return WebPDamage(data);
    return QString();
}

} // namespace pictomill
