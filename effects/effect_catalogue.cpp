// SPDX-License-Identifier: Apache-2.0
#include "effects/effect_catalogue.h"

#include "effects/cartoon.h"
#include "effects/hatching.h"
#include "effects/oil_painting.h"
#include "effects/painting1.h"
#include "effects/painting2.h"
#include "effects/pen_and_ink1.h"
#include "effects/pencil_sketch1.h"
#include "effects/pencil_sketch2.h"
#include "effects/pencil_sketch3.h"
#include "effects/stipple.h"

namespace pictomill {

namespace {

// One line an effect, in the order of the gallery.
constexpr TEffectInfo Catalogue[] = {
    PencilSketch1Effect, PencilSketch2Effect, PenAndInk1Effect, Painting1Effect, Painting2Effect,
    PencilSketch3Effect, OilPaintingEffect,   CartoonEffect,    HatchingEffect,  StippleEffect,
};

} // namespace

// The span views the constant table itself, so it copies nothing and stays valid for the whole
// program.
std::span<const TEffectInfo> Effects() {
    return Catalogue;
}

// The pointer leads into that same table: callers may keep it but must not free it, and must allow
// for nullptr.
const TEffectInfo* FindEffect(EffectId id) {
    for (const TEffectInfo& info : Catalogue)
        if (info.Id == id)
            return &info;
    return nullptr;
}

// The whole title or short name must match, so part of a title finds nothing; with two matches the
// earlier gallery entry would win.
const TEffectInfo* FindEffect(const QString& name) {
    for (const TEffectInfo& info : Catalogue)
        if (name.compare(QLatin1String(info.Title), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String(info.ShortName), Qt::CaseInsensitive) == 0)
            return &info;
    return nullptr;
}

// An id with no entry yields zeros instead of a call through a null pointer.
TEffectParameters EffectParameters(EffectId id, const TSliderValues& p) {
    const TEffectInfo* info = FindEffect(id);
    return info ? info->Parameters(p) : TEffectParameters{0, 0, 0, 0, 0};
}

} // namespace pictomill
