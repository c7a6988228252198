// SPDX-License-Identifier: Apache-2.0
#pragma once
// Picture files: decoding JPEG, PNG, BMP and TIFF into a bitmap, and writing JPEG or PNG stamped
// with 300 dots per inch. Every front end opens and saves through here.
//
// Errors are raised once, as PictureFileError, with the file and the reason in one sentence.
// A failed load leaves the caller's bitmap alone (it receives nothing); a failed save leaves any
// file already at that name untouched, because the new file is written beside it and only then
// renamed over it.
//
// A file is read once and judged before its pixels are decoded: a damaged file (one that ends
// early, fails its checksums, or claims far more pixels than its data can hold) is refused
// before any large allocation, and what the codec libraries say while decoding is heard
// quietly and turned into one message of ours.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include "raster/bitmap.h"
#include "raster/picture_file_error.h"
#include "raster/save_settings.h"
#include "raster/staged_file.h"

namespace pictomill {

// Pictures wider or taller than this are scaled down while decoding: the longer side becomes
// MaxDecodedSide, the other side keeps the aspect ratio with its fraction dropped.
inline constexpr int MaxDecodedSide = 8192;

// The size a picture of `size` is decoded at.
QSize DecodedSize(QSize size);

// What is read of a file to tell its format: enough for every header the readers look at.
inline constexpr qint64 PictureHeadBytes = 1 << 12;

// The format of the picture that begins with `head` as the loader reads it ("jpeg", "png",
// "heif", "avif", ...), or empty when no reader knows it. The name of the file does not matter.
QByteArray PictureFormatOf(const QByteArray& head);
// The same for a file, from its first PictureHeadBytes; empty when it cannot be read.
QByteArray PictureFileFormat(const QString& file);
// The formats the loader reads, by the names PictureFormatOf gives.
QList<QByteArray> ReadableCodecs();
// The size of a file's picture as its header claims it, before any orientation tag is applied
// (upright for HEIF, whose turns are part of its size); invalid when the header does not tell.
QSize PictureSizeOf(const QString& file);

// Decodes a picture file; the codec is chosen by the file's first bytes. Raises
// PictureFileError for a folder, a missing or unreadable file, a file that is not a picture,
// and a damaged one; PictureDecodeInterrupted (decode_interrupt.h) when the decoding was
// interrupted.
TBitmap LoadPicture(const QString& file);

// A picture file's picture and what the photograph says of itself (camera, date, place), both
// from one reading of the file. Metadata that cannot be read is none; errors as LoadPicture.
struct TLoadedPicture {
    TBitmap Picture;
    TPictureMetadata Metadata;
    // The format as the file's content says ("jpeg", "png", ...), told from the bytes read, so
    // that a pipe need not be opened again to learn it.
    QByteArray Format;
};
TLoadedPicture LoadPictureAndMetadata(const QString& file);
// The same from bytes already read from `file`.
TLoadedPicture LoadPictureAndMetadataBytes(const QByteArray& bytes, const QString& file);

// A picture that comes from elsewhere than a file (the clipboard), made what decoding a file
// gives: sRGB, and scaled down as above when a side exceeds MaxDecodedSide. Raises RasterError.
TBitmap PictureFromImage(QImage image);

// LoadPicture on bytes already read from `file`, which names the file in errors.
TBitmap LoadPictureBytes(const QByteArray& bytes, const QString& file);

// The format a file of this name is written in ("jpeg" for .jpg and .jpeg, "tiff" for .tif and
// .tiff), or empty when no encoder knows the name's extension.
QByteArray WriteFormatFor(const QString& file);

// Encodes by the name's extension (JPEG at the settings' quality, 90 unless asked otherwise, for
// jpg and jpeg, PNG for png, WebP, deflate-compressed TIFF for tif and tiff, any other format Qt
// writes for its own extension), stamps 300 dpi on JPEG, PNG and TIFF, writes the settings'
// metadata into it, and replaces the file atomically. Raises PictureFileError.
void SavePicture(const TBitmap& bitmap, const QString& file, const TSaveSettings& settings = {});

// SavePicture up to its last step: the encoded picture waits beside `file` until the caller
// commits it, so that a caller who may be interrupted can decide at the last moment.
TStagedFile StagePicture(const TBitmap& bitmap, const QString& file,
                         const TSaveSettings& settings = {});

// The bytes SavePicture writes for a file of `format` (as WriteFormatFor gives it), for outputs
// that are not files of a name: standard output, a device. `name` is what errors call it.
// Raises PictureFileError.
QByteArray EncodePicture(const TBitmap& bitmap, const QByteArray& format,
                         const TSaveSettings& settings, const QString& name);

// A picture encoded as JPEG in memory (opaque: transparency is flattened onto black), and a
// picture decoded from memory; the edit history keeps its snapshots this way. Raise
// RasterError.
QByteArray EncodeJpeg(const TBitmap& bitmap, int quality);
TBitmap DecodePicture(const QByteArray& bytes);

// Writes the JFIF density fields in the first 50 bytes of JPEG data: units 1 (dots per inch),
// then x and y as big-endian 16-bit numbers. Data without "JFIF\0" there is left unchanged.
void SetJpegResolution(QByteArray& jpeg, int x, int y);

// Gives PNG data exactly one pHYs chunk, 11811 x 11811 pixels per metre (300 dpi), placed right
// before the first IDAT chunk; every other chunk stays as it was. Data that is not a PNG or has
// no IDAT chunk is left unchanged. The densities are fixed, whatever x and y say.
void SetPngResolution(QByteArray& png, int x, int y);

} // namespace pictomill
