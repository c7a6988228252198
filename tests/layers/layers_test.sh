#!/bin/sh
# SPDX-License-Identifier: Apache-2.0
# The arrows between the window's layers point down only: widgets/ includes neither dialogs/ nor
# app/, dialogs/ never includes app/, the engine includes no window layer, and the menu commands
# know the main window only as a TDocument. The libraries' link order keeps most of this; a
# header-only include would slip past the linker, so the includes themselves are read here.
#   layers_test.sh SOURCE-TREE
set -u
cd "$1" || exit 2
status=0

forbid() { # folder, pattern, what is wrong
    found=$(grep -rnE "$2" "$1" --include='*.h' --include='*.cpp')
    if [ -n "$found" ]; then
        printf '%s\n%s\n' "$3" "$found" >&2
        status=1
    fi
}

forbid widgets '#include "(dialogs|app)/' "widgets/ includes a higher layer:"
forbid dialogs '#include "app/' "dialogs/ includes app/:"
forbid raster '#include "(widgets|dialogs|app)/' "raster/ includes a window layer:"
forbid effects '#include "(widgets|dialogs|app)/' "effects/ includes a window layer:"
found=$(grep -lw TMainForm app/commands/*.h)
if [ -n "$found" ]; then
    printf 'a command header names the main window:\n%s\n' "$found" >&2
    status=1
fi
exit $status
