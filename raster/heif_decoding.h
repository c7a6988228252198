// SPDX-License-Identifier: Apache-2.0
#pragma once
// HEIF pictures: HEIC (a phone's photographs, HEVC-coded) and AVIF (AV1-coded), read through
// libheif. Only the primary picture of a file is read, upright: libheif carries out the file's
// own rotation, mirroring and cropping (irot, imir, clap) while it decodes, and those, not the
// EXIF orientation tag beside them, are what the format means by upright. The EXIF tag of a
// phone's photograph says the same turn again, so it is never applied on top.
//
// Bounded like every reader: the size the file claims (its ispe) is judged before anything is
// decoded, against what the program decodes at all and, for HEVC, against what the file's bytes
// can code. libheif gives no call between the rows of a picture, so the decoding runs on a
// thread of its own while the caller's thread looks at the decode interrupt
// (decode_interrupt.h); an interrupted caller leaves at once, and the abandoned decoding is
// refused every further read of the file's bytes, which ends a picture of tiles (a phone's
// grid) at its next tile and a single coded picture when it is done.
//
// Any thread; pictures may be decoded on several at once.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace pictomill {

// The most pixels a HEIF picture may have: it is decoded whole before it is scaled down, and
// that must fit in what the other readers may take at most (16384 x 16384 pixels).
inline constexpr qint64 MaxHeifPixels = qint64(16384) * 16384;

// "heif" for a HEIF file of HEVC-coded (or other non-AV1) pictures, "avif" for an AVIF file, or
// empty for anything else; judged from the file's first bytes (its ftyp box) alone.
QByteArray HeifFormatOf(const QByteArray& head);

// Whether this libheif has a decoder for pictures of `format` ("heif" or "avif").
bool CanDecodeHeif(const QByteArray& format);

// The upright size of the primary picture as the file claims it, from its boxes alone; an
// invalid size when the file cannot be parsed.
QSize HeifPictureSize(const QByteArray& bytes);

// Decodes the primary picture of a HEIF file, upright and at its full size, in 8-bit RGBA with
// the colour space its profile (ICC or nclx) gives; the caller converts it to sRGB and scales
// it. Raises PictureFileError naming `file` for a damaged file, one that claims too much, one
// of a kind that cannot be read, and PictureDecodeInterrupted when interrupted.
QImage DecodeHeif(const QByteArray& bytes, const QString& file);

// What a HEIF file's primary picture says of itself: its EXIF as a TIFF-structured block (the
// HEIF item's offset header taken off), its XMP packet, and whether its colours are converted
// to sRGB on decoding. Empty blocks when there are none or the file cannot be parsed.
struct THeifDescription {
    QByteArray Exif;
    QByteArray Xmp;
    bool ColourConverted = false;
};
THeifDescription ReadHeifDescription(const QByteArray& bytes);

} // namespace pictomill
