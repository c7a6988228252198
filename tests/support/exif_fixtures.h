// SPDX-License-Identifier: Apache-2.0
#pragma once
// Photographs as cameras and phones write them, for tests: EXIF and XMP written into an encoded
// picture, and read back out of one. exiv2 does the work, called directly, independently of the
// program's own metadata code.

#include <QByteArray>
#include <map>
#include <string>

namespace pictomill::testing {

// Keys as exiv2 names them ("Exif.Image.Model", "Xmp.dc.creator") with their values as text.
using MetadataFields = std::map<std::string, std::string>;

// The picture (any format exiv2 writes) with these EXIF and XMP fields set. With a thumbnail,
// the EXIF carries a small JPEG one too.
QByteArray WithFields(const QByteArray& picture, const MetadataFields& fields,
                      bool thumbnail = false);

// The picture (any format exiv2 writes) with this XMP packet written as it stands, unparsed.
QByteArray WithXmpPacket(const QByteArray& picture, const std::string& packet);

// An XMP packet of `count` properties side by side (the costliest shape for the XMP toolkit),
// or, with `asArray`, of one property holding `count` array items.
std::string XmpPacketOf(int count, bool asArray = false);

// Every EXIF and XMP field of a picture, and whether it has an EXIF thumbnail.
MetadataFields FieldsOf(const QByteArray& picture);
bool HasThumbnail(const QByteArray& picture);
// The colour profile a picture carries, empty when none.
QByteArray ColourProfileOf(const QByteArray& picture);

} // namespace pictomill::testing
