#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds the Debian package into a fresh folder and checks it as apt will see it: the name
# `apt install ./pictomill_*.deb` finds, the Qt packages and hand-listed packages it depends
# on, a long description that names every effect (CATALOGUE-TEXT prints them), and contents
# that are exactly the installation, under /usr; where lintian is installed, it finds nothing
# to report. Skipped (77) where the Debian tools are missing. With PYTHON (the interpreter the
# Python module is built for), the python3-pictomill package beside it too: its name,
# dependencies and files, its module imported and rendering from a folder of its own, and
# lintian's silence.
#
# Usage: debian_package_test.sh CPACK BUILD-DIR APP-ID CATALOGUE-TEXT [PYTHON]
set -euo pipefail
cpack=$1 build=$2 app_id=$3 catalogue_text=$4 python=${5:-}

for tool in dpkg-deb dpkg-shlibdeps file; do
    command -v $tool >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done
fail() { echo "FAIL: $*" >&2; exit 1; }
# lintian's errors and warnings (its notes, and what an override in the package states a reason
# for, pass); nothing where lintian is not installed.
lintian_silent() { # DEB
    command -v lintian >/dev/null || return 0
    local report
    report=$(lintian --fail-on none "$1" 2>&1 | grep -E '^[EW]: ' || true)
    [ -z "$report" ] || fail "lintian on $(basename "$1"):"$'\n'"$report"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
shopt -s nullglob
packages=("$work"/pictomill_*.deb)
[ ${#packages[@]} -eq 1 ] || fail "expected one pictomill_*.deb, found: $(ls "$work")"
deb=${packages[0]}

[ "$(dpkg-deb -f "$deb" Package)" = pictomill ] || fail "the package is not named pictomill"
[ "$(dpkg-deb -f "$deb" Description | wc -l)" -gt 1 ] || fail "the package has no long description"
description=$(dpkg-deb -f "$deb" Description | tr -s ' \n' '  ')
while IFS=$'\t' read -r _ title _; do
    [[ $description == *" $title: "* ]] || fail "the package's description does not list $title"
done < <("$catalogue_text" effects)
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6core6 libqt6gui6 libqt6widgets6 libexiv2-27 qt6-image-formats-plugins \
    fonts-dejavu-core; do
    [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed: $depends"
done

files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | sort)
expected=(
    usr/bin/pictomill
    usr/bin/pictomill-render
    "usr/share/applications/$app_id.desktop"
    "usr/share/metainfo/$app_id.metainfo.xml"
    usr/share/man/man1/pictomill.1.gz
    usr/share/man/man1/pictomill-render.1.gz
    usr/share/bash-completion/completions/pictomill-render
    usr/share/zsh/vendor-completions/_pictomill-render
    usr/share/doc/pictomill/changelog.gz
    usr/share/doc/pictomill/copyright
    "usr/share/icons/hicolor/scalable/apps/$app_id.svg"
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
diff <(printf '%s\n' "${expected[@]}" | sort) <(echo "$files") ||
    fail "the package's files differ from the expected ones (< expected, > packaged)"

dpkg-deb -x "$deb" "$work/root"
for program in pictomill pictomill-render; do
    file -b "$work/root/usr/bin/$program" | grep -q ', stripped' ||
        fail "the packaged $program is not stripped"
done
# The copyright file in Debian's machine-readable format: its header, a paragraph for every
# file, and the text or place of each licence it names.
copyright="$work/root/usr/share/doc/pictomill/copyright"
head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format"
grep -q '^Files: \*$' "$copyright" || fail "the copyright file has no paragraph for every file"
# A licence's text follows one of its "License:" lines, indented, in the file's paragraph or in
# a paragraph of its own.
for licence in $(sed -n 's/^License: \([^ ]*\)$/\1/p' "$copyright" | sort -u); do
    awk -v name="License: $licence" 'found && /^ / {ok=1} {found = ($0 == name)} END {exit !ok}' \
        "$copyright" || fail "the copyright file names $licence without its text"
done
lintian_silent "$deb"
echo "built $(basename "$deb"); Depends: $depends"

[ -n "$python" ] || exit 0
packages=("$work"/python3-pictomill_*.deb)
[ ${#packages[@]} -eq 1 ] || fail "expected one python3-pictomill_*.deb, found: $(ls "$work")"
deb=${packages[0]}
[ "$(dpkg-deb -f "$deb" Package)" = python3-pictomill ] ||
    fail "the Python package is not named python3-pictomill"
depends=$(dpkg-deb -f "$deb" Depends)
version=$("$python" -c 'import sys; print("%d.%d" % sys.version_info[:2])')
for needed in "python3 (>= $version)" python3-numpy libqt6gui6 qt6-image-formats-plugins; do
    [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed: $depends"
done
[ "$(dpkg-deb -f "$deb" Recommends)" = python3-distributed ] ||
    fail "the Python package does not recommend python3-distributed"
suffix=$("$python" -c 'import sysconfig; print(sysconfig.get_config_var("EXT_SUFFIX"))')
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | sort)
expected=(usr/share/doc/python3-pictomill/changelog.gz usr/share/doc/python3-pictomill/copyright)
for file in __init__.py _parameters.py dask.py _pictomill.pyi py.typed "_pictomill$suffix"; do
    expected+=("usr/lib/python3/dist-packages/pictomill/$file")
done
diff <(printf '%s\n' "${expected[@]}" | sort) <(echo "$files") ||
    fail "the Python package's files differ from the expected ones (< expected, > packaged)"
dpkg-deb -x "$deb" "$work/python-root"
mkdir "$work/elsewhere"
(cd "$work/elsewhere" && PYTHONPATH="$work/python-root/usr/lib/python3/dist-packages" \
    "$python" -c "import numpy, pictomill
print(pictomill.render(numpy.zeros((30, 40, 3), numpy.uint8), 'pencil1').shape)") |
    grep -qx '(30, 40, 3)' || fail "the packaged module does not import and render"
lintian_silent "$deb"
echo "built $(basename "$deb"); Depends: $depends"
