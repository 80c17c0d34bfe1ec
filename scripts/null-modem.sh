# Virtual null-modem cables for the tests, sourced by wine-session.sh: a
# session starts its cables (null_modem_start) and links its prefix's ports
# to them (null_modem_link_ports).
#
# Cables (socat pty pairs), program side <-> far side:
#   COM1 <-> COM5, COM2 <-> COM6, COM3 <-> COM7, COM4 <-> COM8
# and COM9, mapped to /dev/null: a device that opens but is no serial line.
#
# Each cable is kept by a small loop that starts socat again when it ends, so
# a test can pull a cable out (kill the socat whose pid is in
# $NULL_MODEM_DIR/pid-COMn): the ports open on the old cable then fail every
# read, and the port names lead to a fresh cable a moment later. (Not
# "COMn.pid": for Windows programs a name COMn.ext is the device COMn.)
# While a file $NULL_MODEM_DIR/hold-COMn exists, the cable stays out: the
# fresh one comes only when the file is gone, so a test can keep a port
# away for as long as it needs.
#
# How Wine maps them: the symbolic links $WINEPREFIX/dosdevices/comN are
# followed at every open, so a link to the cable's pty link works at once
# and a pulled cable makes the port name lead nowhere. The device manager
# (mountmgr) must not know the ports: for each COMn that it maps when it
# starts (from HKLM\Software\Wine\Ports, or a /dev/ttyS* it finds) it also
# makes a device object, and an open of a pulled-out COMn then reaches that
# object and succeeds. So the cables are links only, made after the device
# manager has started and has mapped what it finds (null_modem_link_ports).

NULL_MODEM_PAIRS="COM1:COM5 COM2:COM6 COM3:COM7 COM4:COM8"
NULL_MODEM_NOT_SERIAL=COM9

_null_modem_cable() {
    local near=$1 far=$2 child=
    trap '[ -n "$child" ] && kill "$child" 2>/dev/null && wait "$child"; exit 0' TERM INT HUP
    while :; do
        socat pty,raw,echo=0,link="$NULL_MODEM_DIR/$near" \
              pty,raw,echo=0,link="$NULL_MODEM_DIR/$far" 2>/dev/null &
        child=$!
        echo "$child" >"$NULL_MODEM_DIR/pid-$near.new" &&
            mv "$NULL_MODEM_DIR/pid-$near.new" "$NULL_MODEM_DIR/pid-$near"
        wait "$child"
        child=
        sleep 0.05
        while [ -e "$NULL_MODEM_DIR/hold-$near" ]; do sleep 0.05; done
    done
}

# Starts the cables in $NULL_MODEM_DIR and waits until all are there. The
# loops' pids go into wine_session_pids and $MIRABEAM_RUN_DIR/pids.
null_modem_start() {
    local pair
    mkdir -p "$NULL_MODEM_DIR"
    for pair in $NULL_MODEM_PAIRS; do
        ( _null_modem_cable "${pair%%:*}" "${pair##*:}" ) &
        wine_session_pids+=($!)
        [ -z "${MIRABEAM_RUN_DIR:-}" ] || echo $! >>"$MIRABEAM_RUN_DIR/pids"
    done
    for pair in $NULL_MODEM_PAIRS; do
        for _ in $(seq 1 250); do
            [ -e "$NULL_MODEM_DIR/${pair%%:*}" ] && [ -e "$NULL_MODEM_DIR/${pair##*:}" ] && break
            sleep 0.02
        done
        [ -e "$NULL_MODEM_DIR/${pair%%:*}" ] && [ -e "$NULL_MODEM_DIR/${pair##*:}" ] ||
            { echo "null-modem cable ${pair%%:*} did not come up" >&2; return 1; }
    done
}

# Links the ports of $WINEPREFIX to the cables in $NULL_MODEM_DIR (which
# need not be up yet: the links are followed at every open).
null_modem_link_ports() {
    local pair name
    for pair in $NULL_MODEM_PAIRS; do
        for name in "${pair%%:*}" "${pair##*:}"; do
            ln -sfn "$NULL_MODEM_DIR/$name" "$WINEPREFIX/dosdevices/${name,,}"
        done
    done
    ln -sfn /dev/null "$WINEPREFIX/dosdevices/${NULL_MODEM_NOT_SERIAL,,}"
}
