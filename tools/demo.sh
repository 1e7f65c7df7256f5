#!/bin/bash
# The main job: builds the setup program and runs a silent install of the sample edition into a
# throwaway Wine prefix, then prints what was installed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
tools/install-deps.sh --demo
export VEMTAR_WINEPREFIX="$root/build/demo/prefix"
mkdir -p build/demo
# The prefix boots while the program builds (only the build tools and the x86_64 setup.exe).
tools/wine-prefix.sh "$VEMTAR_WINEPREFIX" >build/demo/prefix.log 2>&1 &
prefix_job=$!
tools/build.sh --demo
wait "$prefix_job" || { cat build/demo/prefix.log >&2; exit 1; }
source tools/wine-env.sh
target='C:\Vemtar Demo\vemtar_va2'
trace="$WINEPREFIX/drive_c/demo-trace.txt"
export VEMTAR_SAMPLE_TRACE='C:\demo-trace.txt'
touch "$WINEPREFIX/drive_c/demo-start"
start=$(date +%s.%N)
set +e
tools/wine-run.sh build/x86_64/setup.exe /verysilent x "$target" 1
code=$?
set -e
end=$(date +%s.%N)
sleep 1  # the product is started without waiting for it
/usr/lib/wine/wineserver64 -k || true

installed="$WINEPREFIX/drive_c/Vemtar Demo/vemtar_va2"
echo "setup.exe /verysilent x \"$target\" 1  ->  exit code $code"
echo "installed into $target ($installed)"
(cd "$installed" && find . -type f -printf '%10s  %P\n' | sort -k2)
files=$(find "$installed" -type f | wc -l)
bytes=$(find "$installed" -type f -printf '%s\n' | awk '{s+=$1} END {print s+0}')
echo "programs started (the sample edition's stand-ins record each start):"
[ -f "$trace" ] && awk -F'\t' '{ printf "  %-22s %s\n", $1, $2 }' "$trace"
echo "shortcuts:"
(cd "$WINEPREFIX/drive_c" && find . -name '*.lnk' -newer demo-start -printf '  C:/%P\n' | sort)
echo "install log (C:\\Windows\\install.log):"
tr -d '\r' < "$WINEPREFIX/drive_c/windows/install.log" | iconv -f GBK -t UTF-8 | sed 's/^/  /'
awk -v f="$files" -v b="$bytes" -v s="$start" -v e="$end" 'BEGIN { printf "files: %d  bytes: %d  time: %.2f s\n", f, b, e - s }'
