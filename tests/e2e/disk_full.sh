#!/bin/bash
# A drive that fills up during extraction: a 24 MB file system mapped as drive E: in a prefix
# of its own. The job still runs every step, then says the install is incomplete: exit code 1603,
# the debugger and install-log lines, the product not started (IncompleteInstall.DISABLED_FullDrive
# EndsWith1603); nothing outside the install directory changes, on E: or at the top of C:. Needs
# root for the mount; without it the test is skipped (exit 77).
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
    vemtar_remove_prefix "$VEMTAR_WINEPREFIX"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir -p "$mnt/other"
echo "not the installer's" > "$mnt/other/keep.txt"
ln -sfn "$mnt" "$WINEPREFIX/dosdevices/e:"
top_before="$(ls -a "$WINEPREFIX/drive_c")"

"$root/tools/wine-run.sh" "$build/tests/e2e_tests.exe" --gtest_also_run_disabled_tests \
    --gtest_filter='IncompleteInstall.DISABLED_FullDriveEndsWith1603' || fail "the run did not end as an incomplete install"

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
[ "$(ls -a "$WINEPREFIX/drive_c" | grep -v '^vt-incomplete$')" = "$top_before" ] || fail "the top of C: changed"
echo "drive full after $written files ($short missing or short): ended with 1603, nothing outside touched: 1 passed, 0 failed"
