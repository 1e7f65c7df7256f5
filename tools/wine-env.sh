# Environment for contained Wine runs of the x86_64 build. Sourced by every script that starts Wine.
# VEMTAR_WINEPREFIX chooses the prefix. Without it the prefix is the lane's (see below), or
# build/wine/prefix of this checkout outside every lane; VEMTAR_WINE32=1 picks the family of
# prefixes for the shipped 32-bit program instead (build/wine32/prefix, or the lane's wine32).
_vemtar_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Lanes: tools/test.sh runs the tests in parallel lanes, each with a Wine prefix, wineserver and X
# display of its own, so no two tests running at once share a single-instance mutex, a registry
# or C:\Windows\install.log. CTest hands each test one lane ("lanes" in the resource spec that
# tools/test.sh writes) and tells it which through CTEST_RESOURCE_GROUP_0_LANES ("id:2,slots:1");
# VEMTAR_LANE names one by hand. Every process a test starts inherits the lane.
if [ -n "${CTEST_RESOURCE_GROUP_0_LANES:-}" ]; then
    _vemtar_lane="${CTEST_RESOURCE_GROUP_0_LANES#id:}"
    export VEMTAR_LANE="${_vemtar_lane%%,*}"
fi
if [ -n "${VEMTAR_LANE:-}" ]; then
    _vemtar_base="$_vemtar_root/build/lanes/$VEMTAR_LANE"
    # The lane's display (its own Xvfb, started by tools/test.sh), where there is one.
    if [ -s "$_vemtar_base/display" ]; then export DISPLAY="$(cat "$_vemtar_base/display")"; fi
else
    _vemtar_base="$_vemtar_root/build"
fi
if [ "${VEMTAR_WINE32:-0}" = 1 ]; then _vemtar_family=wine32; else _vemtar_family=wine; fi
export WINEPREFIX="${VEMTAR_WINEPREFIX:-$_vemtar_base/$_vemtar_family/prefix}"
export WINEARCH=win64
export WINEDEBUG="${VEMTAR_WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
# Wine turns Windows file names into Unix names through the Unix locale: without a UTF-8 one
# every Chinese file name fails. C.UTF-8 is on every Debian system, whatever the caller has set.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset LANGUAGE
if [ "$(locale charmap 2>/dev/null)" != UTF-8 ]; then
    echo "wine-env.sh: the locale C.UTF-8 is missing here; Chinese file names would fail under Wine" >&2
    return 1 2>/dev/null || exit 1
fi
# A prefix for the shipped 32-bit program (tools/wine32-prefix.sh) has Wine's 32-bit DLLs beside
# it (tools/wine32-fetch.sh): with them on WINEDLLPATH, wine64 runs 32-bit programs (WoW64).
# Every lane shares the one DLL folder of build/wine32.
if [ -d "$(dirname "$WINEPREFIX")/dlls/i386-windows" ]; then
    export WINEDLLPATH="$(dirname "$WINEPREFIX")/dlls"
elif [ "$_vemtar_family" = wine32 ] && [ -d "$_vemtar_root/build/wine32/dlls/i386-windows" ]; then
    export WINEDLLPATH="$_vemtar_root/build/wine32/dlls"
fi
# Where the kernel refuses 32-bit code, the 32-bit prefixes' Wine runs in the emulation root
# (tools/i686-emulation.sh "up" names it in build/i686-emulation): its wine32 package has the DLLs.
VEMTAR_WINE_ROOT=""
if [ "$_vemtar_family" = wine32 ] && [ -s "$_vemtar_root/build/i686-emulation" ]; then
    VEMTAR_WINE_ROOT="$(cat "$_vemtar_root/build/i686-emulation")"
    unset WINEDLLPATH
fi
# Runs one Wine command (wine64, wineserver64, ...) for this prefix: in the emulation root when
# the prefix is run there, with the working directory kept.
vemtar_wine() {
    if [ -n "$VEMTAR_WINE_ROOT" ]; then "$_vemtar_root/tools/i686-emulation.sh" run "$PWD" "$@"; else "$@"; fi
}

# The prefix's Desktop and Documents folders link into HOME: keep them in the sandbox too.
export HOME="$(dirname "$WINEPREFIX")/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
export XDG_DESKTOP_DIR="$HOME/Desktop"
mkdir -p "$HOME"

# No prefix sees the machine's root (Wine maps it as Z: by default): programs run from the build
# folder, mapped as a drive of its own, with a working directory on drive C: of the prefix.
export VEMTAR_BUILD_ROOT="${VEMTAR_BUILD_ROOT:-$_vemtar_root/build}"
VEMTAR_BUILD_DRIVE=y:

