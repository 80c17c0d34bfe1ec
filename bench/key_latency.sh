#!/usr/bin/env bash
# Builds and runs the key latency benchmark inside a fresh Wine prefix with
# the null-modem cables. Arguments go to the benchmark: [keys] [type ...].
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${MIRABEAM_BUILD_DIR:-$top/build}
cmake --build "$build" --target key_latency -j"$(nproc)" >/dev/null
"$top/scripts/with-wine.sh" wine "$build/bench/key_latency.exe" "$@"
