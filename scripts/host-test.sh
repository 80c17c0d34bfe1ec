#!/usr/bin/env bash
# Builds the window-free files and their tests with the host's compiler
# (tests/host) into build/host and runs them: seconds, no Wine.
# With "sanitize" as argument it builds them under AddressSanitizer and
# UndefinedBehaviorSanitizer into build/host-asan instead, where any
# finding ends the run as a failure.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${MIRABEAM_BUILD_DIR:-$top/build}/host
options=(-DCMAKE_BUILD_TYPE=Release)
if [ "${1:-}" = sanitize ]; then
    build=$build-asan
    options=(-DCMAKE_BUILD_TYPE= -DMIRABEAM_SANITIZE=ON)
    export ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}
    export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}
fi
cmake -S "$top/tests/host" -B "$build" "${options[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
ctest --test-dir "$build" --output-on-failure
