#include "effect_catalogue.h"

#include "raster/numeric.h"

namespace pictomill {

namespace {

constexpr TEffectInfo Catalogue[] = {
    {EffectId::PencilSketch1,
     "Pencil Sketch 1",
     "pencil1",
     {"Edge threshold", "Edge intensity", "Darken/Lighten", "Level of contrast", "Color intensity"},
     {12, 100, 140, 12, 255},
     false,
     false},
    {EffectId::PencilSketch2,
     "Pencil Sketch 2",
     "pencil2",
     {"Edge threshold", "Edge intensity", "Darken/Lighten", "Color intensity", "Stroke length"},
     {12, 190, 50, 255, 90},
     false,
     false},
    {EffectId::PenAndInk1,
     "Pen and Ink 1",
     "penink1",
     {"Level of details", "Darken/Lighten", "N/A", "N/A", "N/A"},
     {128, 128, 0, 0, 0},
     false,
     false},
    {EffectId::Painting1,
     "Painting 1",
     "painting1",
     {"Number of iterations", "Size of paintdrops", "Shape complexity", "Texture intensity",
      "Edge intensity"},
     {38, 38, 64, 64, 76},
     true,
     false},
    {EffectId::Painting2,
     "Painting 2",
     "painting2",
     {"Minimum size of brushstrokes", "Maximum size of brushstrokes", "Number of brushstrokes",
      "Level of stylization", "Opacity of brushstrokes"},
     {0, 152, 25, 64, 230},
     true,
     true},
};

} // namespace

std::span<const TEffectInfo> Effects() {
    return Catalogue;
}

const TEffectInfo* FindEffect(EffectId id) {
    for (const TEffectInfo& info : Catalogue)
        if (info.Id == id)
            return &info;
    return nullptr;
}

const TEffectInfo* FindEffect(const QString& name) {
    for (const TEffectInfo& info : Catalogue)
        if (name.compare(QLatin1String(info.Title), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String(info.ShortName), Qt::CaseInsensitive) == 0)
            return &info;
    return nullptr;
}

TEffectParameters EffectParameters(EffectId id, const TSliderValues& p) {
    switch (id) {
    case EffectId::PencilSketch1:
        return {Floor(p[0]), Floor(p[1]), Floor(p[2]), Floor(p[3]), Floor(p[4] / 2.56)};
    case EffectId::Painting1:
        return {Floor(p[0] * 100 + 100), Floor(p[1] * 5) + 5, Floor(p[2] * 2) + 4, Floor(p[3]) / 3,
                Floor(p[4])};
    case EffectId::PencilSketch2:
        return {Floor(p[0]), Floor(p[1]), Floor(p[2] * 1.5), Floor(p[3]), Floor(p[4]) / 3};
    case EffectId::PenAndInk1:
        return {Floor(p[0]), Floor(p[1]), 0, 0, 0};
    case EffectId::Painting2:
        return {Floor(p[0]), Floor(p[1]), Floor(p[2]), Floor(p[3]), Floor(p[4])};
    case EffectId::None:
        break;
    }
    return {0, 0, 0, 0, 0};
}

} // namespace pictomill
