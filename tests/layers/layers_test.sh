#!/bin/sh
# SPDX-License-Identifier: Apache-2.0
# The arrows between the layers point down only:
#   app/ -> dialogs/ -> widgets/ -> raster/      (the window half)
#   app/, dialogs/, cli/, python/ -> session/ -> effects/ -> raster/
# Each library's include root holds only its own folder, so the compiler refuses most wrong
# includes already; this reads the includes themselves, for a header no compiled file of the
# offending library happens to include, and for the rules inside a library (the media know no
# effect, a menu command knows the window only as a document).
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

window='#include "(widgets|dialogs|app)/'
forbid raster '#include "(effects|session|cli|python|widgets|dialogs|app)/' "raster/ includes a higher layer:"
forbid effects '#include "(session|cli|python|widgets|dialogs|app)/' "effects/ includes a higher layer:"
forbid effects/media '#include "effects/[a-z0-9_]+\.h"' "the media include an effect:"
forbid session '#include "(cli|python|widgets|dialogs|app)/' "session/ includes a front end:"
forbid cli "$window|#include \"python/" "cli/ includes the window or Python:"
forbid python "$window|#include \"cli/" "python/ includes the window or the renderer:"
forbid widgets '#include "(effects|session|cli|python|dialogs|app)/' "widgets/ includes a higher layer:"
forbid dialogs '#include "(app|cli|python)/' "dialogs/ includes app/ or a front end:"
forbid app '#include "(cli|python)/' "app/ includes another front end:"
# The run frame is the host's (effects/host/): an effect's own files show no progress or busy
# state, push no history and neither set nor clear Escape.
found=$(grep -nE 'PushHistory|SetBusy|SetProgress(Label|Bar)|EndRunDisplay|CancelFlag|\bCancel(\(\))? *(= *(true|false)|\.store)' effects/*.h effects/*.cpp)
if [ -n "$found" ]; then
    printf 'an effect runs a frame of its own:\n%s\n' "$found" >&2
    status=1
fi
found=$(grep -lwE 'TMainForm|main_form\.h' app/commands/*.h app/commands/*.cpp)
if [ -n "$found" ]; then
    printf 'a command names the main window:\n%s\n' "$found" >&2
    status=1
fi
exit $status
