#!/usr/bin/env bash
# Figures, not gates: CPU time of the resident program over a minute while
# WinAmp plays (its stand-in, time running) and the display is on (the
# 500 ms poll, the inpout32.dll stand-in beside the program), and the same
# with the display disabled. Usage: bench/lcd_cpu.sh [BUILD_DIR] [SECONDS]
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
seconds=${2:-60}

measure() {
    port=$1
    run=$(mktemp -d)
    cp "$build/mirabeam.exe" "$run/MIRABEAM.EXE"
    cp "$build/support/inpout32.dll" "$run/"
    mkdir -p "$run/winamp"
    cp "$build/support/player_standin.exe" "$run/winamp/WINAMP.EXE"
    wine reg add 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\WINAMP.EXE' /ve \
        /d "$(winepath -w "$run/winamp/WINAMP.EXE")" /f >/dev/null 2>&1
    printf '[Preferences]\r\nDetectDecoder=0\r\nPrefDecoder=0\r\nDetectPlayer=0\r\nPrefPlayer=2\r\nDisplayPort=%s\r\nDisplayLines=1\r\n' \
        "$port" >"$run/MIRABEAM.INI"
    MIRABEAM_WINAMP_PLAYING=1 wine "$run/winamp/WINAMP.EXE" &
    sleep 2
    wine "$run/MIRABEAM.EXE" &
    sleep 3    # let start-up finish
    # This run's own program process (other Wine runs on the machine have
    # theirs), not a launcher that has gone.
    pid=
    for p in $(pgrep -f "$(basename "$run")" || true); do
        [ "$(cat /proc/$p/comm 2>/dev/null)" = MIRABEAM.EXE ] && pid=$p
    done
    [ -n "$pid" ] || { echo "mirabeam.exe is not running"; return; }
    ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
    hz=$(getconf CLK_TCK)
    before=$(ticks "$pid")
    sleep "$seconds"
    after=$(ticks "$pid")
    echo "== WinAmp playing, DisplayPort=$port: CPU time of mirabeam.exe over ${seconds} s: $(( (after - before) * 1000 / hz )) ms"
    wineserver -k >/dev/null 2>&1 || true
    sleep 1
    rm -rf "$run"
}
export -f measure
export build seconds
"$top/scripts/with-wine.sh" bash -c 'measure 1; measure 0'
