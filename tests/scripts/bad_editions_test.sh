#!/bin/bash
# Edition files judged at build time: make_edition, given the sample edition changed as each row
# says (and a product tree holding the sample's programs), either refuses it with exit code 1
# and the one line the row expects, naming the file and the key (and removes the setup program
# named by --built-from, made from the edition before), or accepts it and writes its sources.
#   bad_editions_test.sh HOST_TOOLS_DIR SOURCE_DIR
set -uo pipefail
tools="$(cd "$1" && pwd)"
resources="$(cd "$2" && pwd)/resources"
sample="$resources/edition.txt"
work="$(mktemp -d "${TMPDIR:-/tmp}/vemtar-editions.XXXXXX")"
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
check() {
    if [ "$2" = yes ]; then passed=$((passed + 1)); echo "ok: $1"; else failed=$((failed + 1)); echo "FAIL: $1"; fi
}
# COUNT copies of a character (x by default), any character of UTF-8.
long() { local text="" i; for ((i = 0; i < $1; i++)); do text+="${2:-x}"; done; printf '%s' "$text"; }

# The edits a row makes to its copy of the sample edition ($ed) and to its tree ($tree).
# with KEY VALUE: the key's line says VALUE; drop KEY: the key's line goes; append LINE;
# items KEY ITEM...: the list's items are these.
with() { KEY="$1" VALUE="$2" python3 - "$ed" <<'PY'
import os, re, sys
path, key, value = sys.argv[1], os.environ["KEY"], os.environ["VALUE"]
text = open(path, encoding="utf-8").read()
text, count = re.subn(r"(?m)^" + re.escape(key) + r" =.*$", lambda m: key + " = " + value, text)
assert count == 1, key
open(path, "w", encoding="utf-8").write(text)
PY
}
drop() { sed -i "/^$1 =/d" "$ed"; }
append() { printf '%s\n' "$1" >>"$ed"; }
items() { KEY="$1" python3 - "$ed" "${@:2}" <<'PY'
import os, re, sys
path, key, items = sys.argv[1], os.environ["KEY"], sys.argv[2:]
text = open(path, encoding="utf-8").read()
block = key + " =\n" + "".join("    - " + i + "\n" for i in items)
text, count = re.subn(r"(?m)^" + re.escape(key) + r" =\n(?:    - .*\n)*", lambda m: block, text)
assert count == 1, key
open(path, "w", encoding="utf-8").write(text)
PY
}
# A PNG of WIDTH HEIGHT COLOUR-TYPE BIT-DEPTH at FILE (its pixels all zero).
png() { python3 - "$@" <<'PY'
import struct, sys, zlib
width, height, colour, depth, path = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
row = 1 + (width * channels * depth + 7) // 8
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
ihdr = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 0)
extra = chunk(b"PLTE", b"\0\0\0" * 16) if colour == 3 else b""
data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + extra + chunk(b"IDAT", zlib.compress(b"\0" * row * height)) + chunk(b"IEND", b"")
open(path, "wb").write(data)
PY
}
# An icon file with images of the given sizes (their bitmaps left out: only the directory counts).
icon() { python3 - "$@" <<'PY'
import struct, sys
path, sizes = sys.argv[1], [int(s) for s in sys.argv[2:]]
data = struct.pack("<HHH", 0, 1, len(sizes)) + b"".join(struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 32, 0, 0) for s in sizes)
open(path, "wb").write(data)
PY
}
# The sample's pictures copied beside the edition, for a row to change.
own_pictures() { cp -r "$resources/skin" "$work/pictures"; with pictures pictures; }
features_off() {
    for key in repair_tool repair_tool_link icon_program icon_program_64 icon_program_switch encoder_library \
        encoder_export channel_id_file reporter; do with "$key" ""; done
    items stale_files; items earlier_install_files; items first_install_reports; items repeat_install_reports; items uninstall_data_strings
    rm "$tree"/{rerararadezoda,revuziz,revuziz64,ZuvuvUduZidu}.exe "$tree/js.dll"
}

