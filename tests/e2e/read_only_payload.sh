#!/bin/bash
# A read-only payload file is neither replaced nor deleted: the install changes nothing and ends
# as incomplete (1603), naming the file in the install log.
# A stale folder holding a link to a folder outside the install directory, and a stale folder that
# is itself such a link, lose the link at most, never what it points to. Root passes every permission check, so the setup program runs as the
# unprivileged user "nobody", in a prefix of its own.
#   read_only_payload.sh BUILD_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
work="$(mktemp -d /tmp/vemtar-ro.XXXXXX)"
chmod 755 "$work"
mkdir -p "$work/home" "$work/outside" "$work/outside-log"
echo "must survive" > "$work/outside/keep.txt"
echo "must survive" > "$work/outside-log/keep.txt"
chown -R nobody:nogroup "$work"

# Inside the prefix (no drive maps the machine's root), with Chinese file names intact.
as_nobody() {
    (cd "$work/prefix/drive_c" 2>/dev/null || cd "$work"
     setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env HOME="$work/home" WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all \
        LANG=C.UTF-8 LC_ALL=C.UTF-8 WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d" "$@")
}
fail() { echo "FAIL: $*"; exit 1; }
cleanup() {
    as_nobody /usr/lib/wine/wineserver64 -k 2>/dev/null || true
    as_nobody /usr/lib/wine/wineserver64 -w 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

as_nobody /usr/lib/wine/wine64 wineboot -i </dev/null >/dev/null 2>&1
rm -f "$work/prefix/dosdevices/z:"
cp "$build/setup.exe" "$work/prefix/drive_c/setup.exe"
chown nobody:nogroup "$work/prefix/drive_c/setup.exe"
inst="$work/prefix/drive_c/inst"
as_nobody /usr/lib/wine/wine64 'C:\setup.exe' /verysilent x 'C:\inst' 0 0 || [ $? -eq 2 ] || fail "first install"
[ -f "$inst/vemtar.ini" ] || fail "first install wrote no vemtar.ini"

# A payload file made read-only by its user, a stale folder with a link out of the tree, and a
# stale folder that is itself a link out of the tree.
as_nobody sh -c "printf 'edited by the user' > '$inst/vemtar.ini' && chmod a-w '$inst/vemtar.ini'"
as_nobody sh -c "mkdir -p '$inst/tmp' && ln -s '$work/outside' '$inst/tmp/elsewhere'"
as_nobody sh -c "ln -s '$work/outside-log' '$inst/log'"
as_nobody sh -c "printf 'changed' > '$inst/vemtar.exe'"

set +e
as_nobody /usr/lib/wine/wine64 'C:\setup.exe' /verysilent x 'C:\inst' 0 0
code=$?
set -e
# A Unix shell sees the low byte of a Windows exit code: 1603 arrives as 67.
[ "$code" -eq $((1603 % 256)) ] || fail "second install ended with $code, not 1603 (67 here)"
grep -qx $'vemtar.ini cannot be replaced, close the product and retry (error 5), nothing was changed\r' \
    "$work/prefix/drive_c/windows/install.log" || fail "the install log does not name the read-only file"
[ "$(cat "$inst/vemtar.ini")" = "edited by the user" ] || fail "the read-only file was replaced"
[ "$(cat "$inst/vemtar.exe")" = "changed" ] || fail "vemtar.exe was replaced although the install was undone"
cmp -s "$inst/data/games/lol.dat" "$build/sample-tree/data/games/lol.dat" || fail "the installed data changed"
[ ! -e "$inst/.setup-work" ] || fail "the staged files are still there"
[ -f "$work/outside/keep.txt" ] || fail "a file outside the install directory was deleted through a link"
[ -f "$work/outside-log/keep.txt" ] || fail "a stale folder that is a link had its target's files deleted"
echo "read-only payload file kept and named, nothing changed, link targets kept, install ended with 1603: 1 passed, 0 failed"
