#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Every photograph in the tree has a paragraph of its own in packaging/copyright, and every file
# a paragraph names is there. The program's own pictures are the PNG files the generators of
# tools/ write into resources/ (resources/README.md), the drawings scripts/gallery writes into
# docs/gallery/ (named after what drew them) and the screenshot; any other JPEG or PNG is taken
# for a photograph, which is not the project's to license, and needs its paragraph. The tests'
# own pictures are made in code or are damaged files, and are not shipped.
#
# Usage: copyright_test.sh SOURCE-DIR
set -euo pipefail
cd "$1"

status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}

# The patterns of the Files fields but "*": a field runs on over lines that start with a space.
patterns=$(awk '/^Files:/ {files=1; sub(/^Files:/, ""); print; next}
                /^ / && files {print; next}
                {files=0}' packaging/copyright | tr -s ' ' '\n' | grep -v '^$' | grep -vx '\*')

# The drawings scripts/gallery writes: "render NAME --effect ..." and the brush sets' loop.
drawings=$(sed -n -e 's/^ *render \([a-z0-9-]*\) --effect.*/\1/p' \
    -e 's/^for set in \(.*\); do$/\1/p' scripts/gallery | tr ' ' '\n')
[ -n "$drawings" ] || fail "no drawing found in scripts/gallery"

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    pictures=$(git ls-files -- '*.jpg' '*.jpeg' '*.png')
else
    pictures=$(find . -path ./tests -prune -o -path './build*' -prune -o \
        \( -name '*.jpg' -o -name '*.jpeg' -o -name '*.png' \) -print | sed 's|^\./||')
fi

named() { # PATH: a pattern of the copyright file matches it
    local pattern
    while read -r pattern; do
        # shellcheck disable=SC2053 # the pattern is a glob on purpose
        [[ $1 == $pattern ]] && return 0
    done <<<"$patterns"
    return 1
}

while read -r picture; do
    case $picture in
    tests/*) continue ;;
    resources/*.png | docs/screenshot.png) continue ;;
    docs/gallery/*.jpg)
        name=$(basename "$picture" .jpg)
        grep -qx -- "$name" <<<"$drawings" && continue
        ;;
    esac
    named "$picture" || fail "$picture is not the project's own picture and packaging/copyright" \
        "has no paragraph for it"
done <<<"$pictures"

while read -r pattern; do
    # shellcheck disable=SC2086 # the pattern is a glob on purpose
    compgen -G $pattern >/dev/null || fail "packaging/copyright names $pattern, which is not there"
done <<<"$patterns"
exit $status
