#!/usr/bin/env bash
# Runs the Shutdown test in a Wine prefix of its own and checks that the
# session really ended it and that the program saved its settings first.
# The prefix has the Windows version that MIRABEAM_WINVER names, as the
# pass's prefix does (scripts/wine-version.sh).
# Usage: own_prefix.sh <shutdown_test.exe>
set -u
exe=$1
. "$(dirname "$0")/../../scripts/wine-session.sh"
export MIRABEAM_OWN_PREFIX=1
# A session of its own (prefix, server, and display too: two Wine sessions
# on one display contend for its tray and selections): a copy of the pass's
# booted prefix where there is one, else a prefix booted here.
if [ -n "${MIRABEAM_PREFIX_TEMPLATE:-}" ]; then
    prefix=$(mktemp -d "$MIRABEAM_PREFIX_DIR/s.XXXXXX")
    rmdir "$prefix"
    wine_prefix_copy "$MIRABEAM_PREFIX_TEMPLATE" "$prefix" || exit 1
else
    prefix=$(mktemp -d /tmp/mirabeam-own.XXXXXX)
    wine_prefix_boot "$prefix" || exit 1
fi
trap 'wine_session_down' EXIT
wine_session_up "$prefix" nocables || exit 1
start=$(date +%s)
out=$(timeout 120 wine "$exe" 2>&1)
took=$(( $(date +%s) - start ))
echo "$out"

fail() { echo "FAILED: $*"; exit 1; }
grep -q "shutdown key sent" <<<"$out" || fail "the program did not start"
case ${MIRABEAM_WINVER:-} in
    win95|win98|winme) family="Windows 95/98 family" ;;
    *) family="NT family" ;;
esac
grep -qF "shutdown key sent ($family)" <<<"$out" || fail "the prefix does not run the $family"
grep -q "still running" <<<"$out" && fail "the session did not end"
grep -qE "PASSED|FAILED" <<<"$out" && fail "the test ran to its end: the session did not end it"
[ "$took" -lt 100 ] || fail "took $took s"
ini=$(find "$prefix/drive_c" -name MIRABEAM.INI | head -n1)
[ -n "$ini" ] || fail "no INI file left behind"
grep -q "PrefPlayer=" "$ini" || fail "settings were not saved before the session ended: $(cat "$ini")"
echo "session ended after the settings were saved ($ini, $family)"
