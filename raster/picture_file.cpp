// SPDX-License-Identifier: Apache-2.0
#include "raster/picture_file.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <new>

#include "raster/bounded_read.h"
#include "raster/compact_image.h"
#include "raster/decode_interrupt.h"
#include "raster/file_name.h"
#include "raster/heif_decoding.h"
#include "raster/picture_damage.h"
#include "raster/picture_metadata.h"
#include "raster/picture_orientation.h"
#include "raster/pixel_memory.h"
#include "raster/quiet_decoding.h"
#include "raster/scaled_decoding.h"
#include "raster/tiff_writer.h"

namespace pictomill {

namespace {

// Qt refuses to decode pictures above 256 MB by default; a 10000 x 8000 photograph must still
// open (and is then scaled down to 8192), so the limit is raised to what 16384 x 16384 needs.
constexpr int DecodeAllocationLimitMB = 1024;
// Qt's PNG writer reads its "quality" as the inverse of zlib's level: 0 asks for level 9, the
// smallest file, and -1 for zlib's default level 6 (90, which JPEG wants, would be level 0: no
// compression at all). Level 9 takes a fifth off a pen-and-ink drawing's palette, but on a
// full-colour drawing it saves a fraction of a per cent for twice the time (12 s against 6 s for
// a 4000 x 3000 pencil sketch), time the user waits for the save.
constexpr int PngStrongestCompression = 0;
constexpr int PngDefaultCompression = -1;

bool IsCompact(const QImage& image) {
    return image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Grayscale8;
}

// The 300 dpi pHYs chunk: length 9, type, 11811 pixels per metre on both axes, unit metre, CRC.
constexpr std::array<unsigned char, 21> Png300DpiChunk = {0x00, 0x00, 0x00, 0x09, 'p',  'H',  'Y',
                                                          's',  0x00, 0x00, 0x2E, 0x23, 0x00, 0x00,
                                                          0x2E, 0x23, 0x01, 0x78, 0xA5, 0x3F, 0x76};
// The sRGB chunk: length 1, type, rendering intent 0 (perceptual), CRC.
constexpr std::array<unsigned char, 13> PngSRgbChunk = {0x00, 0x00, 0x00, 0x01, 's',  'R', 'G',
                                                        'B',  0x00, 0xAE, 0xCE, 0x1C, 0xE9};
constexpr char PngSignature[] = "\x89PNG\r\n\x1a\n";
constexpr int PngSignatureLength = 8;

quint32 ReadBigEndian32(const QByteArray& data, qsizetype at) {
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData() + at);
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

bool IsOpaque(const TBitmap& bitmap) {
    const TScopedBitmapData data(bitmap);
    for (int y = 0; y < bitmap.Height(); ++y) {
        const TAlphaColor* row = data.GetScanline(y);
        for (int x = 0; x < bitmap.Width(); ++x)
            if (AlphaOf(row[x]) != 255)
                return false;
    }
    return true;
}

// An opaque bitmap's words already are 0xFFRRGGBB: seen as RGB32 the writer reads them where
// they lie, and writes no alpha channel.
QImage OpaqueView(const TBitmap& bitmap) {
    const QImage& image = bitmap.Image();
    return QImage(image.constBits(), image.width(), image.height(), image.bytesPerLine(),
                  QImage::Format_RGB32);
}

// The pixels from..to of a row, converted by Qt to straight opaque colour, into out.
void ConvertStretchToOpaque(const TAlphaColor* from, const TAlphaColor* to, TAlphaColor* out) {
    const int count = int(to - from);
    const QImage run(reinterpret_cast<const uchar*>(from), count, 1, qsizetype(count) * 4,
                     QImage::Format_ARGB32_Premultiplied);
    const QImage converted = run.convertToFormat(QImage::Format_RGB32);
    std::memcpy(out, converted.constScanLine(0), std::size_t(count) * 4);
}

// A picture with translucent pixels, as Qt's conversion to RGB32 gives it (translucent colours
// made straight), in pixel memory of our own. Converting the whole picture would take a fresh
// picture-sized buffer from the heap at every save, and fresh memory is dear on first touch; a
// save is mostly opaque words (0xFFRRGGBB already), copied as they are, while each row's stretch
// from its first translucent pixel to its last goes through Qt's converter, which converts pixel
// by pixel: the bytes of converting the whole picture. Null when there is no memory for it.
QImage ConvertedToOpaque(const TBitmap& bitmap) {
    QImage image = AllocatePixels(bitmap.Width(), bitmap.Height(), false);
    if (image.isNull())
        return image;
    const TScopedBitmapData data(bitmap);
    auto opaque = [](TAlphaColor c) { return AlphaOf(c) == 255; };
    for (int y = 0; y < bitmap.Height(); ++y) {
        const TAlphaColor* row = data.GetScanline(y);
        const TAlphaColor* end = row + bitmap.Width();
        auto* out = reinterpret_cast<TAlphaColor*>(image.scanLine(y));
        std::copy(row, end, out);
        const TAlphaColor* first = std::find_if_not(row, end, opaque);
        if (first == end)
            continue;
        const TAlphaColor* last = std::find_if_not(std::make_reverse_iterator(end),
                                                   std::make_reverse_iterator(first), opaque)
                                      .base();
        ConvertStretchToOpaque(first, last, out + (first - row));
    }
    image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

// The picture as a writer for an opaque format takes it; translucent pixels are first turned
// into straight colour, as Qt's conversion does.
QImage OpaqueImage(const TBitmap& bitmap) {
    if (!IsOpaque(bitmap))
        return ConvertedToOpaque(bitmap);
    return OpaqueView(bitmap);
}

// The picture as a file of `format` should hold it: an alpha channel only where there is
// transparency to keep (a quarter more bytes for nothing otherwise), and none at all in JPEG. A
// PNG of few colours (pen and ink) is written with a palette, a grey one with one channel.
QImage ImageToWrite(const TBitmap& bitmap, const QByteArray& format) {
    if (format == "jpeg")
        return OpaqueImage(bitmap);
    if (format == "png")
        if (QImage compact = CompactImage(bitmap); !compact.isNull())
            return compact;
    return IsOpaque(bitmap) ? OpaqueView(bitmap) : bitmap.Image();
}

// Gives PNG data an sRGB chunk (perceptual intent) right after its header, where the format
// wants it: before the palette and the pixels.
void TagPngSRgb(QByteArray& png) {
    constexpr qsizetype HeaderEnd = PngSignatureLength + 12 + 13; // the IHDR chunk's end
    if (!png.startsWith(QByteArrayView(PngSignature, PngSignatureLength)) ||
        png.size() < HeaderEnd || png.mid(PngSignatureLength + 4, 4) != "IHDR")
        return;
    png.insert(HeaderEnd, reinterpret_cast<const char*>(PngSRgbChunk.data()),
               qsizetype(PngSRgbChunk.size()));
}

// With tagSRgb the file carries an sRGB profile, which Qt's writers and ours embed for a picture
// whose colour space is set. A grey PNG cannot hold the RGB profile that Qt writes (libpng
// drops it with a warning), so it is tagged with the sRGB chunk instead, which names the same
// space for any kind of pixel.
QByteArray Encode(const TBitmap& bitmap, const QByteArray& format, int quality, bool tagSRgb,
                  const QString& file) {
    if (format.isEmpty())
        throw PictureFileError(file, QStringLiteral("no picture format is known for this name; "
                                                    "use .jpg, .png, .webp or .tif"));
    QImage image = ImageToWrite(bitmap, format);
    if (image.isNull() && !bitmap.IsEmpty())
        throw PictureFileError(file, QStringLiteral("not enough memory to prepare the picture"));
    const bool greyPng = format == "png" && image.format() == QImage::Format_Grayscale8;
    if (tagSRgb && !greyPng)
        image.setColorSpace(QColorSpace::SRgb);
    if (format == "tiff")
        return EncodeTiff(image);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // Each format reads "quality" its own way; only these three are given one.
    if (format == "jpeg" || format == "webp")
        writer.setQuality(quality);
    else if (format == "png")
        writer.setQuality(IsCompact(image) ? PngStrongestCompression : PngDefaultCompression);
    if (!writer.write(image))
        throw PictureFileError(file, writer.errorString());
    if (tagSRgb && greyPng)
        TagPngSRgb(bytes);
    return bytes;
}

QString Damaged(const QString& reason) {
    return QStringLiteral("the file is damaged: %1").arg(reason);
}

// The reason a decoder's problem gives the user: damage, a kind of picture that cannot be
// read, or memory, each in its own words.
QString ReasonFor(const TQuietDecoding::TProblem& problem) {
    switch (problem.verdict) {
    case TDecoderVerdict::Unsupported:
        return QStringLiteral("this kind of picture cannot be read: %1").arg(problem.text);
    case TDecoderVerdict::OutOfMemory:
        return QStringLiteral("not enough memory to decode the picture (%1)").arg(problem.text);
    case TDecoderVerdict::Harmless:
    case TDecoderVerdict::Damaged:
        break;
    }
    return Damaged(problem.text);
}

void ToSRgb(QImage& image) {
    // Photographs in another colour space (Adobe RGB, Display P3) are shown and drawn as sRGB.
    if (image.colorSpace().isValid() && image.colorSpace() != QColorSpace::SRgb)
        image.convertToColorSpace(QColorSpace::SRgb);
}

// The file's bytes as Qt's readers take them, in reads of a few kilobytes as they decode: a
// read after an interrupt fails, and the reader gives up as for a file that ends early.
class TInterruptibleBuffer : public QBuffer {
protected:
    qint64 readData(char* data, qint64 maxSize) override {
        return DecodeInterrupted() ? -1 : QBuffer::readData(data, maxSize);
    }
};

// Decodes the bytes of `file` at their decoded size (the 8192 rule). A codec that gives opaque
// 32-bit pixels at the picture's own size (every colour JPEG) decodes straight into the
// bitmap's memory: no buffer of its own, no copy. A larger picture is shrunk row by row into
// the bitmap's memory as it is decoded (scaled_decoding.h) where the format allows.
TBitmap DecodeFileBytes(const QByteArray& bytes, const QString& file) {
    // A HEIF picture comes out of libheif upright (its own rotation and mirroring applied), so
    // its EXIF orientation is not applied again.
    if (!HeifFormatOf(bytes).isEmpty())
        return PictureFromImage(DecodeHeif(bytes, file));
    if (const QString damage = FindPictureDamage(bytes); !damage.isEmpty())
        throw PictureFileError(file, Damaged(damage));
    TQuietDecoding quiet;
    TInterruptibleBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(DecodeAllocationLimitMB);
    if (!reader.canRead())
        throw PictureFileError(file, QStringLiteral("this is not a picture in a format that can "
                                                    "be read"));
    const QSize size = reader.size();
    const bool scaled = size.isValid() && DecodedSize(size) != size;
    const TScaledDecoder streamed = scaled ? ScaledDecoderFor(bytes) : TScaledDecoder::None;
    if (scaled)
        reader.setScaledSize(DecodedSize(size));
    bool decoded = false;
    TBitmap bitmap;
    if (streamed != TScaledDecoder::None) {
        const QSize target = DecodedSize(size);
        bitmap = TBitmap::Filled(target.width(), target.height(), [&](QImage& opaque) {
            // The bitmap's own words, premultiplied: translucent pixels are written as such.
            QImage pixels(opaque.bits(), target.width(), target.height(), opaque.bytesPerLine(),
                          QImage::Format_ARGB32_Premultiplied);
            decoded = DecodeScaled(streamed, bytes, pixels);
            if (decoded)
                ToSRgb(pixels);
        });
    } else if (!scaled && size.isValid() && reader.imageFormat() == QImage::Format_RGB32) {
        bitmap = TBitmap::Filled(size.width(), size.height(), [&](QImage& pixels) {
            decoded = reader.read(&pixels);
            if (decoded)
                ToSRgb(pixels);
        });
    } else {
        QImage image;
        decoded = reader.read(&image);
        if (decoded)
            bitmap = PictureFromImage(std::move(image));
    }
    // Whatever the decoder made of being cut short, it was the interrupt that did it.
    if (DecodeInterrupted())
        throw PictureDecodeInterrupted(file);
    TQuietDecoding::TProblem problem = quiet.Problem();
    if (!decoded && problem.verdict == TDecoderVerdict::Harmless)
        problem = {TDecoderVerdict::Damaged, reader.errorString()};
    if (problem.verdict != TDecoderVerdict::Harmless)
        throw PictureFileError(file, ReasonFor(problem));
    // Photographs are stored as the sensor saw them; the orientation tag turns them upright.
    return Oriented(std::move(bitmap), ReadOrientation(bytes));
}

} // namespace

QByteArray WriteFormatFor(const QString& file) {
    const QString suffix = QFileInfo(file).suffix().toLower();
    QByteArray format = suffix.toLatin1();
    if (format == "jpg")
        format = "jpeg";
    else if (format == "tif")
        format = "tiff";
    return !format.isEmpty() && QImageWriter::supportedImageFormats().contains(format)
               ? format
               : QByteArray();
}

QByteArray PictureFormatOf(const QByteArray& head) {
    if (QByteArray heif = HeifFormatOf(head); !heif.isEmpty())
        return heif;
    const TQuietDecoding quiet;
    QBuffer buffer;
    buffer.setData(head);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader::imageFormat(&buffer);
}

QByteArray PictureFileFormat(const QString& file) {
    QFile in;
    if (!OpenFileName(in, file))
        return {};
    return PictureFormatOf(in.read(PictureHeadBytes));
}

QList<QByteArray> ReadableCodecs() {
    QList<QByteArray> codecs = QImageReader::supportedImageFormats();
    for (const QByteArray& heif : {QByteArrayLiteral("heif"), QByteArrayLiteral("avif")})
        if (CanDecodeHeif(heif))
            codecs << heif;
    return codecs;
}

QSize PictureSizeOf(const QString& file) {
    QFile in;
    if (!OpenFileName(in, file))
        return {};
    if (!HeifFormatOf(in.read(PictureHeadBytes)).isEmpty()) {
        try {
            return HeifPictureSize(ReadPictureFile(file));
        } catch (const PictureFileError&) {
            return {};
        }
    }
    // Only the header is read; what its decoder says about it is said again, judged, when the
    // picture is decoded.
    const TQuietDecoding quiet;
    in.seek(0);
    QImageReader reader(&in);
    reader.setDecideFormatFromContent(true);
    return reader.size();
}

QSize DecodedSize(QSize size) {
    const int longer = std::max(size.width(), size.height());
    if (longer <= MaxDecodedSide)
        return size;
    auto scaled = [longer](int side) { return int(qint64(side) * MaxDecodedSide / longer); };
    return QSize(std::max(1, scaled(size.width())), std::max(1, scaled(size.height())));
}

TBitmap LoadPicture(const QString& file) {
    return LoadPictureBytes(ReadPictureFile(file), file);
}

TLoadedPicture LoadPictureAndMetadata(const QString& file) {
    return LoadPictureAndMetadataBytes(ReadPictureFile(file), file);
}

TLoadedPicture LoadPictureAndMetadataBytes(const QByteArray& bytes, const QString& file) {
    TBitmap picture = LoadPictureBytes(bytes, file);
    return {std::move(picture), ReadPictureMetadata(bytes),
            PictureFormatOf(bytes.left(PictureHeadBytes))};
}

TBitmap LoadPictureBytes(const QByteArray& bytes, const QString& file) {
    if (DecodeInterrupted())
        throw PictureDecodeInterrupted(file);
    // The bitmap's own allocation fails as RasterError, a decoder's buffers as bad_alloc: both
    // are the file's picture not fitting in memory, said with the file's name.
    try {
        return DecodeFileBytes(bytes, file);
    } catch (const PictureFileError&) {
        throw;
    } catch (const RasterError& error) {
        throw PictureFileError(file, QString::fromStdString(error.what()));
    } catch (const std::bad_alloc&) {
        throw PictureFileError(file, QStringLiteral("not enough memory to decode the picture"));
    }
}

TBitmap PictureFromImage(QImage image) {
    ToSRgb(image);
    if (DecodedSize(image.size()) != image.size())
        image = image.scaled(DecodedSize(image.size()), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    if (image.isNull())
        throw RasterError("cannot take the picture: not enough memory");
    return TBitmap(image);
}

void SavePicture(const TBitmap& bitmap, const QString& file, const TSaveSettings& settings) {
    StagePicture(bitmap, file, settings).Commit();
}

TStagedFile StagePicture(const TBitmap& bitmap, const QString& file,
                         const TSaveSettings& settings) {
    return TStagedFile(file, EncodePicture(bitmap, WriteFormatFor(file), settings, file));
}

QByteArray EncodePicture(const TBitmap& bitmap, const QByteArray& format,
                         const TSaveSettings& settings, const QString& name) {
    if (settings.Quality < 0 || settings.Quality > 100)
        throw PictureFileError(
            name, QStringLiteral("the quality must lie in 0..100, not %1").arg(settings.Quality));
    QByteArray bytes =
        Encode(bitmap, format, settings.Quality, settings.Metadata.ColourProfile, name);
    if (format == "jpeg")
        SetJpegResolution(bytes, 300, 300);
    if (format == "png")
        SetPngResolution(bytes, 300, 300);
    return WithMetadata(bytes, format, ChosenMetadata(settings.Metadata, settings.Choice));
}

QByteArray EncodeJpeg(const TBitmap& bitmap, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(OpaqueImage(bitmap)))
        throw RasterError("cannot encode a picture as JPEG: " + writer.errorString().toStdString());
    return bytes;
}

TBitmap DecodePicture(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    TQuietDecoding quiet;
    QImageReader reader(&buffer);
    reader.setAllocationLimit(DecodeAllocationLimitMB);
    const QImage image = reader.read();
    if (image.isNull())
        throw RasterError("cannot decode a stored picture: " + reader.errorString().toStdString());
    return TBitmap(image);
}

void SetJpegResolution(QByteArray& jpeg, int x, int y) {
    const qsizetype j = jpeg.left(50).indexOf(QByteArrayView("JFIF\0", 5));
    if (j < 0 || j + 12 > jpeg.size())
        return;
    const char fields[5] = {1, char(x >> 8), char(x & 0xFF), char(y >> 8), char(y & 0xFF)};
    jpeg.replace(j + 7, 5, fields, 5);
}

void SetPngResolution(QByteArray& png, int /*x*/, int /*y*/) {
    if (!png.startsWith(QByteArrayView(PngSignature, PngSignatureLength)))
        return;
    // Walk the chunks rather than search for the bytes "IDAT": those letters may occur inside
    // compressed data or text, and inserting there would corrupt the file. Any pHYs the encoder
    // wrote is dropped so that the file ends with exactly one.
    QByteArray out = png.left(PngSignatureLength);
    bool inserted = false;
    qsizetype at = PngSignatureLength;
    while (at + 12 <= png.size()) {
        const qsizetype length = ReadBigEndian32(png, at);
        const qsizetype chunkSize = 12 + length;
        if (length > png.size() || at + chunkSize > png.size())
            return; // truncated or corrupt: leave the data as it is
        const QByteArray type = png.mid(at + 4, 4);
        if (type == "IDAT" && !inserted) {
            out.append(reinterpret_cast<const char*>(Png300DpiChunk.data()),
                       qsizetype(Png300DpiChunk.size()));
            inserted = true;
        }
        if (type != "pHYs")
            out.append(png.constData() + at, chunkSize);
        at += chunkSize;
    }
    if (inserted)
        png = out + png.mid(at);
}

} // namespace pictomill
