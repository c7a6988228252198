# SPDX-License-Identifier: Apache-2.0
# shellcheck shell=bash
# Sourced by the scripts: each step says on one line what it does, and a step that fails shows
# what it printed and which step it was, so that nothing fails in silence.

# The script's name, for its messages ("scripts/run").
step_script=scripts/$(basename "$0")

# The line that ends a failed step: "scripts/run: configuring build/ failed (exit 1)".
step_failed() { # TITLE STATUS
    echo "$step_script: ${1,} failed (exit $2)" >&2
}

# step "Configuring build/" COMMAND...: says "Configuring build/ ..." and runs COMMAND with its
# output kept aside, shown only when it fails.
step() {
    local title=$1 log status=0
    shift
    echo "$title ..." >&2
    log=$(mktemp)
    "$@" >"$log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        cat "$log" >&2
        step_failed "$title" "$status"
    fi
    rm -f "$log"
    return "$status"
}

# configure_build [CMAKE ARGUMENTS...]: configures build/. A first configure leaves the tests
# and benchmarks out, so that running the program needs only what scripts/setup installs;
# scripts/test asks for them (and scripts/setup --tests installs what they need).
configure_build() {
    local first=()
    [ -f build/CMakeCache.txt ] ||
        first=(-DPICTOMILL_BUILD_TESTS=OFF -DPICTOMILL_BUILD_BENCH=OFF)
    step "Configuring build/" cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release \
        "${first[@]}" "$@"
}

# build_targets [TARGET...]: builds in build/ (everything when no target is named), with
# ninja's progress and any compiler error shown as they come.
build_targets() {
    local what=everything targets=() target note="" status=0
    [ $# -eq 0 ] || what=$*
    for target in "$@"; do targets+=(--target "$target"); done
    [ -f build/.ninja_log ] || note=" (the first build takes about 10 minutes)"
    echo "Building $what$note ..." >&2
    cmake --build build "${targets[@]}" || status=$?
    [ "$status" -eq 0 ] || step_failed "Building $what" "$status"
    return "$status"
}
