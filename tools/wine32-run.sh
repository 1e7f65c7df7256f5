#!/bin/bash
# Runs a Windows program of the i686 build (the shipped 32-bit program) under wine64 in WoW64
# mode, in a prefix of its own (default build/wine32/prefix, made by tools/wine32-prefix.sh when
# missing) with Wine's 32-bit DLLs (tools/wine32-fetch.sh) beside it. Same interface as
# tools/wine-run.sh: the program is named by its Unix path inside the build folder.
#   tools/wine32-run.sh PROGRAM [ARGUMENTS...]
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export VEMTAR_WINEPREFIX="${VEMTAR_WINE32_PREFIX:-$here/../build/wine32/prefix}"
exec "$here/wine-run.sh" "$@"
