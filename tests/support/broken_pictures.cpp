// SPDX-License-Identifier: Apache-2.0
#include "support/broken_pictures.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <vector>

namespace pictomill::testing {

namespace {

// Makes picture files in memory for tests of the readers: intact ones, damaged ones, and ones
// whose headers claim far more pixels than their data holds. Mostly a real codec writes a small
// sound file and the bytes are then patched at offsets the format fixes or a search finds; the BMP
// header and the animated WebP container are put together by hand. BrokenFiles gathers the damaged
// ones, each with a file name and a piece of text that says what is wrong, and WriteFile puts
// bytes on disk. Several builders return empty bytes when a codec or file fails.
void PutBigEndian16(QByteArray& bytes, qsizetype at, int value) {
    bytes[at] = char(value >> 8);
    bytes[at + 1] = char(value & 0xFF);
}

// Overwrites four bytes that must already exist, highest first: 100000 is 0x000186A0 and becomes
// 00 01 86 A0.
void PutBigEndian32(QByteArray& bytes, qsizetype at, quint32 value) {
    for (int k = 0; k < 4; ++k)
        bytes[at + k] = char(value >> (24 - 8 * k));
}

// Colours change from pixel to pixel, so the compressed formats get some data that can be cut or
// flipped.
QImage Gradient(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x + y) % 256));
    return image;
}

// The offset of a JPEG's baseline frame header (its marker).
qsizetype FrameHeader(const QByteArray& jpeg) {
    // After the marker come two bytes of length and one of sample precision, which puts the height
    // at +5 and the width at +7, where the callers write. The pair cannot turn up inside the coded
    // data, where a 0xFF byte is followed by a zero.
    return jpeg.indexOf(QByteArrayView("\xFF\xC0", 2));
}

QByteArray Cut(const QByteArray& bytes, qsizetype size) {
    return bytes.left(size);
}

// Takes the bytes by value, so the caller's intact picture can be used again.
QByteArray Flip(QByteArray bytes, qsizetype at, unsigned char mask) {
    bytes[at] = char(bytes[at] ^ mask);
    return bytes;
}

} // namespace

