// SPDX-License-Identifier: Apache-2.0
#pragma once
// The program's look: Fusion with a dark palette, and a style sheet for the parts the palette
// does not reach (header bar, side panel, section bars).

class QApplication;

namespace pictomill {

void ApplyAppStyle(QApplication& app);

} // namespace pictomill
