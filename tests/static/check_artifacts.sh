#!/bin/bash
# Static checks of both builds of the setup program, above all the shipped 32-bit one, which not
# every machine of this kind can run: PE kind, GUI subsystem, imports of KnownDLLs only, the
# manifest, the expected resources, the size of the program's own code, and the stand-ins of the sample edition built for the right
# machine.
#   check_artifacts.sh ROOT_BUILD_DIR     (the folder holding x86_64/ and i686/)
set -u
build="$(cd "$1" && pwd)"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
passed=0
failed=0
check() {
    if [ "$2" = yes ]; then passed=$((passed + 1)); echo "ok: $1"; else failed=$((failed + 1)); echo "FAIL: $1"; fi
}
# The KnownDLLs of every Windows the program runs on (7 to 11): Windows always takes these from
# System32. Any other DLL in the import table is searched for beside setup.exe first, so a file of
# that name in a downloads folder would run inside the installer before its first instruction.
known_dlls='^(advapi32|clbcatq|comdlg32|difxapi|gdi32|imagehlp|imm32|kernel32|msctf|msvcrt|normaliz|nsi|ole32|oleaut32|psapi|rpcrt4|sechost|setupapi|shell32|shlwapi|user32|wldap32|ws2_32)\.dll$'

# The README's list of the DLLs setup.exe imports, in the DLL search paragraph.
readme_dlls="$(sed -n 's/^DLL search\..*KnownDLLs on Windows 7 to 11\(.*\)checked by `static.BuildArtifacts`.*/\1/p' "$here/README.md")"

for arch in i686 x86_64; do
    exe="$build/$arch/setup.exe"
    objdump="$arch-w64-mingw32-objdump"
    [ "$arch" = i686 ] && format=pei-i386 || format=pei-x86-64
    [ -f "$exe" ] || { check "$arch: setup.exe exists" no; continue; }
    check "$arch: $format executable" "$($objdump -f "$exe" | grep -q "file format $format" && echo yes)"
    check "$arch: GUI subsystem" "$($objdump -p "$exe" | grep -Eq '^Subsystem[[:space:]]+00000002' && echo yes)"
    # Both are sound above 2 GiB; the 32-bit one says so, or it would get 2 GiB on 64-bit Windows.
    check "$arch: large address aware" "$($objdump -p "$exe" | grep -q 'large address aware' && echo yes)"
    others="$($objdump -p "$exe" | awk '/DLL Name:/ {print tolower($3)}' | grep -Ev "$known_dlls" | tr '\n' ' ' | sed 's/ $//')"
    check "$arch: imports only DLLs Windows always takes from System32${others:+ (also: $others)}" \
        "$([ -z "$others" ] && echo yes)"
    unlisted=""
    for dll in $($objdump -p "$exe" | awk '/DLL Name:/ {print tolower($3)}' | sed 's/\.dll$//'); do
        echo "$readme_dlls" | grep -q "\`$dll\`" || unlisted="$unlisted $dll"
    done
    check "$arch: the README's DLL list names every import${unlisted:+ (not:$unlisted)}" \
        "$([ -n "$readme_dlls" ] && [ -z "$unlisted" ] && echo yes)"

    # No requested execution level: Windows' installer detection then asks for elevation.
    manifest="$("$here/tools/pe_resources.py" "$exe" 24 1)"
    check "$arch: manifest present, with the supported systems" \
        "$(echo "$manifest" | grep -q 'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"' && echo yes)"
    check "$arch: manifest requests no execution level" \
        "$(echo "$manifest" | grep -Eq 'requestedExecutionLevel|trustInfo|requestedPrivileges' || echo yes)"
    check "$arch: one manifest only" "$([ "$("$here/tools/pe_resources.py" "$exe" | awk '$1 == 24' | wc -l)" = 1 ] && echo yes)"

    resources="$("$here/tools/pe_resources.py" "$exe")"
    ids="$(echo "$resources" | awk '$1 == "IVT" && $3 == 2052 {print $2}' | sort -n | tr '\n' ' ')"
    expected="$(seq 5000 5147 | grep -Evx '5006|5034' | tr '\n' ' ')"
    check "$arch: payload resources 5000-5147 without 5006 and 5034, language 2052" "$([ "$ids" = "$expected" ] && echo yes)"
    bytes="$(echo "$resources" | awk '$1 == "IVT" {s += $4} END {print s}')"
    tree="$(find "$build/$arch/sample-tree" -type f -printf '%s\n' | awk '{s += $1} END {print s}')"
    check "$arch: payload bytes equal the sample tree ($bytes)" "$([ "$bytes" = "$tree" ] && echo yes)"
    check "$arch: reporter resource EXE 3001" "$(echo "$resources" | grep -Eq '^EXE 3001 ' && echo yes)"
    # The program's own code: the file without the resources it carries (payload, pictures, reporter).
    carried="$(echo "$resources" | awk '$1 == "IVT" || $1 == "PNG" || $1 == "EXE" {s += $4} END {print s}')"
    code=$(( $(stat -c %s "$exe") - carried ))
    check "$arch: code overhead $code bytes, at most 256 KiB" "$([ "$code" -le 262144 ] && echo yes)"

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