QByteArray ReadTestData(const char* name) {
    QFile file(QStringLiteral(PICTOMILL_TEST_DATA "/%1").arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray IntactPicture(const char* format, int width, int height) {
    // The size asked for has no effect on a GIF, which comes as it is stored.
    if (QByteArray(format) == "gif") // Qt writes no GIF
        return ReadTestData("gradient.gif");
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.write(Gradient(width, height));
    return bytes;
}

// The CRC-32 that PNG uses, worked out bit by bit. It covers a chunk's type and data but not its
// length field, so callers pass those two joined.
quint32 PngCrc(const QByteArray& typeAndData) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : typeAndData) {
        // Without the cast a byte above 0x7F could be sign-extended and disturb the upper 24 bits.
        crc ^= quint8(byte);
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

QByteArray ArithmeticJpegClaiming(int width, int height) {
    const int side = 16;
    // Three bytes a pixel, to match input_components and JCS_RGB below.
    const QImage gradient = Gradient(side, side).convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the buffer and sets out and size for good only in jpeg_finish_compress.
    // They are read after that, and the buffer is ours to free.
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = side;
    info.image_height = side;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // Has to follow jpeg_set_defaults, which would otherwise overwrite the choice.
    info.arith_code = TRUE;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(gradient.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray jpeg(reinterpret_cast<const char*>(out), qsizetype(size));
    std::free(out);
    // An arithmetic-coded frame has its own marker, so FrameHeader would not find it. The layout
    // behind the marker is the same.
    const qsizetype frame = jpeg.indexOf(QByteArrayView("\xFF\xC9", 2)); // SOF9
    PutBigEndian16(jpeg, frame + 5, height);
    PutBigEndian16(jpeg, frame + 7, width);
    return jpeg;
}

QByteArray JpegWithStrayBytesBeforeEnd(int count) {
    QByteArray jpeg = IntactPicture("jpeg", 64, 48);
    // The last two bytes are the end marker FF D9, so the stray bytes land between the coded data
    // and that marker.
    jpeg.insert(jpeg.size() - 2, QByteArray(count, '\x5A'));
    return jpeg;
}

// The type must have four letters, and a lower-case first letter is what marks a PNG chunk as
// optional. The chunk comes to 4 + 4 + 64 + 4 = 76 bytes.
QByteArray PngWithBadOptionalChunk(const char* type) {
    QByteArray png = IntactPicture("png", 32, 24);
    const QByteArray data(64, '\x01'); // not a valid body either: the checksum fails first
    QByteArray chunk(4, '\0');
    PutBigEndian32(chunk, 0, quint32(data.size()));
    chunk += QByteArray(type) + data;
    QByteArray crc(4, '\0');
    // Turning eight bits of the right checksum over makes sure that it cannot match.
    PutBigEndian32(crc, 0, PngCrc(QByteArray(type) + data) ^ 0x00FF0000u);
    // Four bytes before the IDAT type stands that chunk's length, so the new chunk goes in between
    // two whole chunks.
    png.insert(png.indexOf("IDAT") - 4, chunk + crc);
    return png;
}

QByteArray FloatTiff() {
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("float.tif")));
    TIFF* tiff = TIFFOpen(path.constData(), "w");
    if (!tiff)
        return QByteArray();
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 4);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 4);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 32);
    TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_IEEEFP);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // All four rows go into one strip.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 4);
    for (std::uint32_t y = 0; y < 4; ++y) {
        float row[4] = {0.0f, 0.25f, 0.5f, 1.0f};
        TIFFWriteScanline(tiff, row, y, 0);
    }
    // Closing writes out the directory, so the file is complete only after this. It must be read
    // back before dir goes out of scope and deletes it.
    TIFFClose(tiff);
    QFile file(QFile::decodeName(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray StripedBilevelPng(int width, int height, int stripe) {
    QByteArray bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here with a value other than 0. The bytes written so
    // far are then dropped, so the caller gets nothing instead of half a file.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(
            png, &bytes,
            [](png_structp p, png_bytep data, png_size_t length) {
                static_cast<QByteArray*>(png_get_io_ptr(p))
                    ->append(reinterpret_cast<const char*>(data), qsizetype(length));
            },
            nullptr);
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 1, PNG_COLOR_TYPE_GRAY,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // Eight pixels to a byte, rounded up: 10 pixels take 2 bytes.
        std::vector<png_byte> row(std::size_t(width + 7) / 8, 0);
        // Odd stripes get set bits, leftmost pixel in the highest bit. With width 10 and stripe 3,
        // pixels 3 to 5 and 9 are set, which gives 0x1C 0x40. A set bit is white in this grey PNG,
        // so the first stripe is black.
        for (int x = 0; x < width; ++x)
            if ((x / stripe) % 2 == 1)
                row[std::size_t(x / 8)] |= png_byte(0x80 >> (x % 8));
        for (int y = 0; y < height; ++y)
            png_write_row(png, row.data());
        png_write_end(png, info);
    } else {
        bytes.clear();
    }
    png_destroy_write_struct(&png, &info);
    return bytes;
}

