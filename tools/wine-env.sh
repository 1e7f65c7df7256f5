# Environment for contained Wine runs of the x86_64 build. Sourced by the other scripts.
# VEMTAR_WINEPREFIX chooses the prefix (default: build/wine/prefix of this checkout).
_vemtar_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export WINEPREFIX="${VEMTAR_WINEPREFIX:-$_vemtar_root/build/wine/prefix}"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
# The prefix's Desktop and Documents folders link into HOME: keep them in the sandbox too.
export HOME="$(dirname "$WINEPREFIX")/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
export XDG_DESKTOP_DIR="$HOME/Desktop"
mkdir -p "$HOME"
