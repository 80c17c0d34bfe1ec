#!/usr/bin/env bash
# Web remote key latency beside the network remote's, in a fresh Wine
# prefix. Argument: [presses].
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${MIRABEAM_BUILD_DIR:-$top/build}
cmake --build "$build" --target web_remote_latency mirabeam -j"$(nproc)" >/dev/null
export MIRABEAM_EXE=$build/mirabeam.exe MIRABEAM_SUPPORT_DIR=$build/support
"$top/scripts/with-wine.sh" wine "$build/bench/web_remote_latency.exe" "$@"
