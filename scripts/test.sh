#!/usr/bin/env bash
# Installs what is missing, runs the native tests of the window-free files
# under ASan and UBSan, then replays the fuzz targets' corpus and fuzzes each
# target for two seconds (a failure there stops the run), then builds and
# runs every test under Wine in a prefix of Wine's NT default, and then the
# tests labelled whole_program or by_version again in a fresh prefix in
# Windows 98 mode. The passes' prefixes boot in the background meanwhile.
# With MIRABEAM_WINVER set (win98, win95, win2k, ...) it runs every test
# once, in a prefix of that version. Arguments go to each pass's ctest (for
# example -R name); a pass that selects no test fails, and each pass ends
# with the cases its tests skipped (GTEST_SKIP). scripts/host-test.sh alone
# runs the native tests without the sanitizers, in seconds.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" packages

# boot NAME WINVER: boots a pass's prefix in the background.
boots=$(mktemp -d /tmp/mirabeam-boots.XXXXXX)
declare -A boot_pid
boot() {
    MIRABEAM_WINVER=$2 "$top/scripts/wine-pass.sh" --boot "$boots/$1" >"$boots/$1.log" 2>&1 &
    boot_pid[$1]=$!
}
end_boots() {
    local name pid
    # Only a boot still running as our child: a finished one's number may
    # belong to another process by now.
    for name in "${!boot_pid[@]}"; do
        pid=${boot_pid[$name]}
        [ "$(sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null | cut -d' ' -f2)" = "$BASHPID" ] &&
            kill "$pid" 2>/dev/null
    done
    wait 2>/dev/null || true
    for name in "${!boot_pid[@]}"; do
        [ -d "$boots/$name" ] && WINEPREFIX=$boots/$name wineserver -k >/dev/null 2>&1
    done
    rm -rf "$boots"
}
trap end_boots EXIT
if [ -n "${MIRABEAM_WINVER:-}" ]; then
    boot only "$MIRABEAM_WINVER"
else
    boot nt ""
    boot win98 win98
fi

start=$(date +%s%N)
"$top/scripts/keys-file-deps.sh" keys
"$top/scripts/host-test.sh" sanitize
"$top/scripts/fuzz.sh" --check
echo "include cycles in keys/, host tests under ASan and UBSan, fuzz corpus and short fuzzing: $(( ($(date +%s%N) - start) / 1000000 )) ms"
"$top/scripts/setup.sh"
build=${MIRABEAM_BUILD_DIR:-$top/build}
cd "$build"
# Each test executable runs in a Wine session of its own (scripts/wine-run.sh),
# so they run side by side; most of their time is waiting for Wine, timers
# and windows, hence more jobs than cores.
# A pass that selects no test (a mistyped -R, a renamed label) fails.
ctest_run=(ctest --output-on-failure --no-tests=error -j"${MIRABEAM_TEST_JOBS:-6}")
# The tests that the Windows 98 pass repeats.
win98_labels='^(whole_program|by_version)$'

failed=()
timings=()
# longest LOG: the four longest entries of a ctest log, with their times.
longest() {
    sed -n 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([^ ]*\) .* \([0-9.]*\) sec$/\2 \1/p' "$1" 2>/dev/null |
        sort -rn | head -n 4 | awk '{printf " %s %.0f s", $2, $1}'
}
# skipped LOG: the cases that GTEST_SKIP skipped, as "executable: case", from
# the tests' output that ctest keeps in LOG (gtest names each skipped case
# twice: when it ends and in its summary).
skipped() {
    awk '/^[0-9]+\/[0-9]+ Test: / { exe = $3 }
         /^\[  SKIPPED \] [A-Za-z_]/ { print exe ": " $4 }' "$1" 2>/dev/null | sort -u
}
# pass NAME BOOT WINVER CTEST-ARGS...: one ctest run, every test in a copy
# of the prefix booted as BOOT.
pass() {
    local name=$1 booted=$2 version=$3 began rc=0
    shift 3
    echo "== $name"
    began=$(date +%s)
    if ! wait "${boot_pid[$booted]}"; then
        cat "$boots/$booted.log"
        echo "the prefix of the pass did not boot"
        rc=1
    fi
    if [ "$rc" = 0 ]; then
        rm -f "$build/Testing/Temporary/LastTest.log"
        MIRABEAM_PASS_PREFIX=$boots/$booted MIRABEAM_WINVER=$version \
            "$top/scripts/wine-pass.sh" "${ctest_run[@]}" "$@" 2>&1 | tee "$build/pass-$booted.log"
        rc=${PIPESTATUS[0]}
        cp "$build/Testing/Temporary/LastTest.log" "$build/pass-$booted-output.log" 2>/dev/null || true
        local skips
        # GTEST_SKIP's cases, and whole entries that said they skip (ctest's
        # SKIP_RETURN_CODE).
        skips=$( (skipped "$build/pass-$booted-output.log"
                  sed -n 's/.*Test *#[0-9]*: \([^ ]*\) .*\*\*\*Skipped.*/\1: the whole entry/p' \
                      "$build/pass-$booted.log") | sed '/^$/d')
        if [ -n "$skips" ]; then
            echo "$name: $(printf '%s\n' "$skips" | wc -l) case(s) skipped:"
            printf '  %s\n' "$skips"
        else
            echo "$name: no case skipped"
        fi
    fi
    timings+=("$name: $(( $(date +%s) - began )) s, longest entries:$(longest "$build/pass-$booted.log")")
    [ "$rc" = 0 ] || failed+=("$name")
}

if [ -n "${MIRABEAM_WINVER:-}" ]; then
    pass "every test, prefix in $MIRABEAM_WINVER" only "$MIRABEAM_WINVER" "$@"
else
    pass "NT pass (every test)" nt "" "$@"
    pass "Windows 98 pass (whole_program, by_version)" win98 win98 -L "$win98_labels" "$@"
fi
printf '%s\n' "${timings[@]}"
python3 "$top/scripts/artifacts-index.py" "$build/artifacts" "$top/resources/manual.htm"
if [ ${#failed[@]} -gt 0 ]; then
    printf 'FAILED: %s\n' "${failed[@]}"
    exit 1
fi
