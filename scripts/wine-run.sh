#!/usr/bin/env bash
# Runs one Windows test executable under Wine (the CTest emulator). In a pass
# of scripts/wine-pass.sh it runs in a session of its own: a copy of the
# pass's booted prefix, its own wineserver, display and null-modem cables,
# all ended and removed afterwards, also when the test outlives
# MIRABEAM_TEST_TIMEOUT seconds. Otherwise it runs in the caller's prefix.
# Its output goes through a file, so that a program it leaves behind cannot
# hold CTest's pipe open and stall the run.
here=$(cd "$(dirname "$0")" && pwd)
if [ -n "${MIRABEAM_PREFIX_TEMPLATE:-}" ]; then
    . "$here/wine-session.sh"
    prefix=$(mktemp -d "$MIRABEAM_PREFIX_DIR/p.XXXXXX")
    rmdir "$prefix"
    trap 'wine_session_down' EXIT
    trap 'exit 130' INT TERM
    wine_prefix_copy "$MIRABEAM_PREFIX_TEMPLATE" "$prefix" || exit 1
    wine_session_up "$prefix" || exit 1
fi
out=$(mktemp "${MIRABEAM_RUN_DIR:-/tmp}/test-output.XXXXXX")
if [ -n "${MIRABEAM_TEST_TIMEOUT:-}" ]; then
    timeout -k 5 "$MIRABEAM_TEST_TIMEOUT" wine "$@" >"$out" 2>&1
else
    wine "$@" >"$out" 2>&1
fi
rc=$?
cat "$out"
[ "$rc" = 124 ] && echo "timed out after $MIRABEAM_TEST_TIMEOUT s"
rm -f "$out"
exit $rc
