#!/bin/bash
# The shipped 32-bit program's way to run where the kernel refuses 32-bit code (IA32 emulation
# off): a Debian 12 amd64 root holding wine64 and wine32:i386 (Wine's classic WoW64: a 64-bit
# prefix, 32-bit programs in Wine's 32-bit loader), in which every i386 program is run by
# qemu-i386 through binfmt_misc. Debian's archive only; the machine's own dpkg never gets i386
# (only the root's does).
#   tools/i686-emulation.sh root    makes the root once (cached; about 2 min on an idle machine, 1.7 GB) and
#                                   prints its path
#   tools/i686-emulation.sh up      root, then registers qemu-i386 for i386 programs for this
#                                   run and marks build/ so (build/i686-emulation); prints the root's path
#   tools/i686-emulation.sh down    ends this checkout's Wine servers in the root and removes
#                                   the registration (tools/test.sh does it also on failure)
#   tools/i686-emulation.sh run DIR COMMAND...   runs COMMAND in the root, working directory DIR
#                                   (tools/wine-env.sh's vemtar_wine does this for the i686 prefixes)
# Root only. VEMTAR_I686_CACHE: where the root and qemu are kept (default /var/cache/vemtar-i686).
#
# Facts it relies on:
# - qemu-i386 is the one of bookworm-backports' qemu-user (10.0), downloaded and unpacked, never
#   installed: bookworm's 7.2 is 30-40x slower here. Its binfmt entry has flag F (the interpreter
#   is opened at registration, so it also serves inside the root) and exists only while a run
#   needs it: binfmt entries are machine-wide. Each checkout registers an entry of its own name, so
#   two checkouts' runs never remove each other's.
# - qemu leaves the trap number of a signal frame at -1; 32-bit Wine picks the exception from it
#   and would take every page fault for an illegal instruction. A small preloaded i386 library
#   (the root's /etc/ld.so.preload) fills it in from the signal and its code first.
# - Wine's own new WoW64 mode cannot work on such a kernel: it needs the 32-bit code segment the
#   kernel withholds. The classic one only needs i386 processes, which qemu gives.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root_dir="$(cd "$here/.." && pwd)"
build="$root_dir/build"
cache="${VEMTAR_I686_CACHE:-/var/cache/vemtar-i686}"
chroot_dir="$cache/root"
qemu="$cache/qemu-i386"
binfmt=/proc/sys/fs/binfmt_misc
# One entry per checkout, named after its path, so that the runs of two checkouts stay apart.
entry="vemtar-i386-$(printf '%s' "$root_dir" | md5sum | cut -c1-10)"
state="$build/i686-emulation"        # what "up" did, for "down"
export LANG=C.UTF-8 LC_ALL=C.UTF-8 DEBIAN_FRONTEND=noninteractive

die() { echo "i686-emulation.sh: $*" >&2; exit 1; }
[ "$(id -u)" = 0 ] || die "must run as root (debootstrap, binfmt_misc, mounts)"

# The Debian mirror this machine's apt uses for bookworm.
mirror() {
    { grep -h '^URIs:' /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '{print $2}'
      grep -hE '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
          sed -E 's/^deb +(\[[^]]*\] +)?//' | awk '{print $1}'; } | grep -v security | head -n 1 || true
}

in_root() {
    chroot "$chroot_dir" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 LC_ALL=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive HOME=/root "$@"
}

fetch_qemu() {
    [ -x "$qemu" ] && return 0
    local q="$cache/qemu-fetch" m
    m="$(mirror)"; [ -n "$m" ] || die "this machine's apt sources name no Debian mirror"
    rm -rf "$q"; mkdir -p "$q/lists/partial" "$q/cache/archives/partial" "$q/deb"
    echo "deb $m bookworm-backports main" >"$q/sources.list"
    local o=(-o "Dir::Etc::SourceList=$q/sources.list" -o Dir::Etc::SourceParts=/nonexistent
             -o "Dir::State::Lists=$q/lists" -o "Dir::Cache=$q/cache" -o APT::Sandbox::User=root -q)
    apt-get "${o[@]}" update >/dev/null
    (cd "$q/deb" && apt-get "${o[@]}" download qemu-user >/dev/null)
    dpkg-deb -x "$q"/deb/qemu-user_*.deb "$q/tree"
    cp "$q/tree/usr/bin/qemu-i386" "$qemu.new" && mv "$qemu.new" "$qemu"
    rm -rf "$q"
}

# The trap-number filler, built freestanding with the machine's gcc (-m32 needs no 32-bit
# libraries for this), and a do-nothing amd64 twin so that /etc/ld.so.preload serves both.
build_shim() {
    local s="$cache/shim"
    mkdir -p "$s"
    cp "$here/i686-trapno.c" "$s/trapno.c"
    gcc -m32 -O2 -fPIC -ffreestanding -fno-stack-protector -nostdlib -c "$s/trapno.c" -o "$s/trapno.o"
    ld -m elf_i386 -shared -o "$1/usr/lib/i386-linux-gnu/vemtar-trapno.so" "$s/trapno.o"
    echo 'void vemtar_trapno_none(void) {}' >"$s/none.c"
    gcc -shared -fPIC -nostdlib -o "$1/usr/lib/x86_64-linux-gnu/vemtar-trapno.so" "$s/none.c"
    echo '/usr/$LIB/vemtar-trapno.so' >"$1/etc/ld.so.preload"
}

