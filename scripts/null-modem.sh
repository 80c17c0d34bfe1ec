# Virtual null-modem cables for the tests. Sourced by with-wine.sh before
# the first Wine process of the run; it then calls null_modem_map_ports once
# the prefix exists (after wineboot).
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
# How Wine maps them: HKLM\Software\Wine\Ports "COMn" = unix path is read by
# the device manager (mountmgr) only when it starts, i.e. with the first
# Wine process after a wineserver start; writing it later changes nothing
# until wineserver is restarted. What mountmgr makes of it are the symbolic
# links $WINEPREFIX/dosdevices/comN, which are followed at every open. So we
# write both: the links take effect at once, the registry keeps them if the
# device manager starts again (it also gives detected /dev/ttyS* devices
# only COM names that are still free).

NULL_MODEM_DIR=${MIRABEAM_RUN_DIR:-${WINEPREFIX:?}/run}/null-modem
export NULL_MODEM_DIR
NULL_MODEM_PAIRS="COM1:COM5 COM2:COM6 COM3:COM7 COM4:COM8"
NULL_MODEM_NOT_SERIAL=COM9
mkdir -p "$NULL_MODEM_DIR"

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

for _pair in $NULL_MODEM_PAIRS; do
    ( _null_modem_cable "${_pair%%:*}" "${_pair##*:}" ) &
    if declare -p pids >/dev/null 2>&1; then pids+=($!); fi
done

for _pair in $NULL_MODEM_PAIRS; do
    for _ in $(seq 1 100); do
        [ -e "$NULL_MODEM_DIR/${_pair%%:*}" ] && [ -e "$NULL_MODEM_DIR/${_pair##*:}" ] && break
        sleep 0.02
    done
done
unset _pair

null_modem_map_ports() {
    local reg="$NULL_MODEM_DIR/ports.reg" pair name
    {
        printf 'REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Wine\\Ports]\n'
        for pair in $NULL_MODEM_PAIRS; do
            for name in "${pair%%:*}" "${pair##*:}"; do
                printf '"%s"="%s"\n' "$name" "$NULL_MODEM_DIR/$name"
                ln -sfn "$NULL_MODEM_DIR/$name" "$WINEPREFIX/dosdevices/${name,,}"
            done
        done
        printf '"%s"="/dev/null"\n' "$NULL_MODEM_NOT_SERIAL"
        ln -sfn /dev/null "$WINEPREFIX/dosdevices/${NULL_MODEM_NOT_SERIAL,,}"
    } >"$reg"
    wine regedit /S "$reg" >/dev/null 2>&1
}
