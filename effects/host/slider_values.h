// SPDX-License-Identifier: Apache-2.0
#pragma once
// The five sliders' values as the window's sliders hold them, for whoever sets them from text
// (the renderer's --p1..--p5) rather than by dragging.
//
// A slider runs from 0 to 255 and shows its value as a percentage of 255, rounded half to even
// ("39%"). The fifth snaps to whole numbers (halves to even), except on its bounds; the others
// take any fraction. Every value is held in single precision, as the sliders always held it.

#include <QString>
#include <optional>

namespace pictomill {

inline constexpr double SliderMaximum = 255;

// The step a slider snaps to (slider 0..4): 1 for the fifth, 0 (none) for the others.
double SliderStep(int slider);

// The value the slider holds once set to `value` (already within 0..255).
double SnappedSliderValue(int slider, double value);

// A slider value written as 0..255 ("99.5") or as the percentage the window shows ("39%",
// 0..100), not yet snapped. Empty when the text is neither or lies outside the range.
std::optional<double> ParseSliderText(const QString& text);

} // namespace pictomill
