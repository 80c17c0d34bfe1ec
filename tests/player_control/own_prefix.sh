#!/usr/bin/env bash
# Runs the Shutdown test in a Wine prefix of its own and checks that the
# session really ended it and that the program saved its settings first.
# The prefix gets the Windows version that MIRABEAM_WINVER names, as the
# run's own prefix does (scripts/wine-version.sh).
# Usage: own_prefix.sh <shutdown_test.exe>
set -u
exe=$1
. "$(dirname "$0")/../../scripts/wine-version.sh"
prefix=$(mktemp -d /tmp/mirabeam-own.XXXXXX)
export WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=d;mshtml=d;winemenubuilder.exe=d"
export MIRABEAM_OWN_PREFIX=1
# A virtual display of its own too: two Wine sessions on one display contend
# for its tray and selections, and the other tests' next window start waited
# about ten seconds after this session had ended.
display_pid=
trap 'wineserver -k >/dev/null 2>&1; [ -n "$display_pid" ] && kill "$display_pid" 2>/dev/null; rm -rf "$prefix"' EXIT
if [ -z "${MIRABEAM_USE_DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
    Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp 9>"$prefix.display" >/dev/null 2>&1 &
    display_pid=$!
    for _ in $(seq 1 100); do [ -s "$prefix.display" ] && break; sleep 0.05; done
    [ -s "$prefix.display" ] && export DISPLAY=":$(head -n1 "$prefix.display")"
    rm -f "$prefix.display"
fi

wineboot -i >/dev/null 2>&1
wine_version_apply || exit 1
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
