#!/usr/bin/env bash
# Figures, not gates: what the marquee of a long name costs per scroll step
# and per second on the serial module and the HD44780, against the least
# their command sets need (native build), and the interface thread's time
# per WinAmp poll with the name on (the cross-built status sources test
# under Wine). Usage: bench/now_playing.sh [BUILD_DIR]
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${MIRABEAM_BUILD_DIR:-$top/build}}
mkdir -p "$build/bench"
g++ -std=c++17 -O2 -fno-exceptions -fno-rtti -I"$top" -o "$build/bench/now_playing_traffic" \
    "$top/bench/now_playing_traffic.cpp" "$top/display/text_model.cpp" "$top/display/lcd.cpp" \
    "$top/display/module_commands.cpp" "$top/display/marquee.cpp" "$top/display/rom_characters.cpp"
"$build/bench/now_playing_traffic"
if [ -f "$build/tests/display/display_status_sources_test.exe" ]; then
    cd "$build"
    "$top/scripts/with-wine.sh" ctest -V -R '^display_status_sources_test$' 2>/dev/null |
        grep -o 'interface thread.*' || true
fi