QByteArray StripedBilevelTiff(int width, int height, int stripe) {
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("fax.tif")));
    TIFF* tiff = TIFFOpen(path.constData(), "w");
    if (!tiff)
        return QByteArray();
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, std::uint32_t(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, std::uint32_t(height));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
    // Zero means white here, so the first stripe is white, the opposite of the PNG above.
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    // Group 4 codes a row by how it differs from the one above. As all rows are alike, even a
    // large picture makes a very small file.
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, std::uint32_t(height));
    std::vector<unsigned char> row(std::size_t(width + 7) / 8, 0);
    for (int x = 0; x < width; ++x)
        if ((x / stripe) % 2 == 1) // black: a set bit in a fax
            row[std::size_t(x / 8)] |= static_cast<unsigned char>(0x80 >> (x % 8));
    for (int y = 0; y < height; ++y)
        TIFFWriteScanline(tiff, row.data(), std::uint32_t(y), 0);
    TIFFClose(tiff);
    QFile file(QFile::decodeName(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray NoisyJpegClaiming(int side, int width, int height) {
    QImage noise(side, side, QImage::Format_RGB32);
    // A fixed seed gives the same noise on every run. The arithmetic relies on unsigned
    // wrap-around at 32 bits.
    quint32 state = 12345;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            state = state * 1664525u + 1013904223u;
            // Drops the lowest eight bits, the least random ones of such a generator, and leaves
            // 24 bits for red, green and blue. Noise compresses badly, so the JPEG carries a lot
            // of data for its real size.
            noise.setPixel(x, y, state >> 8);
        }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.write(noise);
    const qsizetype frame = FrameHeader(jpeg);
    PutBigEndian16(jpeg, frame + 5, height);
    PutBigEndian16(jpeg, frame + 7, width);
    return jpeg;
}

namespace {

// Appends, unlike the big-endian helpers, which overwrite. 16383 is 0x3FFF and becomes FF 3F 00.
void PutLittleEndian24(QByteArray& bytes, int value) {
    for (int k = 0; k < 3; ++k)
        bytes.append(char((value >> (8 * k)) & 0xFF));
}

QByteArray RiffChunk(const char* type, const QByteArray& payload) {
    QByteArray chunk(type, 4);
    chunk.resize(8);
    // The size counts the payload alone, without the header or the padding. A payload of 3 bytes
    // gives a size of 3 and a chunk of 8 + 3 + 1 = 12 bytes, because RIFF chunks start at even
    // offsets.
    qToLittleEndian<quint32>(quint32(payload.size()), chunk.data() + 4);
    chunk += payload;
    if (payload.size() % 2)
        chunk.append('\0');
    return chunk;
}

// The image chunk (VP8L) of a still lossless WebP of this size, as Qt's writer makes it.
QByteArray LosslessFrame(QSize size) {
    QByteArray still;
    QBuffer buffer(&still);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "webp");
    writer.setQuality(100); // lossless
    writer.write(Gradient(size.width(), size.height()));
    // Skips the file header in front of the image chunk and keeps the chunk with its own type and
    // size, ready to be placed inside a frame.
    const qsizetype at = still.indexOf("VP8");
    return at < 0 ? QByteArray() : still.mid(at);
}

} // namespace

QByteArray AnimatedWebP(QSize canvas, const std::vector<QRect>& frames) {
    QByteArray header;
    header.append(char(0x02)).append(3, '\0'); // flags: animation
    // WebP stores sizes less one, so a canvas of 65536 is written as 65535.
    PutLittleEndian24(header, canvas.width() - 1);
    PutLittleEndian24(header, canvas.height() - 1);
    QByteArray body = QByteArray("WEBP") + RiffChunk("VP8X", header);
    // Four bytes of colour and two of loop count, where 0 means to repeat without end.
    QByteArray animation(6, '\0'); // background colour, loop count
    body += RiffChunk("ANIM", animation);
    for (const QRect& frame : frames) {
        QByteArray anmf;
        // Offsets are stored halved: x = 24 becomes 12, and an odd offset would be rounded down to
        // an even one.
        PutLittleEndian24(anmf, frame.x() / 2);
        PutLittleEndian24(anmf, frame.y() / 2);
        PutLittleEndian24(anmf, frame.width() - 1);
        PutLittleEndian24(anmf, frame.height() - 1);
        PutLittleEndian24(anmf, 100); // milliseconds
        anmf.append('\0');            // no blending, no disposal
        body += RiffChunk("ANMF", anmf + LosslessFrame(frame.size()));
    }
    // The file is itself one chunk, whose payload starts with WEBP, so its size is right whatever
    // the number of frames.
    return RiffChunk("RIFF", body);
}

QByteArray JpegClaiming(int width, int height) {
    QByteArray jpeg = IntactPicture("jpeg", 16, 16);
    const qsizetype frame = FrameHeader(jpeg);
    PutBigEndian16(jpeg, frame + 5, height);
    PutBigEndian16(jpeg, frame + 7, width);
    return jpeg;
}

