#!/bin/bash
# Installs what is missing, builds both setup programs and runs every test: unit and end-to-end
# tests of the 64-bit build under Wine (in a throwaway prefix, on a virtual X display), and the
# static checks of both builds.
#   tools/test.sh [extra ctest arguments, for example -R SilentInstall]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
tools/install-deps.sh
tools/build.sh
source tools/wine-env.sh

# Windows need a display from the first Wine process on: start one unless there is one. Xvfb
# picks a free display number itself and tells it once it is ready.
xvfb_pid=""
if [ -z "${DISPLAY:-}" ]; then
    exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null & echo "pid $!")
    read -r _ xvfb_pid <&3
    read -r display <&3
    exec 3<&-
    export DISPLAY=":$display"
fi

tools/wine-prefix.sh >/dev/null
# The shipped 32-bit program's prefix, and one line on whether 32-bit programs run here.
tools/wine32-prefix.sh
stop() {
    WINEPREFIX="$root/build/wine32/prefix" /usr/lib/wine/wineserver64 -k 2>/dev/null || true
    /usr/lib/wine/wineserver64 -k 2>/dev/null || true
    /usr/lib/wine/wineserver64 -w 2>/dev/null || true
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
trap stop EXIT

# A test that fails counts at once; only a Wine process that never started is tried again
# (tools/wine-run.sh logs each such try).
set +e
ctest --preset x86_64 "$@"
code=$?
set -e
# No prefix may have gained a drive for the machine's root while the tests ran.
mapped="$(find build -path '*/dosdevices/z:' 2>/dev/null)"
if [ -n "$mapped" ]; then
    echo "FAIL: a prefix maps the machine's root: $mapped"
    exit 1
fi
exit "$code"
