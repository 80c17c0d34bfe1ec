#!/usr/bin/env bash
# Figures of the on-screen display in a fresh Wine prefix with the null-modem
# cables: from a key's last byte to the display shown and painted, beside the
# player's message, and mirabeam.exe's CPU time per display. Argument: [keys].
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${MIRABEAM_BUILD_DIR:-$top/build}
cmake --build "$build" --target osd_latency -j"$(nproc)" >/dev/null
export MIRABEAM_EXE=$build/mirabeam.exe MIRABEAM_SUPPORT_DIR=$build/support
"$top/scripts/with-wine.sh" wine "$build/bench/osd_latency.exe" "$@"