make_root() {
    [ -f "$chroot_dir/.complete" ] && return 0
    command -v debootstrap >/dev/null ||
        apt-get install -y -q --no-install-recommends debootstrap >/dev/null ||
        { apt-get update -q >/dev/null; apt-get install -y -q --no-install-recommends debootstrap >/dev/null; }
    local m new="$cache/root.new"
    m="$(mirror)"; [ -n "$m" ] || die "this machine's apt sources name no Debian mirror"
    for d in proc dev; do mountpoint -q "$new/$d" 2>/dev/null && umount -l "$new/$d"; done
    rm -rf --one-file-system "$new"
    echo "i686-emulation.sh: making the root (debootstrap, wine64 + wine32:i386; log $cache/root.log)" >&2
    debootstrap --arch=amd64 --variant=minbase bookworm "$new" "$m" >"$cache/root.log" 2>&1 ||
        { tail -n 20 "$cache/root.log" >&2; die "debootstrap failed"; }
    # Installing wine32:i386 runs i386 maintainer scripts and programs: qemu must be registered.
    register
    mount -t proc proc "$new/proc"
    trap 'umount "$new/proc" 2>/dev/null || true; unregister' EXIT
    chroot_dir="$new" in_root dpkg --add-architecture i386
    chroot_dir="$new" in_root apt-get update -q >>"$cache/root.log" 2>&1
    chroot_dir="$new" in_root apt-get install -y -q --no-install-recommends wine64 wine32:i386 \
        >>"$cache/root.log" 2>&1 || { tail -n 20 "$cache/root.log" >&2; die "installing Wine in the root failed"; }
    chroot_dir="$new" in_root apt-get clean
    umount "$new/proc"
    unregister
    trap - EXIT
    build_shim "$new"
    touch "$new/.complete"
    mv "$new" "$chroot_dir"
}

register() {
    [ -e "$binfmt/register" ] || mount -t binfmt_misc binfmt_misc "$binfmt"
    [ -e "$binfmt/$entry" ] && echo -1 >"$binfmt/$entry"
    # i386 ELF executables and shared objects (e_machine 3), run by qemu-i386.
    echo ":$entry:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:$qemu:F" \
        >"$binfmt/register"
}
unregister() { if [ -e "$binfmt/$entry" ]; then echo -1 >"$binfmt/$entry"; fi; }

up() {
    mkdir -p "$cache" "$build/wine32"
    exec 8>"$cache/.lock"
    flock 8
    fetch_qemu
    make_root
    flock -u 8
    register
    echo "$chroot_dir" >"$state"
    echo "$chroot_dir"
}

down() {
    local p
    # Wine servers of this checkout's prefixes in the root end first.
    if [ -f "$state" ]; then
        for p in "$build"/wine32/prefix "$build"/lanes/*/wine32/prefix; do
            [ -d "$p" ] || continue
            (WINEPREFIX="$p" run / /usr/lib/wine/wineserver64 -k) 2>/dev/null || true
        done
    fi
    rm -f "$state"
    unregister
}

# Runs one command in the root, in a mount namespace of its own (so nothing stays mounted when
# the last process of the run ends, and runs of other checkouts never see these mounts): /proc,
# /dev, the X sockets and this checkout's build folder at its own path, so every path the
# scripts and tests use means the same inside. The environment passes through.
run() {
    local dir="$1"; shift
    [ -x "$chroot_dir/usr/lib/wine/wine64" ] || die "no root at $chroot_dir (tools/i686-emulation.sh up)"
    mkdir -p "$chroot_dir$build" "$chroot_dir/tmp/.X11-unix"
    exec unshare --mount --propagation private -- /bin/sh -ec '
        r="$1" build="$2" dir="$3"; shift 3
        mount -t proc proc "$r/proc"
        mount --rbind /dev "$r/dev"
        mount --rbind "$build" "$r$build"   # with the lanes' read-only system folders
        if [ -d /tmp/.X11-unix ]; then mount --bind /tmp/.X11-unix "$r/tmp/.X11-unix"; fi
        exec chroot "$r" /bin/sh -c "cd \"\$0\" 2>/dev/null || cd /; exec \"\$@\"" "$dir" "$@"
    ' sh "$chroot_dir" "$build" "$dir" "$@"
}

case "${1:-}" in
root) mkdir -p "$cache"; exec 8>"$cache/.lock"; flock 8; fetch_qemu; make_root; echo "$chroot_dir" ;;
up) up ;;
run) shift; run "$@" ;;
down) down ;;
*) die "usage: i686-emulation.sh root|up|down|run DIR COMMAND..." ;;
esac
