#!/usr/bin/env bash
# Figures of the network remote against a private lircd, in a fresh Wine
# prefix: key latency from SIMULATE on lircd's TCP port to the player's
# message, and mirabeam.exe's CPU time connected and idle, and with the
# server away. Arguments go to the benchmark: [keys] [idle seconds] [gap ms].
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${MIRABEAM_BUILD_DIR:-$top/build}
cmake --build "$build" --target lirc_figures -j"$(nproc)" >/dev/null
export MIRABEAM_EXE=$build/mirabeam.exe MIRABEAM_SUPPORT_DIR=$build/support
"$top/scripts/with-wine.sh" wine "$build/bench/lirc_figures.exe" "$@"
