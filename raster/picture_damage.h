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
// JPEG, PNG, BMP, GIF, TIFF and WebP are checked; other data passes unjudged.

#include <QByteArray>
#include <QString>
#include <optional>

namespace pictomill {

// The reason the picture in `bytes` is damaged, as a clause that follows "the file is damaged:"
// ("it ends before its picture data does"), or an empty string when nothing is found.
QString FindPictureDamage(const QByteArray& bytes);

// The reason a file of `fileSize` bytes that begins with `head` is damaged for being far longer
// than the picture its header describes could be ("it is 1000 MB long, far more than the 64 x
// 48 pixels its header claims can take"), or an empty string. Judged from the head alone (the
// first few kilobytes), so that such a file is refused before its body is read. JPEG, PNG and
// WebP are judged; formats of several pictures (TIFF, GIF) pass.
QString OversizedFileDamage(const QByteArray& head, qint64 fileSize);

// Whether the picture that `head` begins marks its end (a JPEG's end-of-image marker, a PNG's
// IEND chunk), so that PictureEnd can find it.
bool MarksItsEnd(const QByteArray& head);

// Where the picture in `bytes` ends, for the formats that mark their end (just past a JPEG's
// end-of-image marker, past a PNG's IEND chunk), when the bytes reach it; nothing otherwise.
// Whatever follows is not read by any decoder.
std::optional<qsizetype> PictureEnd(const QByteArray& bytes);

} // namespace pictomill
