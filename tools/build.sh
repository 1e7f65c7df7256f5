#!/bin/bash
# Builds with the presets of CMakePresets.json: the build tools ("host"), then the 64-bit and the
# 32-bit setup program with their sample editions: build/x86_64/setup.exe (tested under Wine)
# and build/i686/setup.exe (shipped), with every test program.
#   tools/build.sh [--demo] [extra cmake options for the setup builds]
# --demo builds only what the demo needs: the build tools and the x86_64 setup.exe.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
jobs="$(nproc)"
demo=0
if [ "${1:-}" = --demo ]; then demo=1; shift; fi

# A build folder configured from another source folder (the build tools once were a project of
# their own) cannot take a preset: start it afresh.
configure() {
    local preset="$1"; shift
    local cache="build/$preset/CMakeCache.txt"
    if [ -f "$cache" ] && ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$root" "$cache"; then
        rm -rf "build/$preset"
    fi
    cmake --preset "$preset" "$@" >/dev/null
}

configure host
cmake --build --preset host -j "$jobs"

configure x86_64 "$@"
if [ "$demo" = 1 ]; then
    cmake --build --preset x86_64-setup -j "$jobs"
else
    cmake --build --preset x86_64 -j "$jobs"
    configure i686 "$@"
    cmake --build --preset i686 -j "$jobs"
fi
ln -sfn x86_64/sample-tree build/sample-tree
