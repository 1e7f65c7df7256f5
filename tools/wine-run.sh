#!/bin/bash
# Runs a Windows program of the x86_64 build under 64-bit Wine in the test prefix, with its
# working directory on the prefix's drive C:. The program is named by its Unix path inside the
# build folder (drive Y: of the prefix). VEMTAR_WINEPREFIX overrides where the prefix lives; a
# missing prefix is made first (tools/wine-prefix.sh).
#   tools/wine-run.sh [--retry-unstarted] PROGRAM [ARGUMENTS...]
# --retry-unstarted (CTest's emulator, for test programs, which always print): a process that
# ended at once with a failure and printed nothing never started; it gets one more try, logged
# on one line. Every other failure counts the first time.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
retry=0
if [ "${1:-}" = --retry-unstarted ]; then retry=1; shift; fi
source "$here/wine-env.sh" || exit 1
wine="${VEMTAR_WINE_LOADER:-/usr/lib/wine/wine64}"   # another loader only for the wrapper's own test

if [ ! -d "$WINEPREFIX/drive_c" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        # (the lock stays with this shell: nothing the prefix starts may hold it)
        [ -d "$WINEPREFIX/drive_c" ] || "$here/wine-prefix.sh" "$WINEPREFIX" >/dev/null 9>&-
    ) 9>"$(dirname "$WINEPREFIX")/.prefix.lock" || exit 1
fi
# The program keeps its place when the working directory moves into the prefix.
if [ $# -ge 1 ] && [ -e "$1" ]; then set -- "$(realpath "$1")" "${@:2}"; fi
cd "$WINEPREFIX/drive_c" || exit 1
# The 32-bit prefixes of a machine that needs emulation run their Wine in its root.
if [ -n "$VEMTAR_WINE_ROOT" ]; then wine=("$here/i686-emulation.sh" run "$PWD" "$wine"); else wine=("$wine"); fi

if [ "$retry" = 0 ]; then exec "${wine[@]}" "$@"; fi

out="$(mktemp)"
err="$(mktemp)"
trap 'rm -f "$out" "$err"' EXIT
for attempt in 1 2; do
    start=$(date +%s%N)
    "${wine[@]}" "$@" 2> >(tee "$err" >&2) | tee "$out"
    code=${PIPESTATUS[0]}
    elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
    if [ "$code" -eq 0 ] || [ -s "$out" ] || [ -s "$err" ] || [ "$elapsed_ms" -ge 1000 ] || [ "$attempt" = 2 ]; then
        exit "$code"
    fi
    echo "wine-run.sh: $(basename "$1") did not start (exit $code after $elapsed_ms ms, no output); one more try" >&2
done
