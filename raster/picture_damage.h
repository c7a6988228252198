// SPDX-License-Identifier: Apache-2.0
#pragma once
// Damage found from a picture file's structure alone, before any pixel is decoded: data that
// ends before the picture does, checksums that do not match, and headers that claim more pixels
// than the data present could possibly hold. The last matters because a decoder sizes its
// buffers from the header: a 530-byte JPEG that claims 65000 x 65000 pixels would otherwise cost
// gigabytes and many seconds before its decoder noticed that nothing follows.
//
// Every bound here is one that no intact file can break (the greatest compression a format
// allows), so an intact picture is never refused, however large or however well compressed.
// JPEG, PNG, BMP, GIF and TIFF are checked; other data passes unjudged.

#include <QByteArray>
#include <QString>
#include <optional>

namespace pictomill {

// The reason the picture in `bytes` is damaged, as a clause that follows "the file is damaged:"
// ("it ends before its picture data does"), or an empty string when nothing is found.
QString FindPictureDamage(const QByteArray& bytes);

// Where the picture in `bytes` ends, for the formats that mark their end (just past a JPEG's
// end-of-image marker, past a PNG's IEND chunk), when the bytes reach it; nothing otherwise.
// Whatever follows is not read by any decoder.
std::optional<qsizetype> PictureEnd(const QByteArray& bytes);

} // namespace pictomill
