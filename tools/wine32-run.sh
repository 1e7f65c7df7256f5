#!/bin/bash
# Runs a Windows program of the i686 build (the shipped 32-bit program) under wine64 in WoW64
# mode, in a prefix of its own (build/wine32/prefix, or the lane's; made by
# tools/wine32-prefix.sh when missing): with Wine's 32-bit DLLs (tools/wine32-fetch.sh) where
# the kernel runs 32-bit code, in the emulation root (tools/i686-emulation.sh) where it does not.
# Same interface as tools/wine-run.sh: the program is named by its Unix path inside the build folder.
#   tools/wine32-run.sh PROGRAM [ARGUMENTS...]
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export VEMTAR_WINE32=1
if [ -n "${VEMTAR_WINE32_PREFIX:-}" ]; then export VEMTAR_WINEPREFIX="$VEMTAR_WINE32_PREFIX"; fi
exec "$here/wine-run.sh" "$@"
