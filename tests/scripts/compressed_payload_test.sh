#!/bin/bash
# The payload tool's compressed form, checked from outside with other implementations: a small
# product-like tree (bench/make_product_tree.py --scale small, with a file of no bytes added)
# packed with --compression lzma. Each block, decoded by Python's own LZMA decoder (or, stored,
# read as it is), is exactly its files one after the other; the blocks follow the rules of
# engine/payload_block_format.h (already-compressed files apart, stored); the decode order takes
# the longest blocks first; every file's digest in the layout is the XXH64 of its bytes as the algorithm's reference library
# computes it; packing the same tree again elsewhere gives the same bytes; and the stored form's
# resource script and manifest are what they are without the new options.
#   compressed_payload_test.sh HOST_TOOLS_DIR
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
tools="$(cd "$1" && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/vemtar-blocks.XXXXXX")"
trap 'rm -rf "$work"' EXIT
if [ ! -d /usr/lib/x86_64-linux-gnu/wine/x86_64-windows ] || ! command -v x86_64-w64-mingw32-strip >/dev/null; then
    echo "skipped: no Wine modules or mingw strip to make the tree of"
    exit 77
fi
python3 "$root/bench/make_product_tree.py" "$work/tree" --scale small || exit 1
: >"$work/tree/config/empty.cfg"

# The edition's folders, which the tool judges the tree's paths against.
folders=(--default-dir '{PROGRAMFILES}/vemtar_va2' --fallback-dir 'C:\program files\vemtar')
pack() {  # out-folder mode
    mkdir -p "$1"
    "$tools/make_payload" --tree "$work/tree" --manifest "$1/m.cpp" --rc "$1/p.rc" --digest "$1/d.txt" \
        --image-bits 32 "${folders[@]}" --layout "$1/layout.cpp" --compression "$2" --blocks "$1/blocks" >/dev/null
}
pack "$work/one" lzma || { echo "FAIL: make_payload --compression lzma"; exit 1; }
pack "$work/two" lzma || { echo "FAIL: make_payload --compression lzma (again)"; exit 1; }
pack "$work/stored" none || { echo "FAIL: make_payload --compression none"; exit 1; }
mkdir -p "$work/plain"
"$tools/make_payload" --tree "$work/tree" --manifest "$work/plain/m.cpp" --rc "$work/plain/p.rc" \
    --digest "$work/plain/d.txt" --image-bits 32 "${folders[@]}" >/dev/null ||
    { echo "FAIL: make_payload without the new options"; exit 1; }

python3 - "$work" <<'EOF'
import ctypes
import lzma
import math
import os
import re
import sys

work = sys.argv[1]
failed = []
def check(what, ok):
    print(("ok: " if ok else "FAIL: ") + what)
    if not ok:
        failed.append(what)

def files_of(manifest):
    return [m.encode("latin-1").decode("unicode_escape") for m in re.findall(r'^    "(.*)",$', open(manifest).read(), re.M)]

layout = open(os.path.join(work, "one", "layout.cpp")).read()
blocks = [tuple(map(int, b)) for b in re.findall(r"\{(\d+), (\d+)\}", layout)]
digests = [int(d, 16) for d in re.findall(r"0x([0-9a-f]{16})ull", layout)]
names = files_of(os.path.join(work, "one", "m.cpp"))
data = [open(os.path.join(work, "tree", n), "rb").read() for n in names]
check(f"{len(names)} files, {len(blocks)} blocks, {len(digests)} digests", len(names) > 10 and len(digests) == len(names))

# The blocks cover every file once, in order, each closed before the file that would overfill it
# or that is of the other kind: 64 KiB and more of bytes as even as random ones (7.9 bits a byte).
def looks_compressed(d):
    if len(d) < 64 * 1024:
        return False
    counts = [0] * 256
    for b in d:
        counts[b] += 1
    return -sum(n * math.log2(n / len(d)) for n in counts if n) / len(d) >= 7.9
