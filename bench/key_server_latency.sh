#!/usr/bin/env bash
# Builds and runs the key server latency benchmark inside a fresh Wine
# prefix with the null-modem cables. Argument: [keys].
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${MIRABEAM_BUILD_DIR:-$top/build}
cmake --build "$build" --target key_server_latency mirabeam -j"$(nproc)" >/dev/null
export MIRABEAM_EXE=$build/mirabeam.exe MIRABEAM_SUPPORT_DIR=$build/support
"$top/scripts/with-wine.sh" wine "$build/bench/key_server_latency.exe" "$@"
