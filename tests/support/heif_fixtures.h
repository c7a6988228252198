// SPDX-License-Identifier: Apache-2.0
#pragma once
// HEIC and AVIF photographs as phones and cameras write them, for tests, made with libheif's
// own encoders (x265 for HEVC, aom for AV1, as Debian builds them in): the pixels stored as the
// sensor saw them, irot and imir boxes that turn them upright, and beside them an EXIF block
// whose orientation tag says the same turn again, as a phone's does.

#include <QByteArray>
#include <QColorSpace>
#include <QImage>

#include "exif_fixtures.h"

namespace pictomill::testing {

enum class THeifCodec { Hevc, Av1 };

struct THeifPhoto {
    THeifCodec Codec = THeifCodec::Hevc;
    // EXIF orientation values 1..8: how the stored picture is turned upright, written as the
    // file's transformations and, when the fields are not empty, as its EXIF tag too.
    int Orientation = 1;
    MetadataFields Exif; // "Exif.Image.Make" and so on; Exif.Image.Orientation is added
    QByteArray Xmp;      // an XMP packet, or none
    QColorSpace Space;   // the stored pixels' space, written as an ICC profile; or none
};

// Whether libheif here encodes pictures of this codec (a note for a skipped test otherwise).
bool CanEncodeHeif(THeifCodec codec);

// The picture as stored (straight RGB, lossy at a high quality) in a HEIF file as described;
// empty when libheif refuses.
QByteArray EncodeHeif(const QImage& stored, const THeifPhoto& photo);

// A small picture of four flat quadrants (red top left, green top right, blue bottom left,
// white bottom right), whose turns and mirrorings all tell apart.
QImage QuadrantPicture(int width, int height);
// The quadrant colour nearest the picture's pixel at the middle of quadrant (qx, qy).
QRgb QuadrantColour(const QImage& picture, int qx, int qy);

} // namespace pictomill::testing
