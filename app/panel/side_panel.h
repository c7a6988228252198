// SPDX-License-Identifier: Apache-2.0
#pragma once
// The side panel's width: the gallery and the parameter page are laid out for it, and the window
// slides the panel open to it.

namespace pictomill {

inline constexpr int PanelWidth = 290;

// The square buttons on both pages that collapse the panel: faint until the pointer comes.
inline constexpr int HidePanelSide = 33;
inline constexpr double HidePanelOpacity = 0.25;

} // namespace pictomill
