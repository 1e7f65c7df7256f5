#!/usr/bin/env python3
"""Writes one of the benchmark's product trees, the same bytes on every run: the payload at
sizes far from the sample edition's, to see which costs grow with it.

  make_size_tree.py KIND FOLDER
    small-files  20,000 files of 1-20 KiB in 40 folders (about 205 MB)
    medium       300 MB in 200 files of 0.5-2.5 MB
    large        one file of 1 GiB

Bytes are pseudo-random, seeded by each file's path: incompressible like the sample edition's
data. A folder already holding the kind's stamp is left as it is."""
import os
import random
import shutil
import sys

CHUNK = 1 << 24
VERSION = "1"


def write_file(path, size, seed):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    rng = random.Random(seed)
    with open(path, "wb") as out:
        left = size
        while left > 0:
            n = min(CHUNK, left)
            out.write(rng.randbytes(n))
            left -= n


def small_files(folder):
    rng = random.Random("small-files")
    for i in range(20000):
        name = f"d{i // 500:02d}/f{i:05d}.bin"
        write_file(os.path.join(folder, name), rng.randint(1024, 20 * 1024), name)


def medium(folder):
    # 200 sizes around 1.5 MB that add up to exactly 300 MB.
    rng = random.Random("medium")
    total = 300 * 1000 * 1000
    sizes = [rng.randint(500 * 1000, 2500 * 1000) for _ in range(200)]
    scale = total / sum(sizes)
    sizes = [int(s * scale) for s in sizes]
    sizes[-1] += total - sum(sizes)
    for i, size in enumerate(sizes):
        name = f"m{i // 50}/file{i:03d}.dat"
        write_file(os.path.join(folder, name), size, name)


def large(folder):
    write_file(os.path.join(folder, "data.pak"), 1 << 30, "data.pak")


KINDS = {"small-files": small_files, "medium": medium, "large": large}


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in KINDS:
        sys.exit(__doc__)
    kind, folder = sys.argv[1], sys.argv[2]
    stamp = os.path.join(os.path.dirname(os.path.abspath(folder)), f".{kind}.stamp")
    if os.path.isdir(folder) and os.path.exists(stamp) and open(stamp).read() == VERSION:
        return
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    KINDS[kind](folder)
    with open(stamp, "w") as out:
        out.write(VERSION)


if __name__ == "__main__":
    main()
