// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where a batch puts each picture's result, and how it gets there: whole or not at all, and
// never over a file it was not allowed to replace.

#include <QString>

#include "raster/bitmap.h"
#include "raster/save_settings.h"
#include "session/picture_formats.h"

namespace pictomill {

// folder/<the input's file name without its last extension>.<suffix>: "x/IMG.2.jpeg" gives
// "folder/IMG.2.jpg".
QString BatchOutputPath(const QString& folder, const QString& input, TOutputFormat format);

enum class TWriteResult { Written, Exists };

// Writes bitmap to target with the very bytes SavePicture gives with these settings, staged beside
// target and committed once (TStagedFile), so target never holds part of a picture and a failure
// leaves nothing behind. Unless replace is set an existing target is left alone (also one that
// appears while the picture is being encoded) and the result is Exists. Raises PictureFileError
// naming target.
TWriteResult WritePictureAtomically(const TBitmap& bitmap, const QString& target, bool replace,
                                    const TSaveSettings& settings = {});

} // namespace pictomill
