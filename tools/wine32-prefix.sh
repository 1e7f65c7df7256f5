#!/bin/bash
# Makes the fresh prefix for the shipped 32-bit program (default build/wine32/prefix, beside the
# 32-bit Wine DLLs of tools/wine32-fetch.sh; no drive Z:, the build folder as Y:), then runs the
# i686 build's probe, a 32-bit program that ends with 32, and says on one line whether 32-bit
# programs run here. Not every machine of this kind runs 32-bit code: then the i686 tests are
# skipped, each with the same reason. Exit code 0 either way.
#   tools/wine32-prefix.sh
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
prefix="${VEMTAR_WINE32_PREFIX:-$root/build/wine32/prefix}"
probe="$root/build/i686/tests/programs/probe.exe"

skipped() { echo "i686 tests skipped: 32-bit Windows programs cannot run on this machine: $*"; exit 0; }

[ -d "$(dirname "$prefix")/dlls/i386-windows" ] ||
    echo "wine32-prefix.sh: no 32-bit Wine DLLs beside $prefix (tools/wine32-fetch.sh)" >&2
"$here/wine-prefix.sh" "$prefix" >/dev/null || skipped "making the prefix failed"
[ -f "$probe" ] || skipped "the probe $probe is not built"

err="$(mktemp)"
trap 'rm -f "$err"' EXIT
VEMTAR_WINE32_PREFIX="$prefix" "$here/wine32-run.sh" "$probe" </dev/null >/dev/null 2>"$err"
code=$?
if [ "$code" -ne 32 ]; then
    reason="$(grep -v '^\s*$' "$err" | head -n 1)"
    skipped "the 32-bit probe ended with $code, not 32${reason:+ ($reason)}"
fi
echo "i686 tests: 32-bit Windows programs run here (prefix $prefix)"
