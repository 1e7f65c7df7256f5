#!/bin/bash
# The lanes' prefixes share the template's system folders (system32, syswow64, winsxs), bound
# read-only: a Windows program in a lane can neither write, rename, delete nor add a file there,
# and the template's bytes stay as they were. A prefix that takes a private copy of a folder can
# change it without touching the template, and removing a prefix leaves the template whole.
# Runs in its lane under tools/test.sh (which names the templates); skipped elsewhere, and where
# this machine may not mount (the prefixes are whole copies there).
#   shared_system_folders.sh BUILD_DIR
set -uo pipefail
build="$(cd "$1" && pwd)"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
writer="$build/tests/programs/system_file_writer.exe"
template="${VEMTAR_PREFIX_TEMPLATE:-}"
[ -n "$template" ] && [ -d "$template/drive_c" ] || { echo "SKIP: no template prefix (run through tools/test.sh)"; exit 77; }
source "$root/tools/wine-env.sh" || exit 1
lane_prefix="$WINEPREFIX"
system32=drive_c/windows/system32
if ! mountpoint -q "$lane_prefix/$system32"; then
    echo "SKIP: the lane's system folders are copies here (this machine may not mount)"
    exit 77
fi
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
scratch="$(dirname "$lane_prefix")/shared-folders-test"
cleanup() {
    (export VEMTAR_WINEPREFIX="$scratch/wine/prefix"; source "$root/tools/wine-env.sh"
     /usr/lib/wine/wineserver64 -k 2>/dev/null; vemtar_remove_prefix "$scratch")
}
trap cleanup EXIT

# The digest of a folder's names and bytes.
digest() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 sha256sum | sha256sum | cut -d' ' -f1); }

# Runs the writer in a prefix against one file of its system32; prints the writer's exit code.
try_writes() {
    VEMTAR_WINEPREFIX="$1" "$root/tools/wine-run.sh" "$writer" 'C:\windows\system32' "$2" >"$scratch/writer.log" 2>&1
    local code=$?
    sed 's/^/    /' "$scratch/writer.log"
    echo "$code" >"$scratch/writer.code"
}
mkdir -p "$scratch"

# Every shared folder of the lane's prefix is the template's, read-only.
for folder in "${VEMTAR_SHARED_SYSTEM_FOLDERS[@]}"; do
    [ -d "$template/$folder" ] || continue
    options="$(findmnt -n -o OPTIONS --target "$lane_prefix/$folder" 2>/dev/null)"
    mountpoint -q "$lane_prefix/$folder" || fail "$folder of the lane's prefix is not the template's"
    [[ ",$options," == *,ro,* ]] || fail "$folder of the lane's prefix is writable ($options)"
    [ "$(stat -c %i "$lane_prefix/$folder")" = "$(stat -c %i "$template/$folder")" ] ||
        fail "$folder of the lane's prefix is another folder than the template's"
done

# A Windows program in the lane changes nothing there.
file=winver.exe
before="$(sha256sum <"$template/$system32/$file")"
echo "the lane's prefix, shared system32:"
try_writes "$lane_prefix" "$file"
[ "$(cat "$scratch/writer.code")" = 0 ] || fail "a change to the shared system32 went through (writer exit $(cat "$scratch/writer.code"))"
[ -f "$template/$system32/$file" ] || fail "the template's $file is gone"
[ "$(sha256sum <"$template/$system32/$file")" = "$before" ] || fail "the template's $file changed"
[ ! -e "$template/$system32/vemtar-test-new.txt" ] || fail "a new file arrived in the template's system32"

# A prefix with a private copy may change its own system32; the template's stays as it was.
template_digest="$(digest "$template/$system32")"
(export VEMTAR_WINEPREFIX="$scratch/wine/prefix"; "$root/tools/wine-prefix.sh" >/dev/null) || fail "no scratch prefix"
(export VEMTAR_WINEPREFIX="$scratch/wine/prefix"; source "$root/tools/wine-env.sh"
 /usr/lib/wine/wineserver64 -k; /usr/lib/wine/wineserver64 -w
 vemtar_private_system_folder "$WINEPREFIX" "$system32")
mountpoint -q "$scratch/wine/prefix/$system32" && fail "the private copy is still the shared folder"
echo "a prefix with a private system32:"
try_writes "$scratch/wine/prefix" "$file"
[ "$(cat "$scratch/writer.code")" = 15 ] || fail "a private system32 refused the changes (writer exit $(cat "$scratch/writer.code"))"
[ "$(digest "$template/$system32")" = "$template_digest" ] || fail "changing a private copy changed the template"

# Removing a prefix unbinds its shared folders and leaves the template's files.
(export VEMTAR_WINEPREFIX="$scratch/wine/prefix"; source "$root/tools/wine-env.sh"
 /usr/lib/wine/wineserver64 -k; /usr/lib/wine/wineserver64 -w; vemtar_remove_prefix "$scratch")
[ ! -e "$scratch" ] || fail "the scratch prefix was not removed"
[ -z "$(vemtar_mounts_below "$scratch")" ] || fail "a shared folder of the removed prefix is still bound"
[ "$(digest "$template/$system32")" = "$template_digest" ] &&
    [ "$(digest "$lane_prefix/$system32")" = "$template_digest" ] || fail "the template's system32 changed, or the lane sees another one"
[ -f "$template/$system32/$file" ] || fail "removing a prefix took the template's $file"

if [ "$failures" -gt 0 ]; then exit 1; fi
echo "PASS: the shared system folders refuse every change from a lane and survive a removed prefix"