# Removes the Z: mapping of a prefix and maps the build folder as drive Y:.
vemtar_contain_prefix() {
    local prefix="$1"
    rm -f "$prefix/dosdevices/z:" "$prefix/dosdevices/z::"
    ln -sfn "$VEMTAR_BUILD_ROOT" "$prefix/dosdevices/$VEMTAR_BUILD_DRIVE"
}

# Shared system folders. A prefix copied from a template (tools/wine-prefix.sh) does not copy
# these three, 1.24 GB of the 1.3 GB of a prefix, which the tests only read: each is the
# template's own folder, bound read-only at its place. Wine as root passes every permission
# check, so write bits would protect nothing; a read-only mount refuses every write and delete
# (EROFS), whoever asks. A test that must change a file there takes a private copy first
# (vemtar_private_system_folder).
VEMTAR_SHARED_SYSTEM_FOLDERS=(drive_c/windows/system32 drive_c/windows/syswow64 drive_c/windows/winsxs)

# Binds the template's shared system folders read-only into a prefix copied from it without them.
# Fails (and binds nothing) where this process may not mount: the caller copies them instead.
#   vemtar_share_system_folders TEMPLATE PREFIX
vemtar_share_system_folders() {
    local template="$1" prefix="$2" folder
    for folder in "${VEMTAR_SHARED_SYSTEM_FOLDERS[@]}"; do
        [ -d "$template/$folder" ] || continue
        mkdir -p "$prefix/$folder"
        if ! mount --bind "$template/$folder" "$prefix/$folder" 2>/dev/null ||
           ! mount -o remount,bind,ro "$prefix/$folder" 2>/dev/null; then
            vemtar_unshare_system_folders "$prefix"
            return 1
        fi
    done
}

# The mount points below a folder, deepest first (mountinfo escapes a space as \040).
vemtar_mounts_below() {
    local below
    below="$(realpath -m "$1")"
    awk '{ print $5 }' /proc/self/mountinfo | while read -r point; do
        point="$(printf '%b' "$point")"
        case "$point" in "$below"/*) echo "$point" ;; esac
    done | sort -r
}

# The shared system folders bound below a folder (a prefix, or a folder of prefixes).
vemtar_shared_folders_below() {
    local point folder
    vemtar_mounts_below "$1" | while read -r point; do
        for folder in "${VEMTAR_SHARED_SYSTEM_FOLDERS[@]}"; do
            case "$point" in */"$folder") echo "$point" ;; esac
        done
    done
}

# Unbinds every shared system folder below a folder.
vemtar_unshare_system_folders() {
    local point
    vemtar_shared_folders_below "$1" | while read -r point; do
        umount "$point" 2>/dev/null || umount -l "$point"
    done
}

# The disk a folder takes in MB: the shared system folders bound below it are left out (they
# are the template's, counted there; du would count a file again at every place a bind shows it).
vemtar_disk_mb() {
    local folder point excludes=()
    folder="$(realpath -m "$1")"
    while read -r point; do
        [ -n "$point" ] && excludes+=("--exclude=$point")
    done < <(vemtar_shared_folders_below "$folder")
    du -s -m "${excludes[@]}" "$folder" 2>/dev/null | cut -f1
}

# Removes a prefix (or a folder of prefixes): its shared folders are unbound first, and rm stays
# on this file system, so a bind that could not go never takes the template's files with it.
vemtar_remove_prefix() {
    [ -e "$1" ] || return 0
    vemtar_unshare_system_folders "$1"
    rm -rf --one-file-system "$1"
}

# Gives a prefix its own copy of one shared system folder (drive_c/windows/system32, ...), for a
# test that must change a file there.
#   vemtar_private_system_folder PREFIX FOLDER
vemtar_private_system_folder() {
    local prefix="$1" folder="$2" copy
    mountpoint -q "$prefix/$folder" || return 0
    copy="$prefix/$folder.private"
    rm -rf "$copy"
    cp -a "$prefix/$folder" "$copy"
    umount "$prefix/$folder" 2>/dev/null || umount -l "$prefix/$folder"
    rmdir "$prefix/$folder"
    mv "$copy" "$prefix/$folder"
}

# The Windows form of a Unix path inside the build folder (Y:\x86_64\setup.exe).
vemtar_wine_path() {
    local path
    path="$(realpath -m "$1")"
    case "$path/" in
    "$(realpath -m "$VEMTAR_BUILD_ROOT")"/*) ;;
    *) echo "vemtar_wine_path: $1 is not inside $VEMTAR_BUILD_ROOT" >&2; return 1 ;;
    esac
    path="${path#"$(realpath -m "$VEMTAR_BUILD_ROOT")"}"
    path="${path//\//\\}"
    echo "${VEMTAR_BUILD_DRIVE^^}${path}"
}
