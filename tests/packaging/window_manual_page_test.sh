#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The window's manual page against the window's program: the options its usage text names and
# those the page documents are the same, the page and `pictomill --version` carry the project's
# version, and groff formats the page without a warning.
#
# Usage: window_manual_page_test.sh PROGRAM MANUAL-PAGE VERSION
set -euo pipefail
program=$1 manual=$2 version=$3
export QT_QPA_PLATFORM=offscreen

options() { grep -o -- '--[a-z0-9][a-z0-9-]*' | sort -u; }
usage_options=$("$program" --help 2>/dev/null | options)
manual_options=$(sed 's/\\-/-/g' "$manual" | options)

status=0
if ! diff <(echo "$usage_options") <(echo "$manual_options"); then
    echo "FAIL: options of the usage text (<) and of the manual page (>) differ" >&2
    status=1
fi
printed=$("$program" --version 2>/dev/null)
if [ "$printed" != "pictomill $version" ]; then
    echo "FAIL: pictomill --version prints '$printed', not 'pictomill $version'" >&2
    status=1
fi
if ! head -n 1 "$manual" | grep -qF "\"Pictomill $version\""; then
    echo "FAIL: the manual page's title line does not carry version $version" >&2
    status=1
fi
if command -v groff >/dev/null; then
    warnings=$(groff -man -Tutf8 -ww -z "$manual" 2>&1)
    if [ -n "$warnings" ]; then
        echo "FAIL: groff warns about $manual:" >&2
        echo "$warnings" >&2
        status=1
    fi
fi
exit $status
