#!/usr/bin/env bash
# Figures, not gates: time per time-tick update in busy-flag and delay mode,
# under Wine against the inpout32.dll stand-in. Needs the build (for the
# stand-in). Usage: bench/lcd_timing.sh [BUILD_DIR]
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
out=$build/bench/lcd_timing
mkdir -p "$out"
i686-w64-mingw32-g++-posix -std=c++17 -O2 -DWINVER=0x0400 -D_WIN32_WINNT=0x0400 -DWIN32_LEAN_AND_MEAN \
    -I"$top" -I"$top/tests" -o "$out/lcd_timing.exe" "$top/bench/lcd_timing.cpp" \
    "$top/display/lcd.cpp" "$top/display/status_item.cpp" "$top/display/port_access.cpp" \
    -static -static-libgcc -static-libstdc++
cp "$build/support/inpout32.dll" "$out/"
"$top/scripts/with-wine.sh" wine "$out/lcd_timing.exe"
