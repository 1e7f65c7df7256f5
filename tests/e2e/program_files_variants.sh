#!/bin/bash
# The default install directory under odd program-files values. Wine gives each process started
# from outside its PROGRAMFILES from the prefix's registry, so each case sets that value and
# starts the setup program from here, in a prefix of its own.
#   program_files_variants.sh BUILD_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
export VEMTAR_WINEPREFIX="$build/wine/program-files-prefix"
"$root/tools/wine-prefix.sh" "$VEMTAR_WINEPREFIX" >/dev/null
source "$root/tools/wine-env.sh"
trap '/usr/lib/wine/wineserver64 -k 2>/dev/null || true; /usr/lib/wine/wineserver64 -w 2>/dev/null || true; vemtar_remove_prefix "$VEMTAR_WINEPREFIX"' EXIT

key='HKLM\Software\Microsoft\Windows\CurrentVersion'
drive_c="$WINEPREFIX/drive_c"
passed=0
failed=0

# A reg run now and then ends at once under load without doing anything: it gets one more try.
set_program_files() {
    if [ -z "$1" ]; then /usr/lib/wine/wine64 reg delete "$key" /v ProgramFilesDir /f >/dev/null 2>&1 || true
    else /usr/lib/wine/wine64 reg add "$key" /v ProgramFilesDir /d "$1" /f >/dev/null 2>&1 ||
        /usr/lib/wine/wine64 reg add "$key" /v ProgramFilesDir /d "$1" /f >/dev/null 2>&1; fi
}

run_setup() {
    set +e
    "$root/tools/wine-run.sh" "$build/setup.exe" /s
    code=$?
    set -e
}

check() {
    local name="$1" ok="$2"
    if [ "$ok" = yes ]; then passed=$((passed + 1)); echo "ok: $name"; else failed=$((failed + 1)); echo "FAIL: $name"; fi
}

same_as_sample() { cmp -s "$1/js.dll" "$build/sample-tree/js.dll" && cmp -s "$1/config/ui.cfg" "$build/sample-tree/config/ui.cfg"; }

# Unset: the fixed fallback directory (Wine matches the existing "Program Files" case-insensitively).
set_program_files ""
run_setup
fallback="$(find "$drive_c" -maxdepth 2 -ipath "$drive_c/program files/vemtar" | head -1)"
check "unset PROGRAMFILES installs into C:\\program files\\vemtar" \
    "$([ "$code" -eq 2 ] && [ -n "$fallback" ] && same_as_sample "$fallback" && echo yes)"

# Empty, and 300 bytes long (Wine then passes no PROGRAMFILES at all): the fallback as when unset.
rm -rf "$fallback"
/usr/lib/wine/wine64 reg add "$key" /v ProgramFilesDir /d "" /f >/dev/null 2>&1
run_setup
check "empty PROGRAMFILES installs into C:\\program files\\vemtar" \
    "$([ "$code" -eq 2 ] && [ -n "$fallback" ] && same_as_sample "$fallback" && echo yes)"
rm -rf "$fallback"
set_program_files "C:\\$(printf 'q%.0s' $(seq 297))"
run_setup
check "a 300-byte PROGRAMFILES installs into C:\\program files\\vemtar" \
    "$([ "$code" -eq 2 ] && [ -n "$fallback" ] && same_as_sample "$fallback" && [ -z "$(find "$drive_c" -maxdepth 1 -name 'qqq*')" ] && echo yes)"

# With and without a trailing backslash.
set_program_files 'C:\PF1'
run_setup
check "PROGRAMFILES without a trailing backslash" "$([ "$code" -eq 2 ] && same_as_sample "$drive_c/PF1/vemtar_va2" && echo yes)"
set_program_files 'C:\PF2\'
run_setup
check "PROGRAMFILES with a trailing backslash" "$([ "$code" -eq 2 ] && same_as_sample "$drive_c/PF2/vemtar_va2" && echo yes)"

# Too long for the install directory once the product folder is added (250 + 11 bytes): refused
# before anything is written. (Wine passes no PROGRAMFILES at all for a value of 260 bytes or more.)
long="C:\\$(printf 'p%.0s' $(seq 247))"
set_program_files "$long"
run_setup
check "a 250-byte PROGRAMFILES is refused with 87" "$([ "$code" -eq 87 ] && [ -z "$(find "$drive_c" -maxdepth 1 -name 'ppp*')" ] && echo yes)"

set_program_files 'C:\Program Files' || true  # the prefix goes anyway
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
