#!/bin/bash
# A build folder is either whole or started afresh. In a copy of the sources (its own build
# folders), with the 64-bit compiler taken off the PATH: tools/build.sh stops before configuring
# and names the package; a configure run by hand stops naming it and leaves nothing a later build
# could take. A cache left as an older checkout's failed configure left it (a toolchain whose
# compiler is not installed: empty optimisation flags, the build machine's archiver) is started
# afresh by the next tools/build.sh, whose setup.exe is byte for byte that of the clean build
# folder beside this test. A good folder is kept; a failed configure leaves no setup.exe.
#   failed_configure_test.sh BUILD_DIR [JOBS]     (the x86_64 build, built from these sources)
set -uo pipefail
build="$(cd "$1" && pwd)"
export VEMTAR_BUILD_JOBS="${2:-2}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$build/failed-configure-test"
src="$work/src"
rm -rf "$work"
mkdir -p "$src" "$work/bin"
trap '[ "${KEEP:-}" ] || rm -rf "$work"' EXIT
passed=0
failed=0
check() {
    if [ "$2" = yes ]; then passed=$((passed + 1)); echo "ok: $1"; else failed=$((failed + 1)); echo "FAIL: $1"; fi
}
tar -C "$root" --exclude=./build --exclude=./.git -cf - . | tar -C "$src" -xf -
# The copy has no history: its links take the time stamp of the clean build's commit.
SOURCE_DATE_EPOCH="$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 0)"
export SOURCE_DATE_EPOCH
cached() { sed -n "s/^$1:[A-Z]*=//p" "$src/build/x86_64/CMakeCache.txt" 2>/dev/null; }

# The machine's programs without the 64-bit compiler and its binutils.
for program in /usr/bin/*; do
    case "${program##*/}" in x86_64-w64-mingw32-*) ;; *) ln -s "$program" "$work/bin/" ;; esac
done
without_compiler() { env PATH="$work/bin" "$@"; }

without_compiler "$src/tools/build.sh" --demo >"$work/out" 2>&1
code=$?
check "without the compiler, tools/build.sh stops before configuring and names the package (exit $code: $(tail -1 "$work/out"))" \
    "$([ "$code" = 1 ] && grep -q 'missing, nothing configured: g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64' "$work/out" &&
        [ ! -e "$src/build" ] && echo yes)"

(cd "$src" && without_compiler cmake --preset x86_64 >"$work/out" 2>&1)
code=$?
check "without the compiler, a configure by hand stops naming the package and its cache says it did not finish (exit $code)" \
    "$([ "$code" != 0 ] && grep -q 'x86_64-w64-mingw32-g++-posix not found: install the Debian packages' "$work/out" &&
        [ "$(cached VEMTAR_CONFIGURE_FINISHED)" = OFF ] && [ -z "$(cached CMAKE_CXX_FLAGS_MINSIZEREL)" ] && echo yes)"

# The cache an older toolchain left without the compiler: its checks half done.
cat >"$work/missing-compiler.cmake" <<'CMAKE'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
CMAKE
rm -rf "$src/build/x86_64"
(cd "$src" && without_compiler cmake -S . -B build/x86_64 -DCMAKE_TOOLCHAIN_FILE="$work/missing-compiler.cmake" \
    -DVEMTAR_HOST_TOOLS="$src/build/host" >"$work/out" 2>&1)
code=$?
check "the older toolchain's failed configure left a poisoned cache (exit $code, archiver $(cached CMAKE_AR), size flags '$(cached CMAKE_CXX_FLAGS_MINSIZEREL)')" \
    "$([ "$code" != 0 ] && [ -f "$src/build/x86_64/CMakeCache.txt" ] && [ -z "$(cached CMAKE_CXX_FLAGS_MINSIZEREL)" ] && echo yes)"

"$src/tools/build.sh" --demo >"$work/out" 2>&1
code=$?
check "with the compiler, tools/build.sh starts that folder afresh ($(grep 'started afresh' "$work/out" | tr '\n' ' '))" \
    "$([ "$code" = 0 ] && grep -q '^build.sh: build/x86_64 started afresh' "$work/out" && echo yes)"
check "its setup.exe is byte for byte the clean build folder's ($(cached CMAKE_CXX_FLAGS_MINSIZEREL), $(cached CMAKE_AR))" \
    "$(cmp -s "$src/build/x86_64/setup.exe" "$build/setup.exe" && echo yes)"

linked="$(stat -c %y "$src/build/x86_64/setup.exe")"
"$src/tools/build.sh" --demo >"$work/out" 2>&1
code=$?
check "a whole folder is kept: the next build starts nothing afresh and links nothing (exit $code)" \
    "$([ "$code" = 0 ] && ! grep -q 'afresh' "$work/out" && [ "$(stat -c %y "$src/build/x86_64/setup.exe")" = "$linked" ] && echo yes)"

"$src/tools/build.sh" --demo -DVEMTAR_EDITION_VERSION=1.2 >"$work/out" 2>&1
code=$?
check "a configure that fails leaves no setup.exe (exit $code: $(tail -1 "$work/out"))" \
    "$([ "$code" = 1 ] && [ ! -e "$src/build/x86_64/setup.exe" ] && echo yes)"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
