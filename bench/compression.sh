#!/bin/bash
# The compressed payload against the stored one, on a product-like tree (bench/make_product_tree.py:
# Wine's stripped modules, text and configuration with CR LF, tables, compressed packages):
#   - setup.exe's size of both builds with VEMTAR_PAYLOAD_COMPRESSION none and lzma, and the size of
#     NSIS's installer of the same tree made with "SetCompressor /SOLID lzma" as the reference
#     (Debian's nsis package, installed when missing; only makensis is run, to build it);
#   - the decoder's speed under Wine on that tree (decode_bench: every block decoded and checked,
#     nothing written), on one thread and on every thread, and the digest check of the stored
#     edition's files;
#   - the code the decoder adds to either build (setup_with_decoder's .text and other code sections
#     against the same program without it).
#   bench/run.sh --compression [-r ROUNDS]        (default 5 rounds of the timed cases)
# Builds go to build/bench-compression/ (four editions of the tree, about 400 MB with the tree);
# results to stdout and build/bench-compression/results.txt. BENCH_JOBS: parallel build jobs
# (default: one per processor).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
rounds=5
if [ "${1:-}" = "-r" ]; then rounds="$2"; shift 2; fi
work="$root/build/bench-compression"
tree="$work/tree"
jobs="${BENCH_JOBS:-$(nproc)}"
mkdir -p "$work"
load_before="$(uptime)"

install_package() {  # program package
    [ -x "$1" ] && return 0
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y -q --no-install-recommends "$2" || { apt-get update -q && apt-get install -y -q --no-install-recommends "$2"; }
}
install_package /usr/bin/makensis nsis
install_package /usr/bin/time time
[ -f build/host/CMakeCache.txt ] || tools/build.sh
cmake --build build/host -j "$jobs" >/dev/null

echo "making the product-like tree ($tree)"
python3 bench/make_product_tree.py "$tree"

# One edition of the tree per build and payload form.
edition() {  # arch mode targets...
    local arch="$1" mode="$2" dir="$work/$1-$2"
    shift 2
    local extra=()
    [ "$arch" = i686 ] && extra=(-DVEMTAR_PROGRAM64="$work/x86_64-none/sample/vemtar_stand_in.exe")
    cmake -S . -B "$dir" --toolchain "$root/cmake/toolchain-$arch.cmake" -DVEMTAR_HOST_TOOLS="$root/build/host" \
        -DVEMTAR_CUSTOM_TREE="$tree" -DVEMTAR_TESTS=OFF -DVEMTAR_PAYLOAD_COMPRESSION="$mode" "${extra[@]}" \
        >"$dir.configure.log" 2>&1 || { cat "$dir.configure.log" >&2; exit 1; }
    cmake --build "$dir" -j "$jobs" --target "$@" >"$dir.build.log" 2>&1 || { tail -30 "$dir.build.log" >&2; exit 1; }
}
echo "building four editions of the tree"
edition x86_64 none setup sample_program setup_with_decoder setup_without_resources decode_bench
edition x86_64 lzma setup decode_bench
edition i686 none setup setup_with_decoder setup_without_resources decode_bench
edition i686 lzma setup decode_bench

echo "building NSIS's /SOLID lzma installer of the same tree"
cat >"$work/reference.nsi" <<EOF
Unicode true
Name "Vemtar"
OutFile "$work/nsis-solid-lzma.exe"
SetCompressor /SOLID lzma
RequestExecutionLevel admin
InstallDir "\$PROGRAMFILES\\vemtar_va2"
Page instfiles
Section
  SetOutPath "\$INSTDIR"
  File /r "$tree/*"
SectionEnd
EOF
makensis -V1 "$work/reference.nsi" >"$work/makensis.log" 2>&1 || { cat "$work/makensis.log" >&2; exit 1; }

size() { stat -c %s "$1"; }
tree_bytes=$(find "$tree" -type f -printf '%s\n' | awk '{s += $1} END {print s}')
tree_files=$(find "$tree" -type f | wc -l)
nsis=$(size "$work/nsis-solid-lzma.exe")

# The code sections of the variant with the decoder against the program without it.
code_added() {  # arch
    python3 - "$1-w64-mingw32-objdump" "$work/$1-none/setup_without_resources.exe" "$work/$1-none/setup_with_decoder.exe" <<'EOF'
import subprocess
import sys
def sections(exe):
    out = subprocess.run([sys.argv[1], "-h", exe], check=True, capture_output=True, text=True).stdout
    return {f[1]: int(f[2], 16) for f in (line.split() for line in out.splitlines()) if len(f) > 2 and f[0].isdigit()}
before, after = sections(sys.argv[2]), sections(sys.argv[3])
text = after[".text"] - before[".text"]
rest = sum(after.get(n, 0) - before.get(n, 0) for n in set(before) | set(after) if n != ".text")
print(f"{text} {rest}")
EOF
}