QByteArray PngClaiming(int width, int height) {
    QByteArray png = IntactPicture("png", 16, 16);
    // IHDR is the first chunk: length at 8, type at 12, width at 16, height at 20, CRC at 29.
    PutBigEndian32(png, 16, quint32(width));
    PutBigEndian32(png, 20, quint32(height));
    // Covers the 4 bytes of type and 13 of data, so it must come after both sizes are written.
    // With the old checksum a reader could refuse the file for that and never get to the size.
    PutBigEndian32(png, 29, PngCrc(png.mid(12, 17)));
    return png;
}

// Headers only, 14 + 40 = 54 bytes, with no pixel data behind them. At 24 bits a pixel, 16000 x
// 16000 claims 768,000,000 bytes.
QByteArray BmpClaiming(int width, int height) {
    QByteArray bmp(54, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    qToLittleEndian<quint32>(54, bmp.data() + 2);  // file size
    qToLittleEndian<quint32>(54, bmp.data() + 10); // pixel data offset
    qToLittleEndian<quint32>(40, bmp.data() + 14); // header size
    qToLittleEndian<qint32>(width, bmp.data() + 18);
    qToLittleEndian<qint32>(height, bmp.data() + 22);
    qToLittleEndian<quint16>(1, bmp.data() + 26);  // planes
    qToLittleEndian<quint16>(24, bmp.data() + 28); // bits per pixel
    return bmp;
}

QByteArray TiffClaiming(int width, int height) {
    QByteArray tiff = IntactPicture("tiff", 16, 16);
    // II at the start means little-endian numbers, and get and put follow that order, so the patch
    // suits either kind of file.
    const bool little = tiff.startsWith("II");
    auto get = [&](qsizetype at, int size) {
        quint32 v = 0;
        for (int k = 0; k < size; ++k)
            v |= quint32(quint8(tiff[at + (little ? k : size - 1 - k)])) << (8 * k);
        return v;
    };
    auto put = [&](qsizetype at, int size, quint32 v) {
        for (int k = 0; k < size; ++k)
            tiff[at + (little ? k : size - 1 - k)] = char(v >> (8 * k));
    };
    const qsizetype directory = get(4, 4);
    // The directory starts with a two-byte count, followed by entries of 12 bytes: tag, type,
    // count and, at +8, the value.
    for (quint32 k = 0; k < get(directory, 2); ++k) {
        const qsizetype entry = directory + 2 + 12 * k;
        const quint32 tag = get(entry, 2);
        // Type 3 is a 16-bit value and sits in the first two bytes of its field, so writing four
        // bytes would put it wrong in a big-endian file. 60000 still fits in 16 bits.
        const int size = get(entry + 2, 2) == 3 ? 2 : 4;
        if (tag == 256 || tag == 257)
            put(entry + 8, size, quint32(tag == 256 ? width : height));
    }
    return tiff;
}

std::vector<TBrokenFile> BrokenFiles() {
    std::vector<TBrokenFile> files;
    const char* const endsEarly = "ends before its picture data does";
    for (const char* format : {"jpeg", "png", "bmp", "gif", "tiff"}) {
        const QByteArray intact = IntactPicture(format, 200, 150);
        const QString stem = QString::fromLatin1(format);
        // Cutting the last two bytes takes off just the end marker of a JPEG, the mildest damage
        // of the three.
        for (const auto& [part, size] :
             {std::pair{"a-quarter", intact.size() / 4}, std::pair{"half", intact.size() / 2},
              std::pair{"all-but-the-end", intact.size() - 2}})
            files.push_back({QStringLiteral("%1-cut-to-%2.%1").arg(stem, QLatin1String(part)),
                             Cut(intact, size), "damaged"});
    }
    const QByteArray bmp = IntactPicture("bmp", 451, 300);
    files.push_back({QStringLiteral("bmp-first-200-bytes.bmp"), Cut(bmp, 200), endsEarly});
    // The height starts at byte 22, so byte 23 is its second lowest. 300 is 0x012C, and the flip
    // makes it 0x112C = 4396 rows, far more than the file holds.
    files.push_back({QStringLiteral("bmp-height-bit-flipped.bmp"), Flip(bmp, 23, 0x10), endsEarly});
    const QByteArray png = IntactPicture("png", 200, 150);
    // 40 bytes past the start of the type is 36 bytes into the compressed data, so the chunk's
    // stored checksum no longer fits.
    files.push_back({QStringLiteral("png-data-byte-flipped.png"),
                     Flip(png, png.indexOf("IDAT") + 40, 0x04), "IDAT chunk does not match"});
    QByteArray jpeg = IntactPicture("jpeg", 64, 48);
    // A single bit makes the difference: 0x0030 becomes 0x0230.
    PutBigEndian16(jpeg, FrameHeader(jpeg) + 5, 48 + 512); // taller than its data
    files.push_back({QStringLiteral("jpeg-height-grown.jpg"), jpeg, "damaged"});
    files.push_back(
        {QStringLiteral("jpeg-claims-65000.jpg"), JpegClaiming(65000, 65000), "65000 x 65000"});
    files.push_back(
        {QStringLiteral("png-claims-100000.png"), PngClaiming(100000, 100000), "100000 x 100000"});
    files.push_back(
        {QStringLiteral("bmp-claims-60000.bmp"), BmpClaiming(60000, 60000), "60000 x 60000"});
    files.push_back(
        {QStringLiteral("bmp-claims-16000.bmp"), BmpClaiming(16000, 16000), "16000 x 16000"});
    files.push_back(
        {QStringLiteral("tiff-claims-60000.tif"), TiffClaiming(60000, 60000), "60000 x 60000"});
    // Arithmetic coding packs a block in far less than a bit, but not 64 million blocks in a
    // few bytes.
    files.push_back({QStringLiteral("jpeg-arithmetic-claims-65000.jpg"),
                     ArithmeticJpegClaiming(65000, 65000), "65000 x 65000"});
    // 16000 x 16000 is 2000 x 2000 = 4 million blocks of 8 x 8 in a full-size component, still far
    // beyond what the bytes of a 16 x 16 picture hold.
    files.push_back({QStringLiteral("jpeg-arithmetic-claims-16000.jpg"),
                     ArithmeticJpegClaiming(16000, 16000), "16000 x 16000"});
    // Huffman coding spends at least its shortest DC code and its shortest AC code on a block:
    // a photograph's 300 KB hold no 16000 x 16000 picture.
    files.push_back({QStringLiteral("jpeg-photo-claims-16000.jpg"),
                     NoisyJpegClaiming(400, 16000, 16000), "16000 x 16000"});
    // An animation's canvas is allocated whole; these frames come nowhere near it.
    files.push_back({QStringLiteral("webp-canvas-16384.webp"),
                     AnimatedWebP({16384, 16384}, {{0, 0, 16, 16}}), "16384 x 16384"});
    // The same number of pixels as 16384 x 16384, but with a width that no longer fits in 16 bits.
    files.push_back({QStringLiteral("webp-canvas-65536-by-4096.webp"),
                     AnimatedWebP({65536, 4096}, {{0, 0, 16, 16}, {64, 64, 16, 16}}),
                     "65536 x 4096"});
    // The frame spans 24 to 24 + 16 = 40 on a canvas 32 wide.
    files.push_back({QStringLiteral("webp-frame-beyond-canvas.webp"),
                     AnimatedWebP({32, 32}, {{24, 0, 16, 16}}), "lies outside"});
    // What libjpeg reports when a flipped bit makes it lose its place in the coded data.
    files.push_back({QStringLiteral("jpeg-46-stray-bytes-before-the-end.jpg"),
                     JpegWithStrayBytesBeforeEnd(46), "extraneous bytes before marker 0xd9"});
    files.push_back({QStringLiteral("empty.jpg"), QByteArray(), "empty"});
    // The name says JPEG, so the refusal has to come from the content.
    files.push_back({QStringLiteral("text.jpg"), QByteArray("Dear diary, today I took a photo.\n"),
                     "not a picture"});
    return files;
}

// Replaces a file of the same name. The folder must exist; the path is returned even when the file
// could not be opened.
QString WriteFile(const QString& folder, const QString& name, const QByteArray& bytes) {
    const QString path = folder + QLatin1Char('/') + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

} // namespace pictomill::testing
