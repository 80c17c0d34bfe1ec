#!/usr/bin/env bash
# Runs the user-run test: UserRun as a Unix user of its own (made here and
# removed at the end), in a copy of the pass's booted prefix that the user
# owns, with "C:\Program Files\Mirabeam" owned by root and closed to them;
# then AdminUninstall as root, the prefix handed back to root.
# Usage: run_as_user.sh <ntuser_run_test.exe> <mirabeam.exe>
set -u
test_exe=$1
program=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/wine-session.sh"

fail() { echo "FAILED: $*"; exit 1; }
[ "$(id -u)" = 0 ] || fail "needs root: it makes a user and runs Wine as that user"
case ${MIRABEAM_WINVER:-} in
    # Windows 9x has no user accounts whose files the system keeps apart:
    # nothing to run there (CTest's SKIP_RETURN_CODE).
    win95|win98|winme) echo "SKIPPED: an NT-family test, the prefix is in $MIRABEAM_WINVER mode"; exit 77 ;;
esac

user=mbuser$$
work=$(mktemp -d /tmp/mirabeam-user.XXXXXX)
prefix=$work/prefix
xvfb=
made_user=
cleanup() {
    [ -d "$prefix" ] && WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1
    [ -n "$made_user" ] && runuser -u "$user" -- env -i PATH=/usr/bin:/bin HOME="$work/home" \
        TMPDIR="$work/tmp" WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1
    [ -n "$xvfb" ] && { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; }
    [ -n "$made_user" ] && userdel "$user" >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

id "$user" >/dev/null 2>&1 && fail "user $user exists already"
useradd --system --no-create-home --home-dir "$work/home" --shell /usr/sbin/nologin "$user" ||
    fail "useradd"
made_user=1
chmod 755 "$work"
mkdir -p "$work/home" "$work/tmp"

if [ -n "${MIRABEAM_PREFIX_TEMPLATE:-}" ]; then
    wine_prefix_copy "$MIRABEAM_PREFIX_TEMPLATE" "$prefix" || fail "prefix copy"
else
    wine_prefix_boot "$prefix" || fail "prefix boot"
    rm -f "$prefix/run/own-files"
fi
mkdir -p "$prefix/drive_c/test"
cp "$test_exe" "$prefix/drive_c/test/user_run.exe"
mirabeam_dir="$prefix/drive_c/Program Files/Mirabeam"
mkdir -p "$mirabeam_dir"
cp "$program" "$mirabeam_dir/mirabeam.exe"
printf '[Preferences]\r\nDetectDecoder=0\r\nPrefDecoder=0\r\nDetectPlayer=0\r\nRemoteType=4\r\nPort=1\r\n' \
    >"$mirabeam_dir/mirabeam.INI"
# The user's profile as Windows makes it, with the folders of the booting
# user's (Wine makes only its top folder, and without its Desktop the
# shell finds no special folder).
(cd "$prefix/drive_c/users/root" && find . -type d -print0) |
    (cd "$prefix/drive_c/users" && mkdir -p "$user" && cd "$user" && xargs -0 mkdir -p)
# The user owns the prefix, its folders and every file of its own; the
# system's code files are links shared with the pass's prefix: root's,
# readable by all. The program's folder stays root's, mode 755.
hand_over() {
    find "$work/home" "$work/tmp" "$prefix" \( -type d -o -links 1 \) -print0 |
        xargs -0 chown -h "$1"
    chown -R root:root "$mirabeam_dir"
    chmod 755 "$mirabeam_dir"
}
hand_over "$user:$user"

Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp 9>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 1 200); do [ -s "$work/display" ] && break; sleep 0.02; done
[ -s "$work/display" ] || fail "Xvfb did not start"
display=":$(head -n1 "$work/display")"

common=(WINEPREFIX="$prefix" WINEARCH=win32 WINEDEBUG=-all DISPLAY="$display"
        WINEDLLOVERRIDES="$WINEDLLOVERRIDES" MIRABEAM_WINVER="${MIRABEAM_WINVER:-}"
        MIRABEAM_OTHER_USER="$user")
start=$(date +%s%N)
as_user=(runuser -u "$user" -- env -i PATH=/usr/bin:/bin HOME="$work/home" USER="$user"
         LOGNAME="$user" TMPDIR="$work/tmp" "${common[@]}")
"${as_user[@]}" timeout -k 5 120 wine 'C:\test\user_run.exe' --gtest_filter='UserRun.*' 2>&1
user_rc=$?
# The user's server saves the registry as it ends, before root takes over.
"${as_user[@]}" wineserver -k
"${as_user[@]}" wineserver -w
[ "$user_rc" = 0 ] || fail "the run as user $user"

hand_over root:root
env -i PATH=/usr/bin:/bin HOME=/root USER=root "${common[@]}" \
    timeout -k 5 120 wine 'C:\test\user_run.exe' --gtest_filter='AdminUninstall.*' 2>&1
admin_rc=$?
WINEPREFIX=$prefix wineserver -w
echo "both runs took $(( ($(date +%s%N) - start) / 1000000 )) ms"
[ "$admin_rc" = 0 ] || fail "the uninstall as root"
echo "PASSED: settings in the user's folder, and the uninstall as root put their notes back"
