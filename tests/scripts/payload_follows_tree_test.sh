#!/bin/bash
# A build of a product tree of its own follows the tree: a setup.exe is built from a small tree
# in a folder whose name has spaces and Chinese, then the tree is changed one way at a time and
# built again. A change of bytes, listing or order builds a new setup.exe that carries exactly the
# tree; an unchanged tree (also one whose file times alone moved) links nothing; a tree that is
# refused leaves no setup.exe behind.
#   payload_follows_tree_test.sh BUILD_DIR [JOBS]     (the x86_64 build; its build tools are used)
set -uo pipefail
build="$(cd "$1" && pwd)"
jobs="${2:-2}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$build/payload-tree-test"
tree="$work/产品 tree"
list="$work/order list.txt"
scratch="$work/build"
exe="$scratch/setup.exe"
rm -rf "$work"
mkdir -p "$tree/data" "$tree/sub dir"
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
check() {
    if [ "$2" = yes ]; then passed=$((passed + 1)); echo "ok: $1"; else failed=$((failed + 1)); echo "FAIL: $1"; fi
}

printf 'first\n' >"$tree/a.txt"
head -c 70000 /dev/urandom >"$tree/data/b.bin"
printf '中文内容\n' >"$tree/sub dir/c 文件.txt"
: >"$tree/empty.txt"
# An edition for the tree: the sample's names, and its two programs in the tree.
"$root/tests/scripts/plain_edition.sh" "$root" "$work/edition.txt" "$tree"
printf '%s\n' "sub dir/c 文件.txt" a.txt empty.txt data/b.bin vemtar.exe Uninstall.exe >"$list"

build_setup() {
    env CCACHE_DISABLE=1 nice -n 19 cmake --build "$scratch" --target setup -j "$jobs" >"$work/build.log" 2>&1
}
env CCACHE_DISABLE=1 nice -n 19 cmake -S "$root" -B "$scratch" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-x86_64.cmake" \
    -DVEMTAR_HOST_TOOLS="$build/../host" -DVEMTAR_TESTS=OFF -DVEMTAR_CUSTOM_TREE="$tree" -DVEMTAR_EDITION="$work/edition.txt" \
    -DVEMTAR_CUSTOM_LIST="$list" >"$work/build.log" 2>&1 && build_setup ||
    { tail -20 "$work/build.log"; echo "FAIL: the first build of the tree did not complete"; exit 1; }
matches="$("$root/tests/scripts/payload_matches_tree.py" "$exe" "$tree" "$list" 2>&1)"
code=$?
check "the first build carries the tree ($matches)" "$([ "$code" = 0 ] && echo yes)"

# Each change is made to the tree as the row before left it.
same_size_new_bytes() { printf 'FIRST\n' >"$tree/a.txt.new"; touch -r "$tree/a.txt" "$tree/a.txt.new"; mv "$tree/a.txt.new" "$tree/a.txt"; }
new_times() { touch -d '2020-01-01' "$tree/data/b.bin"; }
add_file() { printf 'added\n' >"$tree/data/added.txt"; echo data/added.txt >>"$list"; }
remove_file() { rm "$tree/empty.txt"; sed -i '/^empty.txt$/d' "$list"; }
rename_file() { mv "$tree/data/added.txt" "$tree/data/renamed.txt"; sed -i 's|^data/added.txt$|data/renamed.txt|' "$list"; }
reorder() { { tail -1 "$list"; head -n -1 "$list"; } >"$list.new" && mv "$list.new" "$list"; }
add_unlisted() { printf 'not listed\n' >"$tree/unlisted.txt"; }
list_it() { echo unlisted.txt >>"$list"; }
remove_main_program() { mv "$tree/vemtar.exe" "$work/vemtar.exe"; sed -i '/^vemtar.exe$/d' "$list"; }
restore_main_program() { mv "$work/vemtar.exe" "$tree/vemtar.exe"; echo vemtar.exe >>"$list"; }

# change | what the build must do: "same" (nothing linked), "rebuilt" (a new setup.exe that is
# the tree), "refused" (the build fails, no setup.exe left) or "no-program" (the same, for a
# tree without the edition's main program)
cases=(
    ":|same"
    "new_times|same"
    "same_size_new_bytes|rebuilt"
    "add_file|rebuilt"
    "remove_file|rebuilt"
    "rename_file|rebuilt"
    "reorder|rebuilt"
    ":|same"
    "add_unlisted|refused"
    "list_it|rebuilt"
    "remove_main_program|no-program"
    "restore_main_program|rebuilt"
)
for row in "${cases[@]}"; do
    change="${row%%|*}"
    want="${row##*|}"
    before="$(stat -c %Y.%y "$exe" 2>/dev/null)"
    "$change"
    build_setup
    code=$?
    after="$(stat -c %Y.%y "$exe" 2>/dev/null)"
    matches="$("$root/tests/scripts/payload_matches_tree.py" "$exe" "$tree" "$list" 2>&1)"
    case "$want" in
    same)
        check "$change: nothing linked again (exit $code)" \
            "$([ "$code" = 0 ] && [ -n "$before" ] && [ "$before" = "$after" ] && ! grep -q Linking "$work/build.log" && echo yes)" ;;
    rebuilt)
        check "$change: a new setup.exe that carries the changed tree (exit $code; $matches)" \
            "$([ "$code" = 0 ] && [ "$before" != "$after" ] && "$root/tests/scripts/payload_matches_tree.py" "$exe" "$tree" "$list" >/dev/null 2>&1 && echo yes)" ;;
    refused)
        check "$change: the build fails and leaves no setup.exe (exit $code; $(grep make_payload: "$work/build.log"))" \
            "$([ "$code" != 0 ] && [ ! -e "$exe" ] && grep -q "make_payload: 'unlisted.txt' is in the tree but not in the list" "$work/build.log" && echo yes)" ;;
    no-program)
        check "$change: the build fails and leaves no setup.exe (exit $code; $(grep make_edition: "$work/build.log"))" \
            "$([ "$code" != 0 ] && [ ! -e "$exe" ] && grep -q "make_edition: .*'main_program' names vemtar.exe, which is not a file of the product tree" "$work/build.log" && echo yes)" ;;
    esac
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
