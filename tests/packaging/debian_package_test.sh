#!/usr/bin/env bash
# Builds the Debian package into a fresh folder and checks it as apt will see it: the name
# `apt install ./pictomill_*.deb` finds, the Qt packages and hand-listed packages it depends
# on, and contents that are exactly the installation, under /usr. Skipped (77) where the
# Debian tools are missing.
#
# Usage: debian_package_test.sh CPACK BUILD-DIR APP-ID
set -euo pipefail
cpack=$1 build=$2 app_id=$3

for tool in dpkg-deb dpkg-shlibdeps file; do
    command -v $tool >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
shopt -s nullglob
packages=("$work"/pictomill_*.deb)
[ ${#packages[@]} -eq 1 ] || fail "expected one pictomill_*.deb, found: $(ls "$work")"
deb=${packages[0]}

[ "$(dpkg-deb -f "$deb" Package)" = pictomill ] || fail "the package is not named pictomill"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6core6 libqt6gui6 libqt6widgets6 qt6-image-formats-plugins fonts-dejavu-core; do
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
    usr/share/doc/pictomill/changelog.gz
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
echo "built $(basename "$deb"); Depends: $depends"
