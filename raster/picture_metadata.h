// SPDX-License-Identifier: Apache-2.0
#pragma once
// What a photograph says about itself besides its pixels (camera, date, copyright, place: EXIF
// and XMP), read from a picture file and carried over into the drawing made of it.
//
// The drawing keeps the photograph's EXIF and XMP except what describes the old pixels rather
// than the scene: the orientation (the drawing is saved upright), the thumbnail, the pixel size
// and the layout of the pixel data, and the colour profile. Its resolution is 300 dots per inch,
// as every saved drawing's. A photograph with a colour profile was converted to sRGB when it
// was decoded, so its drawing is tagged sRGB. A picture with none of these is written exactly as
// it was encoded: the metadata step adds nothing to it.
//
// exiv2 reads and writes the metadata; its types stay inside picture_metadata.cpp. Everything
// here may be called from any thread.

#include <QByteArray>
#include <QString>

#include "raster/picture_orientation.h"

namespace pictomill {

struct TPictureMetadata {
    // The EXIF to keep, as a TIFF-structured block (the form EXIF takes inside a file); empty
    // when there is none.
    QByteArray Exif;
    // The XMP packet to keep; empty when there is none.
    QByteArray Xmp;
    // The source's XMP was left out unread, its parsing too costly (xmp_budget.h).
    bool XmpLeftOut = false;
    // The source carried a colour profile, so its pixels were converted to sRGB on decoding.
    bool ColourProfile = false;
    TOrientation Orientation = TOrientation::Upright;

    // Nothing that a saved drawing would carry.
    bool IsEmpty() const { return Exif.isEmpty() && Xmp.isEmpty() && !ColourProfile; }
};

// What the user is told once about the metadata read from `file`, a sentence naming the file;
// empty when there is nothing to tell. Said where the picture was opened (the renderer's
// standard error unless --quiet, the window's status bar, a Python warning), since the drawing
// silently going without the photograph's XMP would look like a fault of the saving.
QString MetadataNote(const QString& file, const TPictureMetadata& metadata);

// The metadata of a picture file's bytes. Metadata that cannot be read (a damaged EXIF block, a
// format without any) counts as none: the pixels may still be sound.
TPictureMetadata ReadPictureMetadata(const QByteArray& bytes);

// The orientation alone: what the loader needs for every picture.
TOrientation ReadOrientation(const QByteArray& bytes);

// `picture`, a file encoded as `format` ("jpeg", "png", "webp" or "tiff"), with the EXIF and
// XMP written into it; its colour profile, which the encoder wrote, is kept. Returned unchanged
// when there is no EXIF or XMP or the format holds none. Should the XMP not fit the file (a
// JPEG segment holds 64 KB) or be too costly to parse, the picture goes without it but keeps
// its EXIF; should neither fit, it goes without both rather than not being saved.
QByteArray WithMetadata(const QByteArray& picture, const QByteArray& format,
                        const TPictureMetadata& metadata);

// The metadata without where the photograph was taken: the EXIF GPS directory together with the
// first directory's pointer to it (so no empty directory is left behind), and the XMP exif:GPS
// properties. The camera, the dates and everything else stay. A block that cannot be read is
// left out whole rather than risk keeping a position in it.
TPictureMetadata WithoutLocation(const TPictureMetadata& metadata);

} // namespace pictomill
