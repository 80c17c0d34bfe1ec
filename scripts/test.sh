#!/usr/bin/env bash
# Installs what is missing, runs the native tests of the window-free files
# first (a failure there stops the run), then builds and runs every test
# under Wine. Arguments go to the Wine run's ctest (for example -R name).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" packages
start=$(date +%s%N)
"$top/scripts/host-test.sh"
echo "host build and tests: $(( ($(date +%s%N) - start) / 1000000 )) ms"
"$top/scripts/setup.sh"
build=${MIRABEAM_BUILD_DIR:-$top/build}
cd "$build"
"$top/scripts/with-wine.sh" ctest --output-on-failure -j"${MIRABEAM_TEST_JOBS:-2}" "$@"
