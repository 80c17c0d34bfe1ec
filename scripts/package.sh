#!/usr/bin/env bash
# Builds the release files into build/dist/: mirabeam-<version>-setup.exe and
# mirabeam-<version>.zip, from the default build's build/mirabeam.exe.
# Installs what is missing first (as scripts/setup.sh does).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${MIRABEAM_BUILD_DIR:-$top/build}
"$top/scripts/setup.sh" packages
# A build given a microcode image makes a program that may not be handed
# out: the release comes only from the default build.
if [ -f "$build/CMakeCache.txt" ] &&
   grep -Eq '^MIRABEAM_MICROCODE:[A-Z]+=.+' "$build/CMakeCache.txt"; then
    echo "$build was configured with -DMIRABEAM_MICROCODE: the release is made from the default build" >&2
    echo "(configure it again with -DMIRABEAM_MICROCODE= or use another MIRABEAM_BUILD_DIR)" >&2
    exit 1
fi
"$top/scripts/setup.sh"
cmake --build "$build" --target mirabeam_release
ls -l "$build"/dist/
