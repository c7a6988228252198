#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The renderer's manual page against the renderer: every option its usage text names is
# documented, the page documents no option the renderer lacks, and groff formats the page
# without a warning.
#
# Usage: manual_page_test.sh RENDERER MANUAL-PAGE
set -euo pipefail
renderer=$1 manual=$2

# The five slider options count as one: the usage names --p1 .. --p5, the page uses others too.
options() { grep -o -- '--[a-z0-9][a-z0-9-]*' | sed 's/^--p[1-5]$/--p1..5/' | sort -u; }
usage_options=$("$renderer" --help | options | grep -vx -- '--help')
# In roff a minus sign is written \-.
manual_options=$(sed 's/\\-/-/g' "$manual" | options | grep -vx -- '--help')

status=0
if ! diff <(echo "$usage_options") <(echo "$manual_options"); then
    echo "FAIL: options of the usage text (<) and of the manual page (>) differ" >&2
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
