#!/bin/bash
# A second product is a configuration: the made-up edition of tests/e2e/second_edition/ (its
# own name in Chinese and Latin letters, publisher, folders, programs, registry names and
# pictures) is built from its edition file and a small product tree of its own, and installed
# silently under Wine in a prefix of its own; tests/e2e/second_edition_test.cpp checks what the
# install left (registry in both views, shortcuts and their targets, uninstall data, the
# programs started), this script the build and the installed files. The same edition with every
# optional key empty (no repair tool, reporter, reports, uninstall-data strings, stale list,
# link arguments) builds and installs too, passing over what it lacks.
#   second_edition.sh BUILD_DIR [JOBS]     (the x86_64 build; its build tools and stand-ins are used)
set -uo pipefail
build="$(cd "$1" && pwd)"
jobs="${2:-2}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$build/second-edition"
edition="$work/edition"
tree="$work/tree"
scratch="$work/build"
rm -rf "$work"
mkdir -p "$edition" "$tree/data"
export VEMTAR_WINEPREFIX="$build/wine/second-edition-prefix"
cleanup() {
    if [ -d "$VEMTAR_WINEPREFIX" ]; then
        /usr/lib/wine/wineserver64 -k 2>/dev/null || true
        /usr/lib/wine/wineserver64 -w 2>/dev/null || true
        vemtar_remove_prefix "$VEMTAR_WINEPREFIX" 2>/dev/null || rm -rf "$VEMTAR_WINEPREFIX"
    fi
    rm -rf "$work"
}
trap cleanup EXIT
passed=0
failed=0
check() {
    if [ "$2" = yes ]; then passed=$((passed + 1)); echo "ok: $1"; else failed=$((failed + 1)); echo "FAIL: $1"; fi
}

# The edition's own pictures: each of the size and kind its window draws, one colour each.
cp "$root/tests/e2e/second_edition/edition.txt" "$edition/"
cp "$root/resources/vemtar.ico" "$edition/acme.ico"
python3 - "$root/resources/skin" "$edition/pictures" <<'PY'
import os, struct, sys, zlib
sample, out = sys.argv[1], sys.argv[2]
os.makedirs(out)
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
for name in sorted(os.listdir(sample)):
    head = open(os.path.join(sample, name), "rb").read(26)
    width, height, depth, colour = struct.unpack(">IIBB", head[16:26])
    channels = {2: 3, 3: 1, 6: 4}[colour]
    pixel = {2: b"\x20\x60\xc0", 3: b"\x00", 6: b"\x20\x60\xc0\xff"}[colour]
    row = b"\0" + (pixel * width if depth == 8 else b"\0" * ((width * depth + 7) // 8))
    extra = chunk(b"PLTE", b"\x20\x60\xc0" * 16) if colour == 3 else b""
    ihdr = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 0)
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + extra + chunk(b"IDAT", zlib.compress(row * height)) +
            chunk(b"IEND", b""))
    open(os.path.join(out, name), "wb").write(data)
PY
# The product's tree: its programs are the build's stand-in, which records each start.
for program in AcmeBoost.exe AcmeRemove.exe acmestat.exe NetFix.exe; do
    cp "$build/sample/vemtar_stand_in.exe" "$tree/$program"
done
printf 'Acme Boost\r\n' >"$tree/data/readme.txt"
printf '艾克米加速器说明\r\n' >"$tree/说明.txt"

# The same product without its optional parts: every key that may be empty is, but the texts.
/usr/bin/python3 - "$edition/edition.txt" "$edition/without-parts.txt" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
for key in ("repair_tool", "repair_tool_link", "quiet_uninstall_arguments", "start_menu_arguments", "desktop_arguments",
            "quick_launch_arguments", "reporter"):
    text, count = re.subn(r"(?m)^" + key + r" =.*$", key + " =", text)
    assert count == 1, key
text = re.sub(r"(?m)^    - .*\n", "", text)  # every list empty
open(sys.argv[2], "w", encoding="utf-8").write(text)
PY

build_edition() {  # edition-file build-folder
    env CCACHE_DISABLE=1 nice -n 19 cmake -S "$root" -B "$2" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-x86_64.cmake" \
        -DVEMTAR_HOST_TOOLS="$build/../host" -DVEMTAR_TESTS=OFF -DVEMTAR_CUSTOM_TREE="$tree" \
        -DVEMTAR_EDITION="$1" >"$2.log" 2>&1 &&
        env CCACHE_DISABLE=1 nice -n 19 cmake --build "$2" --target setup probe -j "$jobs" >>"$2.log" 2>&1
    code=$?
    check "$(basename "$1") builds (exit $code$([ "$code" = 0 ] || echo ": $(grep -m1 -E 'make_edition|make_payload|error' "$2.log")"))" \
        "$([ "$code" = 0 ] && [ -f "$2/setup.exe" ] && echo yes)"
    [ "$code" = 0 ] || { tail -20 "$2.log"; echo "$passed passed, $failed failed"; exit 1; }
}
build_edition "$edition/edition.txt" "$scratch"
build_edition "$edition/without-parts.txt" "$work/build-without-parts"

# Its version information and pictures are the edition's.
names="$(/usr/bin/python3 - "$scratch/setup.exe" <<'PY'
import sys
import pefile
pe = pefile.PE(sys.argv[1])
strings = {}
for info in pe.FileInfo[0]:
    for table in getattr(info, "StringTable", []):
        strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
print(strings.get("ProductName", ""), "|", strings.get("CompanyName", ""))
PY
)"
check "the version information names the second product ($names)" \
    "$([ "$names" = "极速Acme Boost加速器 | 艾克米网络有限公司 Acme Ltd." ] && echo yes)"
"$root/tools/pe_resources.py" "$scratch/setup.exe" PNG 201 >"$work/201.png"
check "the wizard's pictures are the edition's" "$(cmp -s "$work/201.png" "$edition/pictures/201.png" && echo yes)"

# Each install in a prefix of its own: the test program checks its effects, this script its files.
install_check() {  # test build-folder
    "$root/tools/wine-prefix.sh" "$VEMTAR_WINEPREFIX" >/dev/null || { echo "FAIL: the prefix was not made"; exit 1; }
    source "$root/tools/wine-env.sh" || exit 1
    "$root/tools/wine-run.sh" "$build/tests/second_edition_tests.exe" --gtest_filter="SecondEdition.$1" \
        --setup-build="second-edition/$2" >"$work/$1.log" 2>&1
    code=$?
    cat "$work/$1.log"
    check "$1: the install's effects are the edition's (exit $code)" \
        "$([ "$code" = 0 ] && grep -q '^\[  PASSED  \] 1 test' "$work/$1.log" && echo yes)"
    local installed="$WINEPREFIX/drive_c/Acme Games/AcmeBoost" different
    different="$(cd "$tree" && find . -type f | while read -r f; do cmp -s "$f" "$installed/$f" || echo "$f"; done)"
    check "$1: every file of the tree installed byte for byte (${different:-none differ})" \
        "$([ -z "$different" ] && [ -f "$installed/uninstall.dat" ] && echo yes)"
    /usr/lib/wine/wineserver64 -k 2>/dev/null || true
    /usr/lib/wine/wineserver64 -w 2>/dev/null || true
}
install_check InstallsItsOwnProduct build
install_check PassesOverThePartsItLacks build-without-parts

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
