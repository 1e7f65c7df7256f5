# Environment for contained Wine runs of the x86_64 build. Sourced by every script that starts Wine.
# VEMTAR_WINEPREFIX chooses the prefix (default: build/wine/prefix of this checkout).
_vemtar_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export WINEPREFIX="${VEMTAR_WINEPREFIX:-$_vemtar_root/build/wine/prefix}"
export WINEARCH=win64
export WINEDEBUG=-all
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
if [ -d "$(dirname "$WINEPREFIX")/dlls/i386-windows" ]; then
    export WINEDLLPATH="$(dirname "$WINEPREFIX")/dlls"
fi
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
