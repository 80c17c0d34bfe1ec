#!/usr/bin/env bash
# Builds and runs the web remote page's figures (its size, first paint and
# time to the remote view in headless Chromium) against mirabeam.exe inside
# a fresh Wine prefix. Argument: [reloads].
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${MIRABEAM_BUILD_DIR:-$top/build}
cmake --build "$build" --target web_page_figures mirabeam -j"$(nproc)" >/dev/null
export MIRABEAM_EXE=$build/mirabeam.exe MIRABEAM_SUPPORT_DIR=$build/support MIRABEAM_SOURCE_DIR=$top
echo "page file: $(stat -c %s "$top/resources/web_remote.htm") bytes"
"$top/scripts/with-wine.sh" wine "$build/bench/web_page_figures.exe" "$@"
