#!/usr/bin/env bash
# Installs what is missing, builds, and starts Mirabeam under Wine.
# With a display ($DISPLAY) it runs there until you quit it (tray menu "Exit"
# or the close button). Without one it runs on a virtual display, saves a
# screenshot of the main window and ends it again.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" program
build=${MIRABEAM_BUILD_DIR:-$top/build}
export WINEPREFIX=${MIRABEAM_WINEPREFIX:-$HOME/.mirabeam-wine}
export WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=d;mshtml=d;winemenubuilder.exe=d"
mkdir -p "$build/run"
cp "$build/mirabeam.exe" "$build/run/MIRABEAM.EXE"

if [ -n "${DISPLAY:-}" ]; then
    [ -d "$WINEPREFIX" ] || wineboot -i >/dev/null 2>&1
    exec wine "$build/run/MIRABEAM.EXE" "$@"
fi

# No display: a virtual one, up before any Wine process of the prefix starts.
wineserver -k >/dev/null 2>&1 || true
fdfile=$(mktemp)
Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp 9>"$fdfile" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -f "$fdfile"; wineserver -k >/dev/null 2>&1 || true' EXIT
for _ in $(seq 1 100); do [ -s "$fdfile" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$fdfile")"
[ -d "$WINEPREFIX" ] || wineboot -i >/dev/null 2>&1
wine "$build/run/MIRABEAM.EXE" "$@" &
window=""
for _ in $(seq 1 200); do
    window=$(xdotool search --name '^Mirabeam$' 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    sleep 0.1
done
shot="$build/artifacts/main-window.png"
mkdir -p "$build/artifacts"
if [ -n "$window" ]; then
    # Away from the corner where Wine keeps its own tray window.
    xdotool windowmove "$window" 120 120 >/dev/null 2>&1 || true
    sleep 1
    import -window "$window" "$shot"
    echo "Mirabeam ran on a virtual display; screenshot of its main window: $shot"
else
    import -window root "$shot"
    echo "Mirabeam's main window did not appear; screenshot of the screen: $shot"
fi
wineserver -k >/dev/null 2>&1 || true
