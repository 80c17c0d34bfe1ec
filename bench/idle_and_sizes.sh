#!/usr/bin/env bash
# Figures, not gates: sizes of the built binaries, and the CPU time that the
# resident program uses over a quiet minute (started, left alone, measured
# from its Wine process). Usage: bench/idle_and_sizes.sh [BUILD_DIR] [SECONDS]
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
seconds=${2:-60}

echo "== sizes (bytes)"
for f in "$build/mirabeam.exe" "$build/hookbin/mirabeam.dll"; do
    [ -f "$f" ] && printf '%-40s %8d\n' "$(basename "$f")" "$(stat -c %s "$f")"
done

measure() {
    run=$(mktemp -d)
    cp "$build/mirabeam.exe" "$run/MIRABEAM.EXE"
    wine "$run/MIRABEAM.EXE" &
    # This run's own program process: other Wine runs on the machine have
    # processes of the same name.
    pid=
    for _ in $(seq 1 100); do
        for p in $(pgrep -f "$(basename "$run")" || true); do
            [ "$(cat /proc/$p/comm 2>/dev/null)" = MIRABEAM.EXE ] && pid=$p
        done
        [ -n "$pid" ] && break
        sleep 0.1
    done
    [ -n "$pid" ] || { echo "mirabeam.exe is not running"; return; }
    sleep 3    # let start-up finish
    ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
    hz=$(getconf CLK_TCK)
    before=$(ticks "$pid")
    sleep "$seconds"
    after=$(ticks "$pid")
    echo "== idle: CPU time of mirabeam.exe over ${seconds} s: $(( (after - before) * 1000 / hz )) ms"
    wineserver -k >/dev/null 2>&1 || true
    rm -rf "$run"
}
export -f measure
export build seconds
"$top/scripts/with-wine.sh" bash -c measure
