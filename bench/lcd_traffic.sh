#!/usr/bin/env bash
# Figures, not gates: LCD port traffic per status update against the least
# the display needs, in busy-flag and delay mode (native build, simulated
# display). Usage: bench/lcd_traffic.sh [BUILD_DIR]
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}/bench
mkdir -p "$build"
g++ -std=c++17 -O2 -I"$top" -I"$top/tests" -o "$build/lcd_traffic" "$top/bench/lcd_traffic.cpp" \
    "$top/display/lcd.cpp" "$top/display/status_item.cpp" \
    "$top/tests/support/lcd_standin/hd44780_model.cpp"
"$build/lcd_traffic"
