// SPDX-License-Identifier: Apache-2.0
#pragma once
// The effects in gallery order, as the window, the renderer, the host and the tests read them.

#include <QString>
#include <span>

#include "effects/host/effect_info.h"

namespace pictomill {

// Every effect, in gallery order.
std::span<const TEffectInfo> Effects();

// nullptr for EffectId::None or a value outside the table.
const TEffectInfo* FindEffect(EffectId id);
// By title or short name, case-insensitive.
const TEffectInfo* FindEffect(const QString& name);

// T1..T5 for an effect; EffectId::None gives zeros.
TEffectParameters EffectParameters(EffectId id, const TSliderValues& p);

} // namespace pictomill
