#!/bin/bash
# Makes the fresh prefix for the shipped 32-bit program (build/wine32/prefix, the lane's with
# VEMTAR_LANE, or VEMTAR_WINE32_PREFIX; no drive Z:, the build folder as Y:), runs the i686
# build's probe, a 32-bit program that ends with 32, and says on one line how 32-bit programs run
# here. The way is chosen at run time:
#   - where the kernel runs 32-bit code: wine64's WoW64 mode with Wine's 32-bit DLLs beside the
#     prefix (tools/wine32-fetch.sh);
#   - where it refuses them (IA32 emulation off) and this runs as root: Wine in the emulation
#     root, every i386 program run by qemu-i386 (tools/i686-emulation.sh up; the caller removes
#     the registration afterwards with "down", as tools/test.sh does);
#   - otherwise the i686 tests are skipped, each with the same reason, which names the kernel's.
# Exit code 0 either way. VEMTAR_I686_WAY=native|emulated|none skips the choice.
#   tools/wine32-prefix.sh
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
export VEMTAR_WINE32=1
probe="$root/build/i686/tests/programs/probe.exe"
state="$root/build/i686-emulation"

skipped() { echo "i686 tests skipped: 32-bit Windows programs cannot run on this machine: $*"; exit 0; }

# Ends with 0 when the probe ends with 32 in a fresh prefix; the reason on stdout otherwise.
try_probe() {
    local err code
    "$here/wine-prefix.sh" ${VEMTAR_WINE32_PREFIX:+"$VEMTAR_WINE32_PREFIX"} >/dev/null 2>&1 ||
        { echo "making the prefix failed"; return 1; }
    err="$(mktemp)"
    "$here/wine32-run.sh" "$probe" </dev/null >/dev/null 2>"$err"
    code=$?
    if [ "$code" -ne 32 ]; then
        echo "the 32-bit probe ended with $code, not 32$(grep -v '^\s*$' "$err" | head -n 1 | sed 's/^/ (/; s/$/)/')"
        rm -f "$err"
        return 1
    fi
    rm -f "$err"
}

# The kernel's own word on 32-bit programs: what running a minimal i386 ELF gives, and its log.
kernel_reason() {
    local elf="$root/build/wine32/elf32" out
    mkdir -p "$(dirname "$elf")"
    printf 'void _start(void) { __asm__ volatile("movl $1, %%eax; xorl %%ebx, %%ebx; int $0x80"); }\n' |
        gcc -m32 -x c - -nostdlib -static -o "$elf" 2>/dev/null || { echo "no 32-bit test program could be made"; return; }
    out="$("$elf" 2>&1)" && { echo "a 32-bit Linux program runs"; return; }
    out="${out##*: }"
    echo "the kernel refuses 32-bit programs (${out:-exit $?}$(dmesg 2>/dev/null | grep -iE 'ia-?32' | tail -n 1 |
        sed 's/^\[[ 0-9.]*\] */; kernel log: /'))"
}

[ -f "$probe" ] || skipped "the probe $probe is not built"
way="${VEMTAR_I686_WAY:-}"
kernel=""
if [ -z "$way" ]; then
    if [ -s "$state" ]; then
        way=emulated                      # an earlier call of this run chose it
    else
        # A registration left by a run that was killed would make i386 programs look native.
        if [ "$(id -u)" = 0 ]; then "$here/i686-emulation.sh" down >/dev/null 2>&1 || true; fi
        kernel="$(kernel_reason)"
        case "$kernel" in
        "the kernel refuses"*)
            if [ "$(id -u)" = 0 ]; then way=emulated; else skipped "$kernel; emulating them needs root"; fi ;;
        *) way=native ;;
        esac
    fi
fi
case "$way" in
native) [ -d "$root/build/wine32/dlls/i386-windows" ] || skipped "no 32-bit Wine DLLs (tools/wine32-fetch.sh)" ;;
emulated)
    [ -s "$state" ] || "$here/i686-emulation.sh" up >/dev/null ||
        skipped "${kernel:-$(kernel_reason)}; the emulation root could not be made (tools/i686-emulation.sh)" ;;
none) skipped "$(kernel_reason)" ;;
*) echo "wine32-prefix.sh: unknown way $way" >&2; exit 2 ;;
esac
why="$(try_probe)" || skipped "$why${kernel:+; $kernel}"
prefix="$(VEMTAR_WINEPREFIX="${VEMTAR_WINE32_PREFIX:-${VEMTAR_WINEPREFIX:-}}"; source "$here/wine-env.sh" >/dev/null && echo "$WINEPREFIX")"
case "$way" in
native) echo "i686 tests: 32-bit Windows programs run here in Wine's WoW64 mode (prefix $prefix)" ;;
emulated) echo "i686 tests: 32-bit Windows programs run here under qemu-i386 in the emulation root $(cat "$state") (prefix $prefix)" ;;
esac
