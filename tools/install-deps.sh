#!/bin/bash
# Installs what the build, the demo and the tests need on a Debian 12 machine (as root), always
# without Recommends: the fonts Wine finds, and so every screenshot, stay the same everywhere.
# Does nothing when everything is there already.
#   tools/install-deps.sh [--build | --build-both | --demo]
#     --build: only what building the x86_64 setup.exe needs; --build-both: what tools/build.sh
#     needs for both builds with their tests (the 32-bit compiler, googletest); --demo: --build,
#     and Wine for one install; without an option everything, the tests' tools included.
set -euo pipefail
# lzma-dev: the LZMA SDK's C sources, from which the build tool's encoder and the program's decoder
# are compiled (the decoder's tests run in every build, so every build needs it, whatever
# VEMTAR_PAYLOAD_COMPRESSION says).
build_packages=(g++ cmake make python3 g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 lzma-dev)
both_build_packages=(g++-mingw-w64-i686-posix binutils-mingw-w64-i686 googletest)
demo_packages=(wine64 fonts-wqy-microhei)
test_packages=(python3-pil python3-pefile osslsigncode openssl xvfb xauth xdotool imagemagick
               debootstrap)  # the emulation root of the i686 tests, where the kernel refuses 32-bit code
packages=("${build_packages[@]}")
case "${1:-}" in
--build) ;;
--build-both) packages+=("${both_build_packages[@]}") ;;
--demo) packages+=("${demo_packages[@]}") ;;
"") packages+=("${both_build_packages[@]}" "${demo_packages[@]}" "${test_packages[@]}") ;;
*) echo "install-deps.sh: unknown option $1" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
install_missing() {
    [ ${#missing[@]} -gt 0 ] || return 0
    echo "installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    # Package lists read in an earlier call serve again; a machine without any reads them first.
    if compgen -G '/var/lib/apt/lists/*_Packages' >/dev/null &&
        apt-get install -y -q --no-install-recommends "${missing[@]}"; then
        return 0
    fi
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
}
install_missing

# The tests of the shipped 32-bit program need Wine's 32-bit DLLs of the installed version.
# Without them those tests are skipped, with the reason; everything else still runs.
if [ -z "${1:-}" ]; then
    "$(dirname "${BASH_SOURCE[0]}")/wine32-fetch.sh" >/dev/null ||
        echo "install-deps.sh: no 32-bit Wine DLLs fetched; the i686 tests will be skipped" >&2
fi