# edits -> the line expected (after "make_edition: FILE:LINE: "), or "accepted"
cases=(
    "drop display_name -> 'display_name' is missing"
    "append 'display_nam = x' -> 'display_nam' is no key of an edition"
    "append 'App_Title = x' -> 'App_Title' is no key name (lower-case letters, digits and '_')"
    "append 'app_title = again' -> 'app_title' is given twice (first on line"
    "append 'nonsense' -> a line that is no \"key = value\", no \"- item\" and no comment"
    "sed -i '1i - x' \"\$ed\" -> an item (\"- ...\") outside a list"
    "with stale_files x -> 'stale_files' is a list: its items follow on lines of their own"
    "printf 'app_title = \\xC4\\n' >>\"\$ed\" -> the line is not UTF-8"
    "with already_running_text '\"a\\qb\"' -> 'already_running_text': \\q is no escape"
    "with display_name 'Vemtar 게임' -> 'display_name': the value \"Vemtar 게임\" holds a character code page 936 cannot hold"
    "items stale_files ok.txt 'ü€게.txt' -> 'stale_files': the item \"ü€게.txt\" holds a character code page 936 cannot hold"
    "with shortcut_name \"\$(long 30 专)\" -> 'shortcut_name': the value is 60 bytes in code page 936; at most 59: uninstall.dat's name field holds it with \".lnk\" in 64 bytes"
    "with shortcut_name \"\$(long 29 专)x\" -> accepted"
    "with display_name \"\$(long 128)\" -> 'display_name': the value is 128 bytes in code page 936; at most 127: uninstall.dat's application id field"
    "with credit_line \"\$(long 64 维)\" -> 'credit_line': the value is 64 UTF-16 units; at most 63: the welcome window's credit line"
    "with credit_line \"\$(long 63 维)\" -> accepted"
    "with instance_mutex \"\$(long 32)\" -> 'instance_mutex': the value is 32 UTF-16 units; at most 31: the private namespace's name"
    "items uninstall_data_strings \"\$(long 128)\" -> is 128 bytes in code page 936; at most 127: a data slot of uninstall.dat"
    "items uninstall_data_strings a b c d e f -> 'uninstall_data_strings': 6 items; uninstall.dat has 5 data slots"
    "items stale_files a.txt '\"\"' -> 'stale_files': an empty item"
    "items stale_files ../outside.txt -> 'stale_files': \"../outside.txt\" is not a path inside the install folder"
    "items stale_files 'tmp\\a.txt' -> 'stale_files': \"tmp\\a.txt\" is not a path inside the install folder with '/' separators"
    "with main_program '' -> 'main_program': must not be empty"
    "with minimum_free_megabytes lots -> 'minimum_free_megabytes': \"lots\" is not a whole number"
    "with default_install_dir '{PROGRAMFILES}/acme' -> 'default_install_dir': \"{PROGRAMFILES}/acme\" does not end in the product folder \"vemtar_va2\""
    "with product_folder 'a/b'; with default_install_dir '{PROGRAMFILES}/a/b' -> 'default_install_dir': \"{PROGRAMFILES}/a/b\" does not end in the product folder"
    "with uninstaller 'Acme Remove.exe' -> 'uninstaller': \"Acme Remove.exe\" holds a blank: the quiet uninstall command is the program up to its first blank"
    "with channel_id_file subSalesID.txt -> 'channel_id_file': \"subSalesID.txt\" is not FOLDER\\NAME"
    "with repair_tool '' -> 'repair_tool': empty while 'repair_tool_link' is given"
    "with icon_program_64 '' -> 'icon_program_64': empty while 'icon_program' is given"
    "with encoder_export '' -> 'encoder_export': empty while 'encoder_library' is given"
    "rm \"\$tree/vemtar.exe\" -> 'main_program' names vemtar.exe, which is not a file of the product tree"
    "with uninstaller Uninst.exe -> 'uninstaller' names Uninst.exe, which is not a file of the product tree"
    "rm \"\$tree/ZuvuvUduZidu.exe\" -> 'repair_tool' names ZuvuvUduZidu.exe, which is not a file of the product tree"
    "rm \"\$tree/revuziz64.exe\" -> 'icon_program_64' names REVuziz64.exe, which is not a file of the product tree"
    "rm \"\$tree/js.dll\" -> 'encoder_library' names js.dll, which is not a file of the product tree"
    "rm \"\$tree/rerararadezoda.exe\" -> 'first_install_reports' names RerararAdezoda.exe, which is not a file of the product tree"
    "own_pictures; rm \"\$work/pictures/227.png\" -> 'pictures': $work/pictures/227.png is missing"
    "own_pictures; cp \"\$work/pictures/201.png\" \"\$work/pictures/202.png\" -> 'pictures': $work/pictures/202.png is 550x400; the window draws it at 220x35"
    "own_pictures; png 5 13 6 8 \"\$work/pictures/218.png\" -> 'pictures': $work/pictures/218.png is of PNG colour type 6 with 8-bit samples; the window takes a 8-bit RGB picture"
    "own_pictures; png 240 73 3 8 \"\$work/pictures/227.png\" -> is of PNG colour type 3 with 8-bit samples; the window takes a 4-bit palette picture"
    "own_pictures; printf 'GIF89a not a png picture' >\"\$work/pictures/201.png\" -> 'pictures': $work/pictures/201.png is not a PNG picture"
    "own_pictures; png 5 13 2 8 \"\$work/pictures/218.png\"; png 240 73 3 4 \"\$work/pictures/227.png\" -> accepted"
    "icon \"\$work/own.ico\" 16 32; with icon own.ico -> 'icon': $work/own.ico has no 48x48 image (it needs 16, 32 and 48)"
    "icon \"\$work/own.ico\" 48 16 32 256; with icon own.ico -> accepted"
    "printf 'MZ' >\"\$work/own.ico\"; with icon own.ico -> 'icon': $work/own.ico is not an icon file"
    "with reporter missing.exe -> 'reporter': missing.exe is no file (relative paths start beside the edition file:"
    "true -> accepted"
    "features_off -> accepted"
)
# The sample edition afresh in $ed, and a tree with its programs (one in another case).
fresh() {
    ed="$work/edition.txt"
    tree="$work/tree"
    rm -rf "$tree" "$work/out" "$work/generated"
    mkdir -p "$tree"
    rm -rf "$work/pictures"
    cp "$sample" "$ed"
    with pictures "$resources/skin"
    with icon "$resources/vemtar.ico"
    for program in vemtar.exe uninstall.exe rerararadezoda.exe revuziz.exe revuziz64.exe ZuvuvUduZidu.exe js.dll; do
        printf 'stand-in' >"$tree/$program"
    done
}
for row in "${cases[@]}"; do
    edits="${row%% -> *}"
    want="${row#* -> }"
    fresh
    eval "$edits"
    printf 'old program' >"$work/setup.exe"
    "$tools/make_edition" --edition "$ed" --tree "$tree" --out "$work/generated" --built-from "$work/setup.exe" \
        >"$work/out" 2>&1
    code=$?
    if [ "$want" = accepted ]; then
        check "accepted: ${edits:0:100} (exit $code: $(head -c 200 "$work/out"))" \
            "$([ "$code" = 0 ] && [ -s "$work/generated/edition_values.h" ] && [ -s "$work/generated/edition_tables.cpp" ] &&
                [ -e "$work/setup.exe" ] && echo yes)"
    else
        check "refused: ${edits:0:100} (exit $code: $(head -c 300 "$work/out"))" \
            "$([ "$code" = 1 ] && [ "$(wc -l <"$work/out")" = 1 ] && grep -qF "make_edition: $ed" "$work/out" &&
                grep -qF -- "$want" "$work/out" && [ ! -e "$work/setup.exe" ] && [ ! -e "$work/generated" ] && echo yes)"
    fi
