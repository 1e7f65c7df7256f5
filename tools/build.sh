#!/bin/bash
# Builds the build tools, then the 64-bit and the 32-bit setup program with their sample
# editions: build/x86_64/setup.exe (tested under Wine) and build/i686/setup.exe (shipped).
#   tools/build.sh [extra cmake options for both builds]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
jobs="$(nproc)"

cmake -S tools/host -B build/host -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/host -j "$jobs"

cmake -S . -B build/x86_64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-x86_64.cmake \
    -DVEMTAR_HOST_TOOLS="$root/build/host" "$@" >/dev/null
cmake --build build/x86_64 -j "$jobs"

cmake -S . -B build/i686 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i686.cmake \
    -DVEMTAR_HOST_TOOLS="$root/build/host" \
    -DVEMTAR_PROGRAM64="$root/build/x86_64/sample/vemtar_stand_in.exe" "$@" >/dev/null
cmake --build build/i686 -j "$jobs"

ln -sfn x86_64/sample-tree build/sample-tree
