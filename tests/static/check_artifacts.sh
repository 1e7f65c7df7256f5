#!/bin/bash
# Static checks of both builds of the setup program, above all the shipped 32-bit one, which
# cannot run on these machines: PE kind, GUI subsystem, system DLLs only, the expected resources,
# and the stand-ins of the sample edition built for the right machine.
#   check_artifacts.sh ROOT_BUILD_DIR     (the folder holding x86_64/ and i686/)
set -u
build="$(cd "$1" && pwd)"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
passed=0
failed=0
check() {
    if [ "$2" = yes ]; then passed=$((passed + 1)); echo "ok: $1"; else failed=$((failed + 1)); echo "FAIL: $1"; fi
}
system_dlls='^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|gdiplus|msimg32|comctl32|netapi32|shlwapi|msvcrt|uuid)\.dll$'

for arch in i686 x86_64; do
    exe="$build/$arch/setup.exe"
    objdump="$arch-w64-mingw32-objdump"
    [ "$arch" = i686 ] && format=pei-i386 || format=pei-x86-64
    [ -f "$exe" ] || { check "$arch: setup.exe exists" no; continue; }
    check "$arch: $format executable" "$($objdump -f "$exe" | grep -q "file format $format" && echo yes)"
    check "$arch: GUI subsystem" "$($objdump -p "$exe" | grep -Eq '^Subsystem[[:space:]]+00000002' && echo yes)"
    others="$($objdump -p "$exe" | awk '/DLL Name:/ {print tolower($3)}' | grep -Ev "$system_dlls")"
    check "$arch: imports system DLLs only${others:+ (also: $others)}" "$([ -z "$others" ] && echo yes)"

    resources="$(python3 "$here/tools/pe_resources.py" "$exe")"
    ids="$(echo "$resources" | awk '$1 == "IVT" && $3 == 2052 {print $2}' | sort -n | tr '\n' ' ')"
    expected="$(seq 5000 5147 | grep -Evx '5006|5034' | tr '\n' ' ')"
    check "$arch: payload resources 5000-5147 without 5006 and 5034, language 2052" "$([ "$ids" = "$expected" ] && echo yes)"
    bytes="$(echo "$resources" | awk '$1 == "IVT" {s += $4} END {print s}')"
    tree="$(find "$build/$arch/sample-tree" -type f -printf '%s\n' | awk '{s += $1} END {print s}')"
    check "$arch: payload bytes equal the sample tree ($bytes)" "$([ "$bytes" = "$tree" ] && echo yes)"
    check "$arch: reporter resource EXE 3001" "$(echo "$resources" | grep -Eq '^EXE 3001 ' && echo yes)"

    program_format="$format"
    check "$arch: vemtar.exe stand-in is $program_format" \
        "$($objdump -f "$build/$arch/sample-tree/vemtar.exe" | grep -q "file format $program_format" && echo yes)"
    check "$arch: revuziz64.exe stand-in is 64-bit" \
        "$(x86_64-w64-mingw32-objdump -f "$build/$arch/sample-tree/revuziz64.exe" | grep -q 'file format pei-x86-64' && echo yes)"
    check "$arch: js.dll exports vemtar_encode undecorated" \
        "$($objdump -p "$build/$arch/sample-tree/js.dll" | grep -Eq '\] vemtar_encode$' && echo yes)"
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
