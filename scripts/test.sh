#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under Wine.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
build=${MIRABEAM_BUILD_DIR:-$top/build}
cd "$build"
"$top/scripts/with-wine.sh" ctest --output-on-failure -j"${MIRABEAM_TEST_JOBS:-2}" "$@"
