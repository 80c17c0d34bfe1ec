#!/usr/bin/env bash
# Installs what the build and the tests need on Debian (as root), then
# configures and builds into build/. Safe to run again.
# Usage: scripts/setup.sh [packages|program]   (packages: install only, build
# nothing; program: build only mirabeam.exe and what it embeds)
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
need=()
command -v i686-w64-mingw32-g++-posix >/dev/null || need+=(g++-mingw-w64-i686)
command -v g++ >/dev/null || need+=(g++)
command -v cmake >/dev/null || need+=(cmake)
command -v python3 >/dev/null || need+=(python3)
command -v Xvfb >/dev/null || need+=(xvfb)
command -v socat >/dev/null || need+=(socat)
command -v xdotool >/dev/null || need+=(xdotool)
command -v import >/dev/null || need+=(imagemagick)
command -v makensis >/dev/null || need+=(nsis)
[ -d /usr/src/googletest ] || need+=(googletest)
# clang and its runtime (libFuzzer, ASan, UBSan) for the fuzz targets.
command -v clang++-14 >/dev/null || need+=(clang-14)
dpkg -s libclang-rt-14-dev >/dev/null 2>&1 || need+=(libclang-rt-14-dev)
dpkg -s wine32:i386 >/dev/null 2>&1 || need+=(wine wine32:i386)
# The web remote's tests: Debian's chromium driven through selenium by the
# system python (/usr/bin/python3; no browser is downloaded), and acorn for
# the page's ECMAScript 5 check.
[ -x /usr/bin/python3 ] || need+=(python3)
for package in chromium chromium-driver python3-selenium node-acorn; do
    dpkg -s "$package" >/dev/null 2>&1 || need+=("$package")
done
if [ ${#need[@]} -gt 0 ]; then
    if [ "$(id -u)" != 0 ]; then
        echo "missing packages: ${need[*]} (run as root to install them)" >&2
        exit 1
    fi
    dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null
fi
# lircd for the network remote's tests (never started as a service).
if ! command -v lircd >/dev/null && [ ! -x /usr/sbin/lircd ]; then
    if [ "$(id -u)" != 0 ]; then
        echo "missing package: lirc (run as root to install it)" >&2
        exit 1
    fi
    [ ${#need[@]} -gt 0 ] || apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends lirc >/dev/null
fi
[ "${1:-}" = packages ] && exit 0
build=${MIRABEAM_BUILD_DIR:-$top/build}
cmake -S "$top" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-i686.cmake" \
      -DCMAKE_BUILD_TYPE=Release >/dev/null
if [ "${1:-}" = program ]; then
    cmake --build "$build" -j"$(nproc)" --target mirabeam
else
    cmake --build "$build" -j"$(nproc)"
fi
