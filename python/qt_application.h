// SPDX-License-Identifier: Apache-2.0
#pragma once
// The Qt application object the engine needs (pictures, fonts for the text effects draw, event
// loops for a run's hand-overs), made on the offscreen platform when the interpreter has none,
// so that importing the module needs no display.

namespace pictomill {

// Makes the application object unless one exists; idempotent. Call with the GIL held, on the
// thread that imports the module.
void EnsureQtApplication();

} // namespace pictomill
