#!/usr/bin/env bash
# Serial display module traffic: bytes and wire time per time tick and per
# full redraw, against the least the Matrix Orbital command set needs.
# Builds the window-free files natively and runs the figures.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
out=${MIRABEAM_BUILD_DIR:-$top/build}/bench
mkdir -p "$out"
g++ -std=c++17 -O2 -fno-exceptions -fno-rtti -I"$top" -o "$out/serial_lcd_traffic" \
    "$top/bench/serial_lcd_traffic.cpp" "$top/display/text_model.cpp" "$top/display/lcd.cpp" \
    "$top/display/module_commands.cpp" "$top/display/status_item.cpp"
"$out/serial_lcd_traffic"
