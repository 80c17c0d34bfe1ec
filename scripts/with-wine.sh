#!/usr/bin/env bash
# Runs a command inside a fresh Wine prefix with its own persistent wineserver,
# a virtual display (Xvfb) and the null-modem cables, and cleans all of it up
# (scripts/wine-session.sh).
# Usage: scripts/with-wine.sh COMMAND [ARGS...]
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-session.sh"

prefix=$(mktemp -d /tmp/mirabeam-wine.XXXXXX)
trap 'wine_session_down' EXIT
trap 'exit 130' INT TERM
wine_prefix_boot "$prefix" || exit 1
wine_session_up "$prefix" || exit 1

"$@"
