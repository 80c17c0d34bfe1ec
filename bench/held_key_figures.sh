#!/usr/bin/env bash
# Held keys per source (Tekram through the null-modem cable, a private
# lircd) and the network remote's latency beside bare Winsock clients, in a
# fresh Wine prefix. Argument: [keys for the latency (200)].
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${MIRABEAM_BUILD_DIR:-$top/build}
cmake --build "$build" --target held_key_figures -j"$(nproc)" >/dev/null
export MIRABEAM_EXE=$build/mirabeam.exe MIRABEAM_SUPPORT_DIR=$build/support
"$top/scripts/with-wine.sh" wine "$build/bench/held_key_figures.exe" "$@"
