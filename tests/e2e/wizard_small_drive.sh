#!/bin/bash
# Maps a 40 MiB file system as drive X: of the test prefix and runs the wizard test that needs
# it: a fast install there must be refused with the disk-space message (the payload needs more).
#   wizard_small_drive.sh BUILD_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$root/tools/wine-env.sh"
mountpoint="$(mktemp -d /tmp/vemtar-x.XXXXXX)"
cleanup() {
    rm -f "$WINEPREFIX/dosdevices/x:"
    umount "$mountpoint" 2>/dev/null || true
    rmdir "$mountpoint" 2>/dev/null || true
}
trap cleanup EXIT
if ! mount -t tmpfs -o size=40m tmpfs "$mountpoint"; then
    echo "FAIL: cannot mount a small file system here"
    exit 1
fi
ln -sfn "$mountpoint" "$WINEPREFIX/dosdevices/x:"
"$root/tools/wine-run.sh" "$build/tests/wizard_e2e_tests.exe" --gtest_also_run_disabled_tests \
    --gtest_filter='*SmallDrive*'
