#!/bin/bash
# Builds with the presets of CMakePresets.json: the build tools ("host"), then the 64-bit and the
# 32-bit setup program with their sample editions: build/x86_64/setup.exe (tested under Wine)
# and build/i686/setup.exe (shipped), with every test program.
#   tools/build.sh [--demo] [extra cmake options for the setup builds]
# --demo builds only what the demo needs: the build tools and the x86_64 setup.exe.
# VEMTAR_BUILD_JOBS sets the number of compile jobs (default: one per processor).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
jobs="${VEMTAR_BUILD_JOBS:-$(nproc)}"
demo=0
if [ "${1:-}" = --demo ]; then demo=1; shift; fi

# What the builds run, each with the Debian package that brings it. Checked before anything is
# configured: a configure without its compiler is what must never happen (see configure).
needed=(cmake:cmake make:make g++:g++ x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64-posix
        x86_64-w64-mingw32-windres:binutils-mingw-w64-x86-64 /usr/include/lzma/LzmaDec.c:lzma-dev)
deps_option=--build
if [ "$demo" = 0 ]; then
    needed+=(i686-w64-mingw32-g++-posix:g++-mingw-w64-i686-posix i686-w64-mingw32-windres:binutils-mingw-w64-i686
             /usr/src/googletest/CMakeLists.txt:googletest)
    deps_option=--build-both
fi
missing_packages() {
    local item
    for item in "${needed[@]}"; do
        case "${item%%:*}" in
        /*) [ -e "${item%%:*}" ] || echo "${item##*:}" ;;
        *) command -v "${item%%:*}" >/dev/null || echo "${item##*:}" ;;
        esac
    done
}
missing="$(missing_packages)"
if [ -n "$missing" ] && [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
    tools/install-deps.sh "$deps_option"
    missing="$(missing_packages)"
fi
if [ -n "$missing" ]; then
    echo "build.sh: missing, nothing configured: $(echo $missing) (as root: tools/install-deps.sh $deps_option)" >&2
    exit 1
fi

# A build folder is either whole or started afresh. A configure that stopped half way (a missing
# compiler, a bad option) leaves a cache whose compiler checks never finished: empty optimisation
# flags, the build machine's own archiver; a later configure would take them as they are and
# build another program without a word. So a folder is kept only when its cache says its last
# configure finished (VEMTAR_CONFIGURE_FINISHED, set last by CMakeLists.txt), names this source
# folder and the preset's toolchain file, and its compiler is the one found now. Otherwise the
# folder is removed and configured from nothing.

# What a folder's cache and its compiler checks say, read in one pass: KEY=value lines.
declare -A fact
read_facts() {
    local key value files=("build/$1/CMakeCache.txt")
    fact=()
    files+=("build/$1"/CMakeFiles/*/CMakeCXXCompiler.cmake)
    while IFS='=' read -r key value; do fact[$key]="$value"; done < <(sed -n \
        -e 's/^\(CMAKE_HOME_DIRECTORY\|VEMTAR_CONFIGURE_FINISHED\|CMAKE_TOOLCHAIN_FILE\|CMAKE_AR\):[A-Z]*=/\1=/p' \
        -e 's/^set(CMAKE_CXX_COMPILER "\(.*\)")$/CXX_COMPILER=\1/p' "${files[@]}" 2>/dev/null)
}
stale_reason() {
    local preset="$1" compiler archiver
    [ -f "build/$preset/CMakeCache.txt" ] || return 0
    read_facts "$preset"
    [ "${fact[CMAKE_HOME_DIRECTORY]:-}" = "$root" ] || { echo "it was configured from another source folder"; return 0; }
    [ "${fact[VEMTAR_CONFIGURE_FINISHED]:-}" = ON ] || { echo "its last configure did not finish"; return 0; }
    [ "$preset" = host ] && return 0
    [ "${fact[CMAKE_TOOLCHAIN_FILE]:-}" = "$root/cmake/toolchain-$preset.cmake" ] || { echo "it names another toolchain"; return 0; }
    compiler="$(command -v "$preset-w64-mingw32-g++-posix")"
    archiver="$(command -v "$preset-w64-mingw32-ar")"
    [ "${fact[CXX_COMPILER]:-}" = "$compiler" ] || { echo "its compiler is not $compiler"; return 0; }
    [ "${fact[CMAKE_AR]:-}" = "$archiver" ] || { echo "its archiver is not $archiver"; return 0; }
}

# A build that fails leaves no setup.exe: the one there was linked from other inputs.
fail_build() {
    rm -f "build/$1/setup.exe"
    echo "build.sh: the $1 build failed; build/$1/setup.exe removed" >&2
    exit 1
}

configure() {
    local preset="$1" reason
    shift
    reason="$(stale_reason "$preset")"
    if [ -n "$reason" ]; then
        echo "build.sh: build/$preset started afresh: $reason"
        rm -rf "build/$preset"
    fi
    cmake --preset "$preset" "$@" >/dev/null || fail_build "$preset"
}

build() {
    local preset="$1"
    shift
    cmake --build --preset "$preset" -j "$jobs" "$@" || fail_build "$preset"
}

configure host
build host

if [ "$demo" = 1 ]; then tests=OFF; else tests=ON; fi
configure x86_64 -DVEMTAR_TESTS="$tests" "$@"
if [ "$demo" = 1 ]; then
    build x86_64 --target setup
else
    build x86_64
    configure i686 "$@"
    build i686
fi
ln -sfn x86_64/sample-tree build/sample-tree
