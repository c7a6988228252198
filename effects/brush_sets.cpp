/*
 * Pairs each brush set with its atlas image and brush count, and finds the cell of one brush in an
 * atlas.
 */
#include "brush_sets.h"

#include "repository.h"

namespace pictomill {

TBrushAtlas BrushSetAtlas(const TRepository& repository, TBrushSet set, int customCount) {
    switch (set) {
    case TBrushSet::OilPainting:
        return {repository.DefaultBrushes(), 40};
    case TBrushSet::Watercolor:
        return {repository.WatercolorBrushes(), 21};
    case TBrushSet::Crosshatching:
        return {repository.CrossHatchBrushes(), 29};
    case TBrushSet::OilPastel:
        return {repository.OilPastelBrushes(), 13};
    case TBrushSet::Custom:
        break;
    }
    return {repository.Brushes(), customCount};
}

// Cells run left to right, then down: k = BrushesPerRow is the first cell of the second row.
QRect BrushCell(int k) {
    return QRect(BrushCellSide * (k % BrushesPerRow), BrushCellSide * (k / BrushesPerRow),
                 BrushCellSide, BrushCellSide);
}

} // namespace pictomill
