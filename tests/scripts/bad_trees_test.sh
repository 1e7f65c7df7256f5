#!/bin/bash
# Product trees judged at build time as Windows will judge them: make_payload, given each small
# tree of the table, either refuses it with exit code 1 and the one line the row expects (and
# removes the setup program named by --built-from, made from an older payload), or accepts it.
# The rows are judged for the 64-bit program; the size rows for the program each names. The
# default and fallback folders are the sample edition's.
#   bad_trees_test.sh HOST_TOOLS_DIR
set -uo pipefail
tools="$(cd "$1" && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/vemtar-trees.XXXXXX")"
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
check() {
    if [ "$2" = yes ]; then passed=$((passed + 1)); echo "ok: $1"; else failed=$((failed + 1)); echo "FAIL: $1"; fi
}
long() { printf "%${1}s" | tr ' ' x; }

# what the tree holds (shell commands run in the empty tree) -> the line expected, or "accepted"
cases=(
    "echo 1 >A.txt; echo 2 >a.txt -> 'A.txt' and 'a.txt' are one name on Windows, which ignores case: rename one"
    "mkdir Data data; echo 1 >Data/x.txt; echo 2 >data/x.txt -> 'Data' and 'data' are one name on Windows, which ignores case"
    "mkdir Data data; echo 1 >Data/x.txt; echo 2 >data/y.txt -> 'Data' and 'data' are one name on Windows, which ignores case"
    "echo 1 >Ｑ.txt; echo 2 >ｑ.txt -> 'Ｑ.txt' and 'ｑ.txt' are one name on Windows, which ignores case"
    "echo 1 >CON -> 'CON' is a name Windows reserves for a device"
    "mkdir sub; echo 1 >sub/nul.txt -> 'sub/nul.txt': 'nul.txt' is a name Windows reserves for a device"
    "mkdir Aux; echo 1 >Aux/f -> 'Aux/f': 'Aux' is a name Windows reserves for a device"
    "echo 1 >com1.tar.gz; echo 1 >ok -> 'com1.tar.gz' is a name Windows reserves for a device"
    "echo 1 >LPT9 -> 'LPT9' is a name Windows reserves for a device"
    "echo 1 >'prn .txt' -> 'prn .txt' is a name Windows reserves for a device"
    "echo 1 >'a*b?.txt' -> 'a*b?.txt' is the character *, which Windows forbids in names"
    "echo 1 >'a<b' -> 'a<b' is the character <, which Windows forbids in names"
    "echo 1 >'a:b' -> 'a:b' is the character :, which Windows forbids in names"
    "echo 1 >'a\\b' -> 'a\\b' is the character \\, which Windows forbids in names"
    "echo 1 >'a|b' -> 'a|b' is the character |, which Windows forbids in names"
    "echo 1 >'a\"b' -> 'a\"b' is the character \", which Windows forbids in names"
    "echo 1 >\"\$(printf 'tab\\there')\" -> is a control character, which Windows forbids in names"
    "echo 1 >name. -> 'name.' is a name ending in a dot or a space, which Windows drops"
    "mkdir 'dir '; echo 1 >'dir /f' -> 'dir /f': 'dir ' is a name ending in a dot or a space, which Windows drops"
    "mkdir empty; echo 1 >f -> 'empty/' is an empty folder: the payload holds files only; ship a placeholder file in it"
    "mkdir -p a/inner; echo 1 >f -> 'a/inner/' is an empty folder"
    "mkdir real; echo 1 >real/f; ln -s real linked -> 'linked' is a link to 'real': the payload holds files only"
    "echo 1 >f; ln -s f alias -> 'alias' is a link to 'f': the payload holds files only"
    "echo 1 >f; ln -s nowhere dangling -> 'dangling' is a link to 'nowhere': the payload holds files only"
    "echo 1 >f; mkfifo pipe -> 'pipe' is a named pipe: the payload holds regular files only"
    "echo 1 >$(long 226) -> is 226 bytes in code page 936; under the longest default folder, C:\\Program Files (x86)\\vemtar_va2, the installer takes payload paths of at most 225 bytes"
    "mkdir $(long 200); echo 1 >$(long 200)/$(long 25) -> is 226 bytes in code page 936"
    "echo 1 >게임.txt -> 게임.txt: not representable in code page 936"
    "echo 1 >$(long 225) -> accepted"
    "echo 1 >console.txt; echo 1 >COM10; echo 1 >LPT0; echo 1 >con_; echo 1 >'a.b.c'; echo 1 >'name .txt' -> accepted"
    "mkdir Data Data2; echo 1 >Data/x.txt; echo 2 >Data2/x.txt; echo 3 >数据.txt -> accepted"
)
# The payload's size against what each program can carry (files of zeros that take no disk).
size_cases=(
    "32 truncate -s 768M a; truncate -s 1 b -> the payload is 805306369 bytes (768 MiB); the 32-bit setup program carries at most 768 MiB"
    "32 truncate -s 768M a -> accepted"
    "64 truncate -s 4032M a; truncate -s 1 b -> the payload is 4227858433 bytes (4032 MiB); a setup program carries at most 4032 MiB: its image must stay below the PE format's 4 GiB"
    "64 truncate -s 4032M a -> accepted"
)
for row in "${cases[@]/#/64 }" "${size_cases[@]}"; do
    bits="${row%% *}"
    row="${row#* }"
    plant="${row%% -> *}"
    want="${row#* -> }"
    tree="$work/tree"
    rm -rf "$tree" "$work/out"
    mkdir -p "$tree"
    (cd "$tree" && eval "$plant")
    printf 'old program' >"$work/setup.exe"
    "$tools/make_payload" --tree "$tree" --manifest "$work/m.cpp" --rc "$work/p.rc" --digest "$work/d.txt" \
        --image-bits "$bits" --default-dir '{PROGRAMFILES}/vemtar_va2' --fallback-dir 'C:\program files\vemtar' \
        --built-from "$work/setup.exe" >"$work/out" 2>&1
    code=$?
    if [ "$want" = accepted ]; then
        check "accepted: ${plant:0:100} (exit $code)" "$([ "$code" = 0 ] && [ -s "$work/m.cpp" ] && echo yes)"
    else
        check "refused: ${plant:0:100} (exit $code: $(head -c 200 "$work/out"))" \
            "$([ "$code" = 1 ] && [ "$(wc -l <"$work/out")" = 1 ] && grep -qF "make_payload: " "$work/out" &&
                grep -qF -- "$want" "$work/out" && [ ! -e "$work/setup.exe" ] && echo yes)"
    fi
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