done

# A feature switched off leaves its literal empty and its table without records, so the steps
# that use them pass over them; the sample's are there.
fresh
features_off
"$tools/make_edition" --edition "$ed" --tree "$tree" --out "$work/generated" >/dev/null 2>&1
values="$work/generated/edition_values.h" tables="$work/generated/edition_tables.cpp"
check "features off: no repair tool, icon program, encoder" \
    "$(grep -qx '#define EDITION_REPAIR_TOOL L""' "$values" && grep -qx '#define EDITION_REPAIR_TOOL_LINK L""' "$values" &&
        grep -qx '#define EDITION_ICON_PROGRAM ""' "$values" && grep -qx '#define EDITION_ENCODER_LIBRARY ""' "$values" &&
        echo yes)"
check "features off: empty tables" \
    "$(grep -qx 'const PathTable StaleFileList = {0, nullptr};' "$tables" &&
        grep -qx 'const PathTable FirstInstallReports = {0, nullptr};' "$tables" &&
        grep -qx 'const PathTable UninstallDataStrings = {0, nullptr};' "$tables" && echo yes)"
check "features off: no reporter" "$(grep -qx 'set(VEMTAR_EDITION_REPORTER "")' "$work/generated/edition.cmake" &&
    grep -qx '#define EDITION_HAS_REPORTER 0' "$values" && echo yes)"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
