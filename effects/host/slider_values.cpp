// SPDX-License-Identifier: Apache-2.0
#include "effects/host/slider_values.h"

#include "raster/numeric.h"

namespace pictomill {

double SliderStep(int slider) {
    return slider == 4 ? 1 : 0;
}

double SnappedSliderValue(int slider, double value) {
    const double step = SliderStep(slider);
    // A step of 0 skips the division; on slider 4, 2.5 becomes 2 and 3.5 becomes 4.
    if (step > 0 && value != 0 && value != SliderMaximum)
        value = RoundHalfEven(value / step) * step;
    return double(float(value));
}

std::optional<double> ParseSliderText(const QString& text) {
    // The sign must come last: "39 %" parses, "39% " does not.
    const bool percent = text.endsWith(QLatin1Char('%'));
    bool ok = false;
    const double number = (percent ? text.chopped(1) : text).trimmed().toDouble(&ok);
    const double top = percent ? 100 : SliderMaximum;
    // Written negated so that NaN, which fails both comparisons, is refused too.
    if (!ok || !(number >= 0 && number <= top))
        return std::nullopt;
    // "39%" gives 39 * 255 / 100 = 99.45.
    return percent ? number * SliderMaximum / 100 : number;
}

} // namespace pictomill
