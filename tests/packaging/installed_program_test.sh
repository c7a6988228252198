#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Installs the build into a fresh prefix and checks what a user of the installed program gets:
# exactly the expected files, a desktop entry that starts an installed program with an installed
# icon, and a renderer that draws the sample from a folder of its own, with the source and
# build trees out of its sight, byte for byte as the build tree's renderer draws it. With
# PYTHON (the interpreter the Python module is built for), the installed module too: its files,
# and the same drawing from it.
#
# Usage: installed_program_test.sh CMAKE BUILD-DIR SOURCE-DIR APP-ID BUILT-RENDERER [PYTHON]
set -euo pipefail
cmake=$1 build=$2 source=$3 app_id=$4 built_renderer=$5 python=${6:-}

fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

# --- the files, and nothing else (no tests, benchmarks, static libraries or headers)
sizes=(16 22 24 32 48 64 128 256)
expected=(
    bin/pictomill
    bin/pictomill-render
    "share/applications/$app_id.desktop"
    "share/metainfo/$app_id.metainfo.xml"
    share/man/man1/pictomill.1.gz
    share/man/man1/pictomill-render.1.gz
    share/bash-completion/completions/pictomill-render
    share/zsh/vendor-completions/_pictomill-render
    share/doc/pictomill/changelog.gz
    share/doc/pictomill/copyright
    "share/icons/hicolor/scalable/apps/$app_id.svg"
)
for size in "${sizes[@]}"; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
if [ -n "$python" ]; then
    # Any prefix but /usr and /usr/local gets the interpreter's site-packages layout.
    site=$("$python" -c 'import sys; print("lib/python%d.%d/site-packages" % sys.version_info[:2])')
    suffix=$("$python" -c 'import sysconfig; print(sysconfig.get_config_var("EXT_SUFFIX"))')
    for file in __init__.py _parameters.py dask.py _pictomill.pyi py.typed "_pictomill$suffix"; do
        expected+=("$site/pictomill/$file")
    done
    expected+=(share/doc/python3-pictomill/changelog.gz share/doc/python3-pictomill/copyright)
fi
if ! diff <(printf '%s\n' "${expected[@]}" | sort) \
          <(cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort); then
    fail "the installation differs from the expected files (< expected, > installed)"
fi

# --- each hicolor folder holds a picture of its own size
if command -v file >/dev/null; then
    for size in "${sizes[@]}"; do
        icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png
        file -b "$icon" | grep -q "PNG image data, $size x $size," ||
            fail "$icon is not a $size x $size PNG: $(file -b "$icon")"
    done
fi

# --- the desktop entry starts an installed program and names the installed icon
entry=$prefix/share/applications/$app_id.desktop
exec_line=$(grep '^Exec=' "$entry")
[ -x "$prefix/bin/$(echo "${exec_line#Exec=}" | cut -d' ' -f1)" ] ||
    fail "$exec_line does not start an installed program"
grep -qx "Icon=$app_id" "$entry" || fail "the desktop entry does not name the icon $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" \
    "$prefix/share/metainfo/$app_id.metainfo.xml" ||
    fail "the metadata does not launch $app_id.desktop"

# --- the installed renderer, from a folder of its own
run=$work/run
mkdir "$run"
renderer=$prefix/bin/pictomill-render
# Where the system allows a private mount namespace (root), tmpfs is mounted over the build
# and the source tree, so a run that still read anything there fails here rather than on a
# user's machine. The build tree first: it may lie inside the source tree.
mkdir "$work/probe"
if unshare --mount mount -t tmpfs none "$work/probe" 2>/dev/null; then
    unshare --mount sh -c 'mount -t tmpfs none "$1" && mount -t tmpfs none "$2" &&
                           cd "$3" && exec "$4" --quiet --sample out.jpg' \
        sh "$build" "$source" "$run" "$renderer" || fail "the installed renderer failed"
    if [ -n "$python" ]; then
        unshare --mount sh -c 'mount -t tmpfs none "$1" && mount -t tmpfs none "$2" &&
                               cd "$3" && PYTHONPATH="$4" exec "$5" -c "$6"' \
            sh "$build" "$source" "$run" "$prefix/$site" "$python" \
            "import pictomill; pictomill.render_file(':/pictomill/sample.jpg', 'python.jpg')" ||
            fail "the installed Python module failed"
    fi
else
    echo "note: no private mount namespace here; the trees stay visible to the renderer"
    (cd "$run" && "$renderer" --quiet --sample out.jpg) || fail "the installed renderer failed"
    if [ -n "$python" ]; then
        (cd "$run" && PYTHONPATH="$prefix/$site" "$python" -c \
            "import pictomill; pictomill.render_file(':/pictomill/sample.jpg', 'python.jpg')") ||
            fail "the installed Python module failed"
    fi
fi
[ -s "$run/out.jpg" ] || fail "the installed renderer wrote no picture"

(cd "$work" && "$built_renderer" --quiet --sample built.jpg)
cmp -s "$run/out.jpg" "$work/built.jpg" ||
    fail "the installed renderer's picture differs from the build tree renderer's"
if [ -n "$python" ]; then
    cmp -s "$run/python.jpg" "$work/built.jpg" ||
        fail "the installed Python module's picture differs from the renderer's"
fi
echo "installed into $prefix, rendered the sample from $run"
