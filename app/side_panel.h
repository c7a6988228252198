#pragma once
// The side panel's width: the gallery and the parameter page are laid out for it, and the window
// slides the panel open to it.

namespace pictomill {

inline constexpr int PanelWidth = 290;

} // namespace pictomill
