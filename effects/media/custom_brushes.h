// SPDX-License-Identifier: Apache-2.0
#pragma once
// The custom-brush loader: pictures in, a brush atlas out. Each picture (its alpha is the brush's
// shape; an opaque picture gives a square or oblong brush) is centred in a transparent square,
// scaled smoothly into a 256 x 256 cell whose last row and column stay transparent, and placed in
// reading order, 8 cells a row. At most 240 pictures are used.

#include <QStringList>

#include "raster/bitmap.h"

namespace pictomill {

inline constexpr int MaxCustomBrushes = 240;

struct TCustomBrushes {
    TBitmap Atlas;
    int Count = 0;
    QStringList LeftOut; // the files past the first 240, not read
};

// What the user is told about the files left out ("only the first 240 pictures became brushes;
// 3 were left out, from FILE on"), or an empty string when there were none.
QString LeftOutNote(const TCustomBrushes& brushes);

// Raises PictureFileError naming the first file that cannot be read; the caller's brushes are
// then left as they were, since nothing is replaced until the whole set has loaded.
TCustomBrushes LoadCustomBrushes(const QStringList& files);

} // namespace pictomill
