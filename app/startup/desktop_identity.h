// SPDX-License-Identifier: Apache-2.0
#pragma once
// How the window introduces itself to the desktop: the name of its desktop entry, which lets a
// Wayland compositor or a task bar match the window with its menu entry, and the program's icon
// for the window and its task bar button (the same pictures the icon theme installs).

namespace pictomill {

// The desktop application ID the build was configured with (PICTOMILL_APP_ID).
const char* DesktopAppId();

// The program's version as the package and the metadata carry it ("4.0.0", the build's project
// version); the window's caption shows the same release as "4.00".
const char* ProgramVersion();

// Call once the application object exists.
void ApplyDesktopIdentity();

} // namespace pictomill
