#!/bin/bash
# Static checks of both builds of the setup program, above all the shipped 32-bit one, which not
# every machine of this kind can run: PE kind, GUI subsystem, imports of KnownDLLs only, the
# manifest, the expected resources, the size of the program's own code, and the stand-ins of the sample edition built for the right
# machine. And the README's claims about them and about the tests: the imports it lists, the
# payload size it gives, and every test and source path it or a file of docs/ cites.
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
    # The image as the loader sees it: sections page-aligned in the file (Wine then maps the image
    # instead of reading all of it before the program starts), the resources read-only (a writable
    # section costs every started process a copy of the payload's page tables), a valid checksum.
    read -r alignment rsrc_flags checksum_ok < <(/usr/bin/python3 - "$exe" <<'PY'
import sys, pefile
pe = pefile.PE(sys.argv[1], fast_load=True)
rsrc = [s for s in pe.sections if s.Name.rstrip(b"\0") == b".rsrc"]
print(hex(pe.OPTIONAL_HEADER.FileAlignment), hex(rsrc[0].Characteristics) if rsrc else "none",
      "yes" if pe.OPTIONAL_HEADER.CheckSum == pe.generate_checksum() else "no")
PY
)
    check "$arch: file alignment 0x1000 ($alignment)" "$([ "$alignment" = 0x1000 ] && echo yes)"
    check "$arch: resources mapped read-only (.rsrc $rsrc_flags)" \
        "$([ "$rsrc_flags" != none ] && [ $(( rsrc_flags & 0x80000000 )) = 0 ] && echo yes)"
    check "$arch: image checksum matches" "$checksum_ok"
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

# The README and the files of docs/ it links (the reliability table, the test runs, the
# emulation): what they cite in backticks is checked alike.
docs=("$here/README.md" "$here"/docs/*.md)
cited() { cat "${docs[@]}" | grep -o '`[^`]*`' | tr -d '`'; }

# Every test the README or docs/ cites by name (in backticks) is a test of this tree: a GoogleTest test
# (Suite.Test, Suite.*, a parameterised Prefix/Suite.Test/Row, the i686 group's i686.Suite.Test)
# or a test added by name (e2e., static., scripts.).
test_exists() {
    local name="${1#i686.}"
    case "$name" in
        e2e.* | static.* | scripts.* | skin.*)
            grep -rqE --include=CMakeLists.txt "add_test\\(NAME ${name//./\\.}([[:space:]]|\$)" "$here/tests"
            return
            ;;
    esac
    if [[ "$name" == */*.* ]]; then
        local prefix="${name%%/*}"
        name="${name#*/}"
        grep -rqE "INSTANTIATE_TEST_SUITE_P\($prefix, ${name%%.*}," "$here/tests" || return 1
    fi
    local suite="${name%%.*}" test="${name#*.}"
    test="${test%%/*}"
    [ "$test" = '*' ] && test='[A-Za-z0-9_]+'
    grep -rqE "TEST(_F|_P)?\($suite, $test\)" "$here/tests"
}
cited_tests="$(cited | sort -u |
    grep -E '^(i686\.)?([A-Za-z]+/)?[A-Z][A-Za-z0-9_]*\.([A-Z][A-Za-z0-9_]*|\*)(/[A-Za-z0-9_]+)?$|^(e2e|static|scripts|skin)\.[A-Za-z0-9_]+$')"
missing=""
for name in $cited_tests; do test_exists "$name" || missing="$missing $name"; done
check "README and docs/ ($(( ${#docs[@]} - 1 )) files): every test they cite exists ($(echo "$cited_tests" | wc -l) cited)${missing:+ (not:$missing)}" \
    "$([ -n "$cited_tests" ] && [ -z "$missing" ] && echo yes)"

# Every source path it cites exists (a program of the build, .exe, by its source).
cited_paths="$(cited | sed 's/ .*//' | sort -u |
    grep -E '^(app|base|bench|cmake|docs|engine|fuzz|resources|sample|skin|tests|tools|winui|wizard)/' | grep -v '<')"
missing=""
for path in $cited_paths; do
    [ -e "$here/$path" ] || [ -e "$here/${path%.exe}.cpp" ] || missing="$missing $path"
done
check "README and docs/: every source path they cite exists${missing:+ (not:$missing)}" \
    "$([ -n "$cited_paths" ] && [ -z "$missing" ] && echo yes)"

# The files of docs/ the README links exist, and every text file there is linked from it.
linked="$(grep -o '](docs/[^)]*\.md)' "$here/README.md" | sed 's/^](//; s/)$//' | sort -u)"
missing=""
for path in $linked; do [ -f "$here/$path" ] || missing="$missing $path"; done
for file in "$here"/docs/*.md; do
    echo "$linked" | grep -qx "docs/${file##*/}" || missing="$missing (unlinked) docs/${file##*/}"
done
check "README: links every file of docs/ it needs ($(echo "$linked" | wc -w) linked)${missing:+ (not:$missing)}" \
    "$([ -n "$linked" ] && [ -z "$missing" ] && echo yes)"

# The sample tree's size as the README gives it, within 1 % of each build's.
for arch in x86_64 i686; do
    [ "$arch" = x86_64 ] && pattern='about \([0-9,]*\) bytes in the x86_64 build' || pattern='bytes in the x86_64 build and \([0-9,]*\) in the i686 one'
    stated="$(sed -n "s/.*$pattern.*/\1/p" "$here/README.md" | tr -d , | head -1)"
    tree="$(find "$build/$arch/sample-tree" -type f -printf '%s\n' 2>/dev/null | awk '{s += $1} END {print s + 0}')"
    check "README: the $arch sample tree's size (${stated:-none} stated, $tree built)" \
        "$([ -n "$stated" ] && [ "$tree" -gt 0 ] && [ $(( (stated - tree) * 100 / tree )) -eq 0 ] && echo yes)"
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
