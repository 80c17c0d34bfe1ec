#!/usr/bin/env bash
# Runs a command (a ctest pass) with one booted Wine prefix as the template of
# every test's session: the CTest emulator (scripts/wine-run.sh) gives each
# test executable a copy of it with its own wineserver, virtual display and
# null-modem cables, so that tests can run side by side. The prefix has the
# Windows version named in MIRABEAM_WINVER. Everything the pass's sessions
# left behind is ended and removed at the end.
# Usage: scripts/wine-pass.sh COMMAND [ARGS...]
#        scripts/wine-pass.sh --boot DIR   boots the prefix into DIR and ends;
#            a pass run later with MIRABEAM_PASS_PREFIX=DIR takes it (and
#            removes it at its end) instead of booting its own, so that
#            scripts/test.sh can boot while it builds
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-session.sh"

if [ "${1:-}" = --boot ]; then
    wine_prefix_boot "$2"
    exit
fi

pass=$(mktemp -d /tmp/mirabeam-pass.XXXXXX)
prefix=${MIRABEAM_PASS_PREFIX:-$pass/prefix}
cleanup() {
    wine_prefixes_end "$pass/tests"
    WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1
    rm -rf "$pass" "$prefix"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
if [ -n "${MIRABEAM_PASS_PREFIX:-}" ]; then
    [ -e "$prefix/run/own-files" ] || { echo "no booted prefix in $prefix" >&2; exit 1; }
else
    wine_prefix_boot "$prefix" || exit 1
fi
mkdir -p "$pass/tests"
export MIRABEAM_PREFIX_TEMPLATE=$prefix
export MIRABEAM_PREFIX_DIR=$pass/tests

"$@"
