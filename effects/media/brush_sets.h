// SPDX-License-Identifier: Apache-2.0
#pragma once
// The brush sets: which atlas and how many brushes each set on the parameter panel stands for,
// and where brush k lies in an atlas. An atlas is 2048 pixels wide, cells of 256 x 256, 8 a row;
// a set of N brushes fills cells 0..N-1 in reading order and leaves the rest fully transparent.
// A brush's shape and density are carried by its alpha alone.

#include <QRect>
#include <QString>
#include <optional>

#include "raster/bitmap.h"

namespace pictomill {

class TRepository;

// The brush sets of the parameter panel, in the order of its radio buttons.
enum class TBrushSet { OilPainting, Watercolor, Crosshatching, OilPastel, Custom };

inline constexpr int BrushCellSide = 256;
inline constexpr int BrushesPerRow = 8;

struct TBrushAtlas {
    const TBitmap& Atlas;
    int Count;
};

// The set's name in files and on the command line: "oil-painting", "watercolor",
// "crosshatching", "oil-pastel" or "custom".
const char* BrushSetName(TBrushSet set);
// The set of that name, in any case; nothing for another name.
std::optional<TBrushSet> FindBrushSet(const QString& name);

// The atlas and count for a set; the custom set has customCount brushes.
TBrushAtlas BrushSetAtlas(const TRepository& repository, TBrushSet set, int customCount);

// The cell of brush k, right and bottom exclusive.
QRect BrushCell(int k);

} // namespace pictomill
