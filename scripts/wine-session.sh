# Sourced by the scripts that run Wine for the tests and figures. A session
# is one Wine prefix with its own persistent wineserver, a virtual display
# (Xvfb) and the null-modem cables (scripts/null-modem.sh); sessions in
# different prefixes see nothing of each other: windows, hooks, ports and
# registry all belong to one wineserver and one display.
#
#   wine_prefix_boot DIR   makes a fresh booted prefix in DIR (the Windows
#                          version of MIRABEAM_WINVER, unmanaged windows) and
#                          waits until its server has saved it and ended
#   wine_prefix_copy FROM TO
#                          a copy of a booted prefix in well under a second:
#                          the system's code files are hard links, every
#                          other file (registry, win.ini, ...) a copy of its own
#   wine_session_up DIR [nocables]
#                          starts the session on the prefix in DIR
#   wine_session_down      ends every process of the session, its server,
#                          display and cables, and removes the prefix
# Processes the session starts are listed in $WINEPREFIX/run/pids, so that
# whoever made the prefix can end them if the session itself was killed.
here_wine_session=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here_wine_session/wine-version.sh"
. "$here_wine_session/null-modem.sh"

export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=d;mshtml=d;winemenubuilder.exe=d"

# Files of a booted prefix that no test writes in place: shared by hard links.
wine_prefix_shared_files='.*\.(dll|exe|drv|sys|ocx|cpl|acm|ax|tlb|nls|msstyles|ds|vxd|dll16|drv16|exe16|mod16|com)'

wine_prefix_boot() {
    local dir=$1 link
    mkdir -p "$dir/run"
    WINEPREFIX=$dir wineboot -i >/dev/null 2>&1
    WINEPREFIX=$dir wine_version_apply || return 1
    # No window manager runs on the virtual display: unmanaged windows spare
    # every window destruction Wine's wait for the manager to withdraw it.
    WINEPREFIX=$dir wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    WINEPREFIX=$dir wineserver -w
    # The ports the device manager maps by itself when it starts (a serial
    # device of the machine): a session waits for these before it links its
    # cables (scripts/null-modem.sh).
    for link in "$dir"/dosdevices/com*; do
        [ -L "$link" ] && printf '%s %s\n' "${link##*/}" "$(readlink "$link")"
    done >"$dir/run/device-ports"
    # What a copy must not share with the others.
    (cd "$dir" && find . -regextype posix-extended -type f ! -regex "$wine_prefix_shared_files" \
        -printf '%P\n') >"$dir/run/own-files"
}

wine_prefix_copy() {
    local from=$1 to=$2
    cp -al "$from" "$to" || return 1
    # Copies of their own instead of the links.
    (cd "$to" && xargs -d '\n' rm -f <"$from/run/own-files") || return 1
    tar -C "$from" -cf - -T "$from/run/own-files" | tar -C "$to" -xf - || return 1
    # The ports come from the copy's own device manager and cables.
    rm -f "$to/run/own-files" "$to"/dosdevices/com*
}

wine_session_pids=()
wine_session_up() {
    export WINEPREFIX=$1
    export MIRABEAM_RUN_DIR=$WINEPREFIX/run
    mkdir -p "$MIRABEAM_RUN_DIR"
    : >"$MIRABEAM_RUN_DIR/pids"
    if [ -z "${MIRABEAM_USE_DISPLAY:-}" ]; then
        local fdfile="$MIRABEAM_RUN_DIR/display"
        Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp 9>"$fdfile" >/dev/null 2>&1 &
        wine_session_pids+=($!)
        echo $! >>"$MIRABEAM_RUN_DIR/pids"
        for _ in $(seq 1 200); do [ -s "$fdfile" ] && break; sleep 0.02; done
        [ -s "$fdfile" ] || { echo "Xvfb did not start" >&2; return 1; }
        export DISPLAY=":$(head -n1 "$fdfile")"
    fi
    # Serial cables must exist before Wine maps the ports.
    if [ "${2:-}" != nocables ]; then
        export NULL_MODEM_DIR=$MIRABEAM_RUN_DIR/null-modem
        null_modem_start || return 1
    fi
    # The persistent server first: once a server started by a Wine process
    # has gone (a few seconds after its last client), the next process starts
    # a fresh one whose device manager maps the ports again.
    wineserver -p >/dev/null 2>&1
    [ "${2:-}" = nocables ] && return 0
    # The first process starts the device manager; the cables are linked
    # once it has mapped the machine's own ports (which it would link over).
    wine reg query 'HKLM\HARDWARE\DEVICEMAP' >/dev/null 2>&1 </dev/null
    local name target
    while read -r name target; do
        for _ in $(seq 1 250); do
            [ "$(readlink "$WINEPREFIX/dosdevices/$name")" = "$target" ] && break
            sleep 0.02
        done
    done <"$WINEPREFIX/run/device-ports"
    null_modem_link_ports
}

wine_session_down() {
    [ -n "${WINEPREFIX:-}" ] || return 0
    wineserver -k >/dev/null 2>&1
    local p
    for p in "${wine_session_pids[@]}"; do kill "$p" >/dev/null 2>&1; done
    for p in "${wine_session_pids[@]}"; do wait "$p" >/dev/null 2>&1; done
    wine_session_pids=()
    # The server saves the registry as it ends: only then the prefix goes.
    wineserver -w >/dev/null 2>&1
    rm -rf "$WINEPREFIX"
}

# wine_prefixes_end DIR: ends what sessions in prefixes below DIR left
# behind (a test killed at its timeout cannot clean up after itself).
wine_prefixes_end() {
    local prefix p
    for prefix in "$1"/*/; do
        prefix=${prefix%/}
        [ -e "$prefix/system.reg" ] || continue
        WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1
        for p in $(cat "$prefix/run/pids" "$prefix"/run/null-modem/pid-* 2>/dev/null); do
            kill "$p" >/dev/null 2>&1
        done
    done
}
