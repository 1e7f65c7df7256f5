#!/bin/bash
# Upgrades on a drive that cannot take them, a small file system mapped as drive E: in a prefix of
# its own: the sample edition is installed, then a second version
#   - that needs more space than is free: refused before any change with 1603 and a debugger line
#     naming the space needed and free (IncompleteInstall.DISABLED_UpgradeThatDoesNotFitIsRefused);
#   - whose files cannot all be written (the file system runs out of entries while they are
#     staged): the staged files go again, 1603 (IncompleteInstall.DISABLED_UpgradeThatCannotBeStagedIsUndone).
# Each time the first version stays byte for byte with its uninstall data, and nothing outside the
# install directory changes. Needs root for the mounts; without it the test is skipped (exit 77).
#   disk_full.sh BUILD_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
export VEMTAR_WINEPREFIX="$build/wine/disk-full-prefix"
mnt="$(mktemp -d /tmp/vemtar-full.XXXXXX)"
if ! mount -t tmpfs -o size=90m tmpfs "$mnt" 2>/dev/null; then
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
ln -sfn "$mnt" "$WINEPREFIX/dosdevices/e:"
top_before="$(ls -a "$WINEPREFIX/drive_c")"

first_version_whole() {  # what: the case, for the message
    while read -r file; do
        cmp -s "$build/sample-tree/$file" "$mnt/vemtar/$file" || fail "$1: $file is not the first version's"
    done < <(cd "$build/sample-tree" && find . -type f | sed 's|^\./||')
    [ "$(stat -c %s "$mnt/vemtar/uninstall.dat")" = 832 ] || fail "$1: uninstall.dat is gone"
    [ ! -e "$mnt/vemtar/.setup-work" ] || fail "$1: the staged files are still there"
    [ "$(cat "$mnt/other/keep.txt")" = "not the installer's" ] || fail "$1: a file outside the install directory changed"
    [ "$(ls -A "$mnt" | sort | tr '\n' ' ')" = "other vemtar " ] || fail "$1: E: holds more than the install: $(ls -A "$mnt")"
}
run_case() {  # test name
    "$root/tools/wine-run.sh" "$build/tests/e2e_tests.exe" --gtest_also_run_disabled_tests \
        --gtest_filter="IncompleteInstall.DISABLED_$1" || fail "$1 did not end as it should"
}

mkdir -p "$mnt/other"
echo "not the installer's" > "$mnt/other/keep.txt"
run_case UpgradeThatDoesNotFitIsRefused
first_version_whole "an upgrade that does not fit"

# Room for the bytes, not for the entries: a few dozen more files, then ENOSPC (error 112).
used="$(df --output=iused "$mnt" | tail -1 | tr -d ' ')"
mount -o remount,size=200m,nr_inodes=$((used + 40)) "$mnt" || fail "cannot limit the file system's entries"
run_case UpgradeThatCannotBeStagedIsUndone
first_version_whole "an upgrade that cannot be staged"
[ "$(ls -a "$WINEPREFIX/drive_c" | grep -v '^vt-incomplete$')" = "$top_before" ] || fail "the top of C: changed"
echo "upgrades that do not fit refused or undone, the first version whole: 2 passed, 0 failed"
