#!/bin/bash
# Runs a Windows program of the x86_64 build under 64-bit Wine in the test prefix.
# The prefix is made by tools/wine-prefix.sh; VEMTAR_WINEPREFIX overrides where it lives.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/wine-env.sh"
exec /usr/lib/wine/wine64 "$@"
