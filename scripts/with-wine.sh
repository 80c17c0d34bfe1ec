#!/usr/bin/env bash
# Runs a command inside a fresh Wine prefix with its own persistent wineserver,
# a virtual display (Xvfb) and the null-modem cables, and cleans all of it up.
# Usage: scripts/with-wine.sh COMMAND [ARGS...]
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-version.sh"

export WINEPREFIX=$(mktemp -d /tmp/mirabeam-wine.XXXXXX)
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=d;mshtml=d;winemenubuilder.exe=d"
export MIRABEAM_RUN_DIR=$WINEPREFIX/run
mkdir -p "$MIRABEAM_RUN_DIR"

pids=()
cleanup() {
    wineserver -k >/dev/null 2>&1
    for p in "${pids[@]}"; do kill "$p" >/dev/null 2>&1; done
    wait >/dev/null 2>&1
    rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if [ -z "${MIRABEAM_USE_DISPLAY:-}" ]; then
    fdfile="$MIRABEAM_RUN_DIR/display"
    Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp 9>"$fdfile" >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 1 100); do [ -s "$fdfile" ] && break; sleep 0.05; done
    export DISPLAY=":$(head -n1 "$fdfile")"
fi

# Serial cables must exist before Wine maps the ports.
if [ -x "$here/null-modem.sh" ]; then
    . "$here/null-modem.sh"
fi

# The persistent server first: once wineboot has started one (which exits a
# few seconds after its last client), "wineserver -p" only reports that a
# server runs, and every later test would start a fresh server whose device
# manager maps the ports again.
wineserver -p
wineboot -i >/dev/null 2>&1
wine_version_apply || exit 1
# No window manager runs on the virtual display: unmanaged windows spare
# every window destruction Wine's wait for the manager to withdraw it.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
if declare -F null_modem_map_ports >/dev/null; then null_modem_map_ports; fi

"$@"
