#!/usr/bin/env bash
# Installs what is missing, runs the native tests of the window-free files
# first, again under ASan and UBSan, then replays the fuzz targets' corpus
# and fuzzes each target for two seconds (a failure there stops the run),
# then builds and runs every test under Wine in a prefix of Wine's NT
# default, and then the tests labelled whole_program or by_version again in
# a fresh prefix in Windows 98 mode.
# With MIRABEAM_WINVER set (win98, win95, win2k, ...) it runs every test
# once, in a prefix of that version. Arguments go to each pass's ctest (for
# example -R name).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" packages
start=$(date +%s%N)
"$top/scripts/host-test.sh"
echo "host build and tests: $(( ($(date +%s%N) - start) / 1000000 )) ms"
start=$(date +%s%N)
"$top/scripts/host-test.sh" sanitize
"$top/scripts/fuzz.sh" --check
echo "host tests under ASan and UBSan, fuzz corpus and short fuzzing: $(( ($(date +%s%N) - start) / 1000000 )) ms"
"$top/scripts/setup.sh"
build=${MIRABEAM_BUILD_DIR:-$top/build}
cd "$build"
# Each test executable runs in a Wine session of its own (scripts/wine-run.sh),
# so they run side by side; most of their time is waiting for Wine, timers
# and windows, hence more jobs than cores.
ctest_run=(ctest --output-on-failure -j"${MIRABEAM_TEST_JOBS:-6}")
# The tests that the Windows 98 pass repeats.
win98_labels='^(whole_program|by_version)$'

failed=()
timings=()
# pass NAME WINVER CTEST-ARGS...: one ctest run, every test in a copy of a
# prefix booted for the pass.
pass() {
    local name=$1 version=$2 began rc=0
    shift 2
    echo "== $name"
    began=$(date +%s)
    MIRABEAM_WINVER=$version "$top/scripts/wine-pass.sh" "${ctest_run[@]}" "$@" || rc=$?
    timings+=("$name: $(( $(date +%s) - began )) s")
    [ "$rc" = 0 ] || failed+=("$name")
}

if [ -n "${MIRABEAM_WINVER:-}" ]; then
    pass "every test, prefix in $MIRABEAM_WINVER" "$MIRABEAM_WINVER" "$@"
else
    pass "NT pass (every test)" "" "$@"
    pass "Windows 98 pass (whole_program, by_version)" win98 -L "$win98_labels" "$@"
fi
printf '%s\n' "${timings[@]}"
if [ ${#failed[@]} -gt 0 ]; then
    printf 'FAILED: %s\n' "${failed[@]}"
    exit 1
fi