target, max_dictionary = 4 << 20, 8 << 20
kinds = [looks_compressed(d) for d in data]
expected, filled = [], 0
for i, d in enumerate(data):
    if not expected or (filled > 0 and filled + len(d) > target) or kinds[i] != kinds[expected[-1][0]]:
        expected.append([i, 0])
        filled = 0
    expected[-1][1] += 1
    filled += len(d)
check("the blocks are the files in order, closed before the file that would pass 4 MiB or is of the other kind",
      blocks == [tuple(b) for b in expected])
check("the tree has already-compressed files and others", any(kinds) and not all(kinds))

stored = [open(os.path.join(work, "one", "blocks", f"block{k:04d}.lzb"), "rb").read() for k in range(len(blocks))]
order = [int(k) for k in re.search(r"kDecodeOrder\[\] = \{([^}]*)\}", layout).group(1).replace(",", " ").split()]
cost = [len(b) // 16 if b[0] == 0xFF else len(b) for b in stored]
check(f"the decode order {order} takes every block once, the longest first (a stored one costs a 16th)",
      sorted(order) == list(range(len(blocks))) and all(cost[a] >= cost[b] for a, b in zip(order, order[1:])))

xxhash = ctypes.CDLL("libxxhash.so.0")
xxhash.XXH64.restype = ctypes.c_uint64
xxhash.XXH64.argtypes = [ctypes.c_char_p, ctypes.c_size_t, ctypes.c_uint64]
check("every digest is the reference XXH64 (seed 0) of its file",
      all(xxhash.XXH64(d, len(d), 0) == digests[i] for i, d in enumerate(data)))

for k, (first, count) in enumerate(blocks):
    block = stored[k]
    whole = b"".join(data[first:first + count])
    if block[0] == 0xFF:
        lzma_size = len(lzma.compress(whole, format=lzma.FORMAT_RAW, filters=[{"id": lzma.FILTER_LZMA1, "preset": 9}]))
        check(f"block {k}: {count} files, {len(whole)} bytes stored as they are (LZMA: {lzma_size})",
              block == b"\xff\0\0\0\0" + whole and all(kinds[first:first + count]) and lzma_size > len(whole) * 0.97)
    else:
        dictionary = int.from_bytes(block[1:5], "little")
        # The header Python's decoder wants: the 5 property bytes, then the size (no end mark).
        decoded = lzma.decompress(block[:5] + len(whole).to_bytes(8, "little") + block[5:], format=lzma.FORMAT_ALONE)
        check(f"block {k}: {count} files, {len(whole)} bytes in {len(block)}, decoded by Python's LZMA, dictionary {dictionary}",
              decoded == whole and dictionary <= max_dictionary)
    check(f"block {k}: the same bytes when packed again", block == open(os.path.join(work, "two", "blocks", f"block{k:04d}.lzb"), "rb").read())
check("at least one block is stored and one compressed", any(b[0] == 0xFF for b in stored) and any(b[0] != 0xFF for b in stored))

rc = open(os.path.join(work, "one", "p.rc")).read()
check("the script carries the blocks, not the files",
      rc.count(" IVZ ") == len(blocks) and " IVT " not in rc)
check("the stored form's script and manifest are what the tool writes without the new options",
      open(os.path.join(work, "stored", "p.rc")).read() == open(os.path.join(work, "plain", "p.rc")).read() and
      open(os.path.join(work, "stored", "m.cpp")).read() == open(os.path.join(work, "plain", "m.cpp")).read())
check("the stored form's layout has the same digests and no blocks",
      "PayloadBlocks = {0, nullptr, nullptr}" in open(os.path.join(work, "stored", "layout.cpp")).read() and
      re.findall(r"0x[0-9a-f]{16}ull", open(os.path.join(work, "stored", "layout.cpp")).read()) ==
      re.findall(r"0x[0-9a-f]{16}ull", layout))
sys.exit(1 if failed else 0)
EOF
