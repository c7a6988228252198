#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# What the documents say of the effects and of the renderer's exit statuses, against the program's
# tables as pictomill_catalogue_text prints them: the renderer's --help, both manual pages as
# built and the AppStream metadata name every effect of the catalogue (by short name where a
# command line takes it, by title everywhere), and no document counts the effects otherwise;
# the renderer's page documents exactly the exit statuses of the table, and --help those a user
# meets at a terminal and no other.
#
# Usage: catalogue_documents_test.sh CATALOGUE-TEXT RENDERER BUILT-PACKAGING-DIR APP-ID
set -euo pipefail
tool=$1 renderer=$2 built=$3 app_id=$4

status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}

render_page=$built/pictomill-render.1
window_page=$built/pictomill.1
metainfo=$built/$app_id.metainfo.xml
help=$("$renderer" --help)
# Roff as a reader sees it: \- is a minus, font changes and the quotes' escapes gone.
plain() { sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\(lq/"/g; s/\\(rq/"/g' "$1"; }
declare -A text=([render]=$(plain "$render_page") [window]=$(plain "$window_page")
    [metainfo]=$(cat "$metainfo"))
declare -A file=([render]=$render_page [window]=$window_page [metainfo]=$metainfo)

effects=$("$tool" effects)
count=$(echo "$effects" | wc -l)
[ "$count" -gt 0 ] || fail "the catalogue lists no effect"
while IFS=$'\t' read -r short title summary; do
    [ -n "$summary" ] || fail "$title has no summary in the catalogue"
    grep -qw -- "$short" <<<"$help" || fail "--help does not name $short"
    grep -qF -- "$title" <<<"$help" || fail "--help does not name \"$title\""
    grep -qx -- ".B $short" <<<"${text[render]}" ||
        fail "the renderer's page does not list $short under --effect"
    for document in render window metainfo; do
        grep -qF -- "$title" <<<"${text[$document]}" ||
            fail "$(basename "${file[$document]}") does not name \"$title\""
    done
    grep -qF -- "<li>$title: " "$metainfo" || fail "the metadata's list lacks $title"
done <<<"$effects"

# "five effects" where there are eight was how the documents fell behind.
words=(no one two three four five six seven eight nine ten eleven twelve)
expected=${words[$count]:-$count}
for document in render window metainfo; do
    counted=$(tr -s ' \n' '  ' <<<"${text[$document]}" |
        grep -oiE "\b($(
            IFS='|'
            echo "${words[*]}"
        )|[0-9]+) effects\b" || true)
    while read -r said; do
        [ -z "$said" ] || [ "${said,,}" = "$expected effects" ] ||
            fail "$(basename "${file[$document]}") says \"$said\"; the catalogue has $count"
    done <<<"$counted"
done

# The renderer's page: the statuses under EXIT STATUS, each a ".B N" tag, are the table's.
table=$("$tool" exit-statuses | cut -f1 | sort -n)
documented=$(sed -n '/^\.SH EXIT STATUS/,/^\.SH /p' "$render_page" |
    sed -n 's/^\.B \([0-9]*\)$/\1/p' | sort -n)
diff <(echo "$table") <(echo "$documented") >/dev/null ||
    fail "the renderer's page documents exit statuses $(paste -sd' ' <<<"$documented")," \
        "the table has $(paste -sd' ' <<<"$table")"

# --help: its paragraph on the statuses names only the table's, and every one a user meets at a
# terminal; those of SIGTERM and SIGHUP, which come from elsewhere, may be left to the page.
named=$(sed -n '/^Exit status:/,/^$/p' <<<"$help" | grep -oE '(^|[ ,])[0-9]{1,3}\b' |
    tr -dc '0-9\n' | sort -nu)
[ -n "$named" ] || fail "--help has no paragraph on its exit statuses"
for code in $named; do
    grep -qx "$code" <<<"$table" || fail "--help names exit status $code, which the table lacks"
done
for code in $("$tool" exit-statuses | grep -v -e SIGTERM -e SIGHUP | cut -f1); do
    grep -qx "$code" <<<"$named" || fail "--help does not name exit status $code"
done
exit $status
