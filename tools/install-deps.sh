#!/bin/bash
# Installs what the build, the demo and the tests need on a Debian 12 machine (as root), always
# without Recommends: the fonts Wine finds, and so every screenshot, stay the same everywhere.
# Does nothing when everything is there already.
#   tools/install-deps.sh [--demo]     --demo: only what the demo needs (build and one install)
set -euo pipefail
demo_packages=(g++ cmake make python3 g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64
               fonts-wqy-microhei)
test_packages=(googletest g++-mingw-w64-i686-posix binutils-mingw-w64-i686 xvfb xauth xdotool
               imagemagick)
packages=("${demo_packages[@]}")
if [ "${1:-}" != --demo ]; then packages+=("${test_packages[@]}"); fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The tests of the shipped 32-bit program need Wine's 32-bit DLLs of the installed version.
# Without them those tests are skipped, with the reason; everything else still runs.
if [ "${1:-}" != --demo ]; then
    "$(dirname "${BASH_SOURCE[0]}")/wine32-fetch.sh" >/dev/null ||
        echo "install-deps.sh: no 32-bit Wine DLLs fetched; the i686 tests will be skipped" >&2
fi
