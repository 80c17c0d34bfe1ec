#!/usr/bin/env bash
# Runs a command (a ctest pass) with one booted Wine prefix as the template of
# every test's session: the CTest emulator (scripts/wine-run.sh) gives each
# test executable a copy of it with its own wineserver, virtual display and
# null-modem cables, so that tests can run side by side. The prefix has the
# Windows version named in MIRABEAM_WINVER. Everything the pass's sessions
# left behind is ended and removed at the end.
# Usage: scripts/wine-pass.sh COMMAND [ARGS...]
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-session.sh"

pass=$(mktemp -d /tmp/mirabeam-pass.XXXXXX)
cleanup() {
    wine_prefixes_end "$pass/tests"
    WINEPREFIX=$pass/prefix wineserver -k >/dev/null 2>&1
    rm -rf "$pass"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
wine_prefix_boot "$pass/prefix" || exit 1
mkdir -p "$pass/tests"
export MIRABEAM_PREFIX_TEMPLATE=$pass/prefix
export MIRABEAM_PREFIX_DIR=$pass/tests

"$@"
