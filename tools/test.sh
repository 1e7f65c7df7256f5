#!/bin/bash
# Installs what is missing, builds both setup programs and runs every test: unit and end-to-end
# tests of the 64-bit build under Wine (in a throwaway prefix, on a virtual X display), and the
# static checks of both builds.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
tools/install-deps.sh
tools/build.sh

# Windows need a display from the first Wine process on: start one unless there is one.
xvfb_pid=""
if [ -z "${DISPLAY:-}" ]; then
    display=":$((90 + RANDOM % 9))"
    Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY="$display"
    sleep 1
fi

tools/wine-prefix.sh >/dev/null
stop() {
    source "$root/tools/wine-env.sh"
    /usr/lib/wine/wineserver64 -k 2>/dev/null || true
    /usr/lib/wine/wineserver64 -w 2>/dev/null || true
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
trap stop EXIT

cd build/x86_64
# A Wine process that fails to start at all (seen once, 0.07 s, no output) gets one more try.
ctest --output-on-failure --timeout 900 --repeat until-pass:2 "$@"
