#!/bin/bash
# Builds the setup program of one build folder a second time, in a scratch folder under another
# absolute path and without the compiler cache (which could hand back the first build's objects),
# and compares the two files byte for byte; neither may hold the absolute path of the source or of
# either build folder. Everything the setup target builds is rebuilt: the program, the stand-ins
# and the sample tree they go into, the reporter.
#   check_reproducible.sh BUILD_DIR [JOBS]     (BUILD_DIR: a configured and built folder)
set -u
build="$(cd "$1" && pwd)"
jobs="${2:-2}"
cache="$build/CMakeCache.txt"
cached() { sed -n "s/^$1:[A-Z]*=//p" "$cache"; }
src="$(cached CMAKE_HOME_DIRECTORY)"
[ -f "$build/setup.exe" ] || { echo "FAIL: $build/setup.exe missing (build first)"; exit 1; }

scratch="$(mktemp -d "${TMPDIR:-/tmp}/vemtar-repro.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
other="$scratch/a/second/build-folder"

# The options that shape the program, taken from the first build's cache.
options=(-DVEMTAR_TESTS=OFF)
for name in CMAKE_TOOLCHAIN_FILE CMAKE_BUILD_TYPE VEMTAR_HOST_TOOLS VEMTAR_PROGRAM64 VEMTAR_CUSTOM_TREE \
    VEMTAR_CUSTOM_LIST VEMTAR_EDITION VEMTAR_EDITION_VERSION; do
    value="$(cached "$name")"
    [ -n "$value" ] && options+=("-D$name=$value")
done
# The second build runs at the lowest priority: it takes the processor time the tests running
# beside it leave (they mostly wait), rather than slowing them down.
run_clean() {
    env -u CMAKE_CXX_COMPILER_LAUNCHER -u CMAKE_C_COMPILER_LAUNCHER CCACHE_DISABLE=1 nice -n 19 "$@" >"$scratch/build.log" 2>&1 ||
        { tail -20 "$scratch/build.log"; echo "FAIL: the second build did not complete"; exit 1; }
}
run_clean cmake -S "$src" -B "$other" "${options[@]}"
run_clean cmake --build "$other" --target setup -j "$jobs"

failed=0
if cmp -s "$build/setup.exe" "$other/setup.exe"; then
    echo "ok: $(basename "$build") setup.exe built again in $other is byte-identical ($(stat -c %s "$build/setup.exe") bytes)"
else
    failed=1
    echo "FAIL: $(basename "$build") setup.exe differs when built again in $other; first differences (offset, bytes):"
    cmp -l "$build/setup.exe" "$other/setup.exe" | head -8
    echo "... $(cmp -l "$build/setup.exe" "$other/setup.exe" | wc -l) bytes differ"
fi
for path in "$src" "$build" "$other"; do
    for exe in "$build/setup.exe" "$other/setup.exe"; do
        if grep -qaF "$path" "$exe"; then failed=1; echo "FAIL: $exe holds the path $path"; fi
    done
done
[ "$failed" = 0 ] && echo "ok: no absolute source or build path in either file"
exit "$failed"
