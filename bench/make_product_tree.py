#!/usr/bin/env python3
"""Writes a product-like tree for the size and decode benchmarks, the same bytes on every run on
machines with the same Wine package: what a publisher ships, not random bytes.

  make_product_tree.py FOLDER [--scale small]

About 62 MB in about 245 files:
  - release-style PE modules: Wine's own x86_64 DLLs and programs, stripped (about 44 MB),
  - text and configuration with CR LF line ends (about 5 MB in about 105 files),
  - binary tables of fixed-width records (about 9 MB),
  - already-compressed packages: zlib streams of generated content (about 4 MB).
--scale small writes a tree of about 5 MB in about 30 files of the same kinds (for tests).
A folder whose stamp (FOLDER.stamp) names the same kind and version is left as it is."""
import os
import random
import shutil
import subprocess
import sys
import zlib

VERSION = "2"
WINE_MODULES = "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows"
STRIP = "x86_64-w64-mingw32-strip"

WORDS = ("server route latency packet region node accelerate game client update channel proxy "
         "session account region tunnel mode default enabled disabled timeout retry buffer speed "
         "download upload connect launcher profile overlay display network adapter driver version "
         "patch install remove repair option value level quality limit maximum minimum interval "
         "player match lobby queue ranked casual voice chat friend party invite shop item").split()


def lines_crlf(lines):
    return ("\r\n".join(lines) + "\r\n").encode("ascii")


def config_text(rng, size):
    lines, total, section = [], 0, 0
    while total < size:
        if rng.random() < 0.08 or not lines:
            section += 1
            line = f"[{rng.choice(WORDS)}_{section}]"
        else:
            key = "_".join(rng.choice(WORDS) for _ in range(rng.randint(1, 3)))
            value = rng.choice([str(rng.randint(0, 5000)), rng.choice(WORDS), "true", "false",
                                f"{rng.randint(1, 250)}.{rng.randint(0, 255)}.{rng.randint(0, 255)}.{rng.randint(1, 254)}"])
            line = f"{key}={value}"
        lines.append(line)
        total += len(line) + 2
    return lines_crlf(lines)


def xml_text(rng, size):
    lines, total = ['<?xml version="1.0" encoding="utf-8"?>', "<servers>"], 0
    while total < size:
        line = (f'  <server id="{rng.randint(1000, 99999)}" region="{rng.choice(WORDS)}" '
                f'host="{rng.choice(WORDS)}{rng.randint(1, 99)}.vemtar.net" port="{rng.choice([80, 443, 8080, 27015])}" '
                f'weight="{rng.randint(1, 100)}" />')
        lines.append(line)
        total += len(line) + 2
    lines.append("</servers>")
    return lines_crlf(lines)


def prose_text(rng, size):
    lines, total = [], 0
    while total < size:
        words = [rng.choice(WORDS) for _ in range(rng.randint(6, 16))]
        line = " ".join(words).capitalize() + "."
        if rng.random() < 0.1:
            line = f"Version {rng.randint(1, 4)}.{rng.randint(0, 30)}.{rng.randint(0, 999)}"
        lines.append(line)
        total += len(line) + 2
    return lines_crlf(lines)


def table_bytes(rng, size):
    """Fixed-width records: rising ids, small counts, a few repeated floats, padded names."""
    out = bytearray()
    record_id = rng.randint(0, 1000)
    floats = [rng.randint(0, 1 << 30) for _ in range(16)]
    while len(out) < size:
        record_id += rng.randint(1, 3)
        name = rng.choice(WORDS).encode("ascii")[:15].ljust(16, b"\0")
        out += record_id.to_bytes(4, "little")
        out += rng.randint(0, 300).to_bytes(2, "little") + rng.randint(0, 3).to_bytes(2, "little")
        out += rng.choice(floats).to_bytes(4, "little") + name
        out += bytes(rng.randint(0, 255) if rng.random() < 0.3 else 0 for _ in range(8))
    return bytes(out[:size])


