#!/bin/bash
# A drive that fills up during extraction: a 24 MB file system mapped as drive E: in a prefix
# of its own. The install still completes with exit code 2, and nothing outside the install
# directory changes, on E: or at the top of C:. Needs root for the mount; without it the test
# is skipped (exit 77).
#   disk_full.sh BUILD_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
export VEMTAR_WINEPREFIX="$build/wine/disk-full-prefix"
mnt="$(mktemp -d /tmp/vemtar-full.XXXXXX)"
if ! mount -t tmpfs -o size=24m tmpfs "$mnt" 2>/dev/null; then
    rmdir "$mnt"
    echo "SKIP: cannot mount a small file system here"
    exit 77
fi
"$root/tools/wine-prefix.sh" "$VEMTAR_WINEPREFIX" >/dev/null
source "$root/tools/wine-env.sh"
cleanup() {
    /usr/lib/wine/wineserver64 -k 2>/dev/null || true
    /usr/lib/wine/wineserver64 -w 2>/dev/null || true
    umount "$mnt" 2>/dev/null || true
    rmdir "$mnt" 2>/dev/null || true
    rm -rf "$VEMTAR_WINEPREFIX"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir -p "$mnt/other"
echo "not the installer's" > "$mnt/other/keep.txt"
ln -sfn "$mnt" "$WINEPREFIX/dosdevices/e:"
top_before="$(ls -a "$WINEPREFIX/drive_c")"

set +e
timeout 300 "$root/tools/wine-run.sh" "$build/setup.exe" /verysilent x 'E:\vemtar' 0 0
code=$?
set -e
[ "$code" -eq 2 ] || fail "the install ended with $code, not 2"

# The drive did fill up: some payload file is missing or short.
written=0
short=0
while read -r file; do
    if cmp -s "$build/sample-tree/$file" "$mnt/vemtar/$file"; then written=$((written + 1)); else short=$((short + 1)); fi
done < <(cd "$build/sample-tree" && find . -type f | sed 's|^\./||')
[ "$short" -gt 0 ] || fail "the drive never filled up"
[ "$written" -gt 0 ] || fail "nothing was written before the drive filled up"
[ "$(cat "$mnt/other/keep.txt")" = "not the installer's" ] || fail "a file outside the install directory changed"
[ "$(ls -A "$mnt" | sort | tr '\n' ' ')" = "other vemtar " ] || fail "E: holds more than the install: $(ls -A "$mnt")"
[ "$(ls -a "$WINEPREFIX/drive_c")" = "$top_before" ] || fail "the top of C: changed"
echo "drive full after $written files ($short missing or short): completed with 2, nothing outside touched: 1 passed, 0 failed"
