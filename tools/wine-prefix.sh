#!/bin/bash
# Makes a fresh, throwaway Wine prefix for the tests and the demo, boots its services detached
# (so nothing inherits a caller's output pipe) and leaves a persistent wineserver running.
# The prefix has no drive Z: (the machine's root); the build folder is its drive Y:.
#   tools/wine-prefix.sh [PREFIX]        default: build/wine/prefix
# With VEMTAR_PREFIX_TEMPLATE naming a prefix this script made (its server ended), the new prefix
# is a copy of it: a second of work instead of Wine's first boot (tools/test.sh makes one per
# run). The copy shares the template's system folders, bound read-only (tools/wine-env.sh), so
# it takes about 70 MB instead of 1.3 GB; remove it with vemtar_remove_prefix. A prefix for 32-bit programs (VEMTAR_WINE32=1) is copied from VEMTAR_PREFIX32_TEMPLATE
# instead, a prefix of that family: under emulation its boot takes the longest of all.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [ $# -ge 1 ]; then export VEMTAR_WINEPREFIX="$1"; fi
source "$here/wine-env.sh"
wine=/usr/lib/wine/wine64

if [ -d "$WINEPREFIX" ]; then
    vemtar_wine /usr/lib/wine/wineserver64 -k 2>/dev/null || true
    vemtar_wine /usr/lib/wine/wineserver64 -w 2>/dev/null || true
    vemtar_remove_prefix "$WINEPREFIX"
fi
mkdir -p "$(dirname "$WINEPREFIX")"
if [ "${VEMTAR_WINE32:-0}" = 1 ]; then template="${VEMTAR_PREFIX32_TEMPLATE:-}"; else template="${VEMTAR_PREFIX_TEMPLATE:-}"; fi
if [ -n "$template" ] && [ -d "$template/drive_c" ] && [ "$(realpath "$template")" != "$(realpath -m "$WINEPREFIX")" ]; then
    # Everything but the shared system folders is the prefix's own; those are the template's,
    # bound read-only, or copied where this process may not mount.
    excludes=()
    for folder in "${VEMTAR_SHARED_SYSTEM_FOLDERS[@]}"; do excludes+=("--exclude=./$folder"); done
    mkdir -p "$WINEPREFIX"
    tar -C "$template" --anchored "${excludes[@]}" -cf - . | tar -C "$WINEPREFIX" -xpf -
    if ! vemtar_share_system_folders "$template" "$WINEPREFIX"; then
        echo "wine-prefix.sh: cannot bind the template's system folders here; copying them" >&2
        for folder in "${VEMTAR_SHARED_SYSTEM_FOLDERS[@]}"; do
            [ -d "$template/$folder" ] || continue
            rmdir "$WINEPREFIX/$folder" 2>/dev/null || true
            cp -a "$template/$folder" "$WINEPREFIX/$folder"
        done
    fi
    # The profile's folders that Wine linked into the template's HOME link into this one's.
    template_home="$(dirname "$template")/home"
    find "$WINEPREFIX/drive_c/users" -type l | while read -r link; do
        target="$(readlink "$link")"
        case "$target" in
        "$template_home" | "$template_home"/*)
            mkdir -p "$HOME${target#"$template_home"}"
            ln -sfn "$HOME${target#"$template_home"}" "$link" ;;
        esac
    done
    vemtar_contain_prefix "$WINEPREFIX"
else
    vemtar_wine "$wine" wineboot -i </dev/null >/dev/null 2>&1
    vemtar_contain_prefix "$WINEPREFIX"
    # Chinese faces resolve to the CJK font installed on the machine.
    vemtar_wine "$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
        /v 微软雅黑 /d 'WenQuanYi Micro Hei' /f </dev/null >/dev/null 2>&1
    # Like a Windows profile, the user has a quick-launch folder with its pinned-taskbar folder.
    for profile in "$WINEPREFIX"/drive_c/users/*; do
        [ "$(basename "$profile")" = Public ] && continue
        mkdir -p "$profile/AppData/Roaming/Microsoft/Internet Explorer/Quick Launch/User Pinned/TaskBar"
    done
    vemtar_wine /usr/lib/wine/wineserver64 -w
fi
# A persistent server keeps each later Wine start cheap; it outlives this script on purpose.
(vemtar_wine /usr/lib/wine/wineserver64 -f -p </dev/null >/dev/null 2>&1 &)
vemtar_wine "$wine" wineboot </dev/null >/dev/null 2>&1

# A Chinese folder name made by a Windows program must arrive intact on the Unix side.
probe='vemtar-locale-维姆塔'
(cd "$WINEPREFIX/drive_c" && vemtar_wine "$wine" cmd /c mkdir "C:\\$probe" </dev/null >/dev/null 2>&1) || true
if [ ! -d "$WINEPREFIX/drive_c/$probe" ]; then
    echo "wine-prefix.sh: a Chinese file name written under Wine came back mangled" \
         "(locale: $(locale charmap)); refusing to go on" >&2
    exit 1
fi
rmdir "$WINEPREFIX/drive_c/$probe"
echo "$WINEPREFIX"
