#!/usr/bin/env bash
# Builds the window-free files and their tests with the host's compiler
# (tests/host) into build/host and runs them: seconds, no Wine.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${MIRABEAM_BUILD_DIR:-$top/build}/host
cmake -S "$top/tests/host" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
ctest --test-dir "$build" --output-on-failure
