// SPDX-License-Identifier: Apache-2.0
#include "effects/media/brush_sets.h"

#include "effects/media/repository.h"

namespace pictomill {

namespace {

// In the order of TBrushSet.
constexpr const char* BrushSetNames[] = {"oil-painting", "watercolor", "crosshatching",
                                         "oil-pastel", "custom"};

} // namespace

const char* BrushSetName(TBrushSet set) {
    return BrushSetNames[std::size_t(set)];
}

std::optional<TBrushSet> FindBrushSet(const QString& name) {
    // The index of the matching name is cast straight to the enum, so the table and TBrushSet must
    // keep the same order and length.
    for (std::size_t k = 0; k < std::size(BrushSetNames); ++k)
        if (name.compare(QLatin1String(BrushSetNames[k]), Qt::CaseInsensitive) == 0)
            return TBrushSet(k);
    return std::nullopt;
}

// The result refers to the repository's bitmap rather than copying it, so it must not outlive that
// bitmap. customCount is ignored for the four built-in sets.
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
        // Leaves the switch for the shared return below, which also serves a value outside the
        // enum.
        break;
    }
    return {repository.Brushes(), customCount};
}

QRect BrushCell(int k) {
    // Brush 10 lies in column 2 of row 1, so its cell starts at (512, 256).
    return QRect(BrushCellSide * (k % BrushesPerRow), BrushCellSide * (k / BrushesPerRow),
                 BrushCellSide, BrushCellSide);
}

} // namespace pictomill