def package_bytes(rng, size):
    """A package of zlib streams of generated content: already compressed, nearly incompressible."""
    out = bytearray(b"VPAK")
    while len(out) < size:
        part = table_bytes(rng, 64 * 1024) if rng.random() < 0.5 else prose_text(rng, 64 * 1024)
        packed = zlib.compress(part, 9)
        out += len(packed).to_bytes(4, "little") + packed
    return bytes(out[:size])


def module_family(name):
    """Numbered variants of one module (d3dx9_24 ... d3dx9_43) are nearly the same bytes."""
    stem = os.path.splitext(name)[0]
    return stem.rstrip("0123456789_")


def keep_time_stamp(source, stripped):
    """strip writes the time of the run into the PE header: the module's own time stamp goes
    back, and the checksum (the stamp changed it) is cleared, as a module may have it."""
    with open(source, "rb") as f:
        head = f.read(4096)
    pe = int.from_bytes(head[0x3C:0x40], "little")
    with open(stripped, "r+b") as f:
        f.seek(pe + 8)
        f.write(head[pe + 8:pe + 12])
        f.seek(pe + 24 + 64)
        f.write(bytes(4))


def strip_modules(folder, limit_bytes, limit_files):
    """Wine's modules, one of each family, the largest first, stripped, until the budget: the same
    choice every time."""
    names = sorted(n for n in os.listdir(WINE_MODULES) if n.endswith((".dll", ".exe")))
    families, candidates = set(), []
    for name in names:
        if module_family(name) not in families:
            families.add(module_family(name))
            candidates.append(name)
    total, count = 0, 0
    candidates.sort(key=lambda n: (-os.path.getsize(os.path.join(WINE_MODULES, n)), n))
    for name in candidates:
        if count >= limit_files or total >= limit_bytes:
            break
        target = os.path.join(folder, "bin" if name.endswith(".dll") else "", name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        subprocess.run([STRIP, "-o", target, os.path.join(WINE_MODULES, name)], check=True)
        keep_time_stamp(os.path.join(WINE_MODULES, name), target)
        total += os.path.getsize(target)
        count += 1


def write(folder, relative, data):
    path = os.path.join(folder, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def make_tree(folder, scale):
    small = scale == "small"
    rng = random.Random("product-tree-" + scale)
    strip_modules(folder, 3_000_000 if small else 44_000_000, 8 if small else 110)
    makers = [("config", ".cfg", config_text, 50_000), ("config/servers", ".xml", xml_text, 60_000),
              ("docs", ".txt", prose_text, 35_000)]
    for folder_name, ext, maker, mean in makers:
        for i in range(4 if small else 38):
            write(folder, f"{folder_name}/{rng.choice(WORDS)}_{i:02d}{ext}", maker(rng, rng.randint(mean // 4, mean * 7 // 4)))
    for i in range(4 if small else 55):
        write(folder, f"data/table_{i:02d}.dat", table_bytes(rng, rng.randint(30_000, 300_000)))
    for i in range(3 if small else 25):
        write(folder, f"res/pack_{i:02d}.pak", package_bytes(rng, rng.randint(40_000, 280_000)))
    write(folder, "changelog.txt", prose_text(rng, 15_000))


def main():
    if len(sys.argv) not in (2, 4) or (len(sys.argv) == 4 and sys.argv[2:] != ["--scale", "small"]):
        sys.exit(__doc__)
    folder = sys.argv[1]
    scale = "small" if len(sys.argv) == 4 else "full"
    stamp_path = folder.rstrip("/") + ".stamp"  # beside the tree: not a payload file
    stamp = f"{scale} {VERSION}\n"
    if os.path.exists(stamp_path) and open(stamp_path).read() == stamp:
        return
    shutil.rmtree(folder, ignore_errors=True)
    make_tree(folder, scale)
    with open(stamp_path, "w") as out:
        out.write(stamp)


if __name__ == "__main__":
    main()
