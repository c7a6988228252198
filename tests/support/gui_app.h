// SPDX-License-Identifier: Apache-2.0
#pragma once
// Text drawing needs fonts, and Qt hands out fonts only once a QGuiApplication exists. Tests that
// draw text call this first; everything else runs with no application object.

namespace pictomill::testing {

void EnsureGuiApplication();

} // namespace pictomill::testing
