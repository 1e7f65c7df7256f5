#!/bin/bash
# Fetches Wine's 32-bit Windows DLLs, of exactly the installed wine64's version, into a folder of
# the build, so that wine64 can run the i686 build in its WoW64 mode. The package is only
# downloaded and unpacked: the machine gets no i386 architecture (with it /usr/bin/wine picks a
# 32-bit loader that fails wherever 32-bit code cannot run), and apt reads its i386 lists from a
# private folder, leaving the machine's own lists as they are.
#   tools/wine32-fetch.sh [FOLDER]     default: build/wine32 of this checkout
# Prints the DLL folder (FOLDER/dlls, for WINEDLLPATH). Does nothing when it is there already.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dest="${1:-$root/build/wine32}"
dlls="$dest/dlls"
unix64=/usr/lib/x86_64-linux-gnu/wine/x86_64-unix

version="$(dpkg-query -W -f='${Version}' libwine:amd64 2>/dev/null || true)"
if [ -z "$version" ]; then
    echo "wine32-fetch: libwine (wine64) is not installed" >&2
    exit 1
fi
if [ -f "$dlls/i386-windows/kernel32.dll" ] && [ "$(cat "$dest/version" 2>/dev/null)" = "$version" ]; then
    echo "$dlls"
    exit 0
fi

rm -rf "$dest"
mkdir -p "$dest/apt/lists/partial" "$dest/apt/cache/archives/partial" "$dest/unpack" "$dlls"
apt_options=(-o APT::Architectures::=amd64 -o APT::Architectures::=i386
             -o "Dir::State::Lists=$dest/apt/lists" -o "Dir::Cache=$dest/apt/cache"
             -o APT::Sandbox::User=root -q)
apt-get "${apt_options[@]}" update >/dev/null
# The machine's sources must serve i386 at that version; say so plainly when they do not.
if ! apt-cache "${apt_options[@]}" madison libwine:i386 | grep -Fq "| $version |"; then
    echo "wine32-fetch: the apt sources offer no libwine:i386 $version (they must serve i386)" >&2
    exit 1
fi
(cd "$dest/unpack" && apt-get "${apt_options[@]}" download "libwine:i386=$version" >/dev/null)
dpkg-deb -x "$dest"/unpack/libwine_*_i386.deb "$dest/unpack/tree"
mv "$dest/unpack/tree/usr/lib/i386-linux-gnu/wine/i386-windows" "$dlls/"
# Wine looks for its Unix side libraries beside the Windows ones; without them ws2_32 and others
# fail to load in the 32-bit process.
ln -s "$unix64" "$dlls/x86_64-unix"
rm -rf "$dest/unpack" "$dest/apt"
echo "$version" >"$dest/version"
echo "$dlls"
