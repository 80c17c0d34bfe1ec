#!/usr/bin/env bash
# Figure, not a gate: the hook library's cost per message, as the ratio of a
# second process's post-and-drain loop with and without the hooks, beside
# three reference libraries: procedures that do nothing, or only pass the
# call on, show what any hook costs under Wine; the floor does what the
# design cannot avoid (find the main window by class, read one slot, pass
# on), and mirabeam.dll's extra cost against it is reported as a ratio. The
# floor is the target: no hook under Wine comes near the time without one.
# Usage: bench/hook_cost.sh [BUILD_DIR] [MESSAGES]
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
count=${2:-200000}
dll="$build/hookbin/mirabeam.dll"
[ -f "$dll" ] || { echo "no $dll: build first" >&2; exit 1; }
out="$build/bench"
mkdir -p "$out"
cxx=i686-w64-mingw32-g++-posix
"$cxx" -std=c++17 -O2 -I"$top" -DWIN32_LEAN_AND_MEAN \
    -o "$out/hook_cost.exe" "$top/bench/hook_cost.cpp" -static -luser32
for kind in empty pass-on floor; do
    define=""
    [ "$kind" = empty ] && define=-DEMPTY_HOOK
    [ "$kind" = floor ] && define=-DFLOOR_HOOK
    "$cxx" $define -I"$top" -std=c++17 -Os -ffreestanding -fno-exceptions -fno-rtti -fno-stack-protector \
        -mno-stack-arg-probe -fno-asynchronous-unwind-tables -shared -nostdlib -s \
        -Wl,-T,"$top/hook/mirabeam_hook.ld" -Wl,-e,_HookLibraryEntry@12 \
        -o "$out/hook-$kind.dll" "$top/bench/hook_cost_reference.cpp" "$top/hook/mirabeam.def" -luser32
done
win() { echo "Z:${1//\//\\}"; }
echo "hook library: $(stat -c %s "$dll") bytes"
"$top/scripts/with-wine.sh" wine "$out/hook_cost.exe" "$(win "$dll")" "$count" \
    "$(win "$out/hook-empty.dll")" "$(win "$out/hook-pass-on.dll")" "$(win "$out/hook-floor.dll")"