# Timed cases under Wine: each round runs every case once.
export VEMTAR_WINEPREFIX="${VEMTAR_WINEPREFIX:-$work/prefix}"
export VEMTAR_WINE32_PREFIX="${VEMTAR_WINE32_PREFIX:-$work/prefix32}"   # the i686 programs' (tools/wine32-run.sh)
source tools/wine-env.sh
tools/wine-prefix.sh "$VEMTAR_WINEPREFIX" >/dev/null
trap '/usr/lib/wine/wineserver64 -k 2>/dev/null || true' EXIT
# The process's peak resident memory (GNU time, KiB) goes to $work/rss: the decoders' dictionaries
# and the image's pages the run touched (the compressed blocks, or every stored file).
timed_rss() { /usr/bin/time -o "$work/rss" -f %M "$@"; }
samples="$work/samples.txt"
: >"$samples"
threads_all=$(nproc)
i686_runs=1
# Where 32-bit programs cannot run, the run prints nothing.
[ -n "$(tools/wine32-run.sh "$work/i686-lzma/decode_bench.exe" 1 2>/dev/null | tr -d '\r')" ] || i686_runs=0
for round in $(seq "$rounds"); do
    for arch in x86_64 i686; do
        if [ "$arch" = i686 ]; then run=tools/wine32-run.sh; [ "$i686_runs" = 1 ] || continue; else run=tools/wine-run.sh; fi
        for threads in 1 "$threads_all"; do
            read -r ms bytes used result < <(timed_rss $run "$work/$arch-lzma/decode_bench.exe" "$threads" | tr -d '\r')
            peak=$(cat "$work/rss")
            [ "$result" = 0 ] || { echo "decode_bench ($arch, $threads threads) failed: $result" >&2; exit 1; }
            echo "decode_${arch}_$threads $ms $bytes $used $peak" >>"$samples"
        done
        read -r ms bytes used result < <(timed_rss $run "$work/$arch-none/decode_bench.exe" | tr -d '\r')
        peak=$(cat "$work/rss")
        [ "$result" = 0 ] || { echo "decode_bench ($arch, stored) failed: $result" >&2; exit 1; }
        echo "digest_${arch} $ms $bytes 1 $peak" >>"$samples"
    done
done
load_after="$(uptime)"

{
    echo "# Compressed payload: $(date -u '+%a %b %d %Y %H:%M UTC'), commit $(git rev-parse --short HEAD)"
    echo
    echo "Product-like tree: $tree_files files, $tree_bytes bytes (bench/make_product_tree.py). Load before: $load_before; after: $load_after."
    echo
    echo "| setup.exe | none | lzma | lzma / none | lzma / NSIS /SOLID lzma |"
    echo "| --- | ---: | ---: | ---: | ---: |"
    for arch in x86_64 i686; do
        none=$(size "$work/$arch-none/setup.exe")
        lzma=$(size "$work/$arch-lzma/setup.exe")
        echo "| $arch | $none | $lzma | $(python3 -c "print(f'{$lzma / $none:.3f}')") | $(python3 -c "print(f'{$lzma / $nsis:.3f}')") |"
    done
    echo "| NSIS \`SetCompressor /SOLID lzma\` (reference) | | $nsis | | 1.000 |"
    echo
    echo "| build | decoder .text added | other code sections added |"
    echo "| --- | ---: | ---: |"
    for arch in x86_64 i686; do
        read -r text rest < <(code_added "$arch")
        echo "| $arch | $text bytes ($(python3 -c "print(f'{$text / 1024:.1f}')") KiB) | $rest bytes |"
    done
    echo
    python3 - "$samples" "$rounds" <<'EOF'
import statistics
import sys
rows = {}
for line in open(sys.argv[1]):
    name, ms, size, threads, peak = line.split()
    rows.setdefault(name, []).append((float(ms), int(size), int(threads), int(peak) * 1024))
print("| case | threads | median ms | rounds (ms) | MB/s (median) | peak resident memory |")
print("| --- | ---: | ---: | --- | ---: | ---: |")
for name in sorted(rows):
    ms = [r[0] for r in rows[name]]
    med = statistics.median(ms)
    size, threads = rows[name][0][1], rows[name][0][2]
    label = name.replace("decode_", "decode + check, ").replace("digest_", "digest check of the stored edition, ")
    label = label.rsplit("_", 1)[0] if name.startswith("decode_") else label
    # The i686 program runs under a loader of its own that GNU time does not see.
    peak = "not measured" if "i686" in name else f"{max(r[3] for r in rows[name]) / 2**20:.1f} MiB"
    print(f"| {label} | {threads} | {med:.1f} | {' '.join(f'{m:.0f}' for m in ms)} | {size / 1e6 / (med / 1000):.0f} "
          f"| {peak} |")
EOF
    [ "$i686_runs" = 1 ] || echo "(the i686 programs do not run on this machine: their timed rows are missing)"
} | tee "$work/results.txt"
