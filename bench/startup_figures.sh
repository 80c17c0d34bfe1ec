#!/usr/bin/env bash
# Start-up figures in a fresh Wine prefix: mirabeam.exe from its start to its
# main window visible beside a bare window program, and the time of each
# start-up step (bench/startup_figures.cpp). Argument: [runs (7)].
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${MIRABEAM_BUILD_DIR:-$top/build}
cmake --build "$build" --target startup_figures -j"$(nproc)" >/dev/null
export MIRABEAM_EXE=$build/mirabeam.exe MIRABEAM_SUPPORT_DIR=$build/support
"$top/scripts/with-wine.sh" wine "$build/bench/startup_figures.exe" \
    "$build/bench/trace/mirabeam.exe" "$build/bench/bare_window.exe" "$@"
