#!/usr/bin/env bash
# Checks the skin pictures of the install wizard and the program icon:
# exact sizes and PNG kinds read straight from the file headers, soft edges of the
# strip buttons, opaque white in the buttons that must keep it, strip frames that cover each other
# wherever either is visible, and the icon sizes.
#
#   tools/check_skin.sh [output-root]     (output-root defaults to the repository top)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="${1:-$(dirname "$here")}"

exec python3 - "$root/resources/skin" "$root/resources/vemtar.ico" <<'PY'
import os
import struct
import sys
import zlib

skin_dir, ico_path = sys.argv[1], sys.argv[2]

RGBA, RGB, PAL4 = "RGBA", "RGB", "PAL4"
# id: (kind, width, height, frame width or None)
TABLE = {
    201: (RGB, 550, 400, None),
    202: (RGBA, 220, 35, None),
    205: (RGBA, 60, 20, 30),
    206: (RGBA, 408, 66, 204),
    207: (RGBA, 60, 20, 30),
    208: (RGB, 26, 13, 13),
    209: (RGBA, 146, 24, 73),
    210: (RGBA, 311, 32, None),
    211: (RGBA, 152, 32, 76),
    212: (RGBA, 288, 48, 144),
    213: (RGBA, 500, 15, None),
    214: (RGBA, 100, 25, 50),
    215: (RGBA, 300, 150, None),
    216: (RGBA, 144, 26, 72),
    217: (RGBA, 144, 26, 72),
    218: (RGB, 5, 13, None),
    219: (RGB, 1, 13, None),
    220: (RGB, 5, 13, None),
    221: (RGB, 20, 13, None),
    222: (RGB, 20, 13, None),
    223: (RGB, 20, 13, None),
    225: (RGBA, 306, 93, None),
    226: (RGBA, 470, 170, None),
    227: (PAL4, 240, 73, None),
    228: (RGBA, 144, 26, 72),
    229: (RGBA, 144, 26, 72),
    230: (RGBA, 144, 26, 72),
}
# Buttons whose caption or ground is opaque pure white, in both frames.
WHITE_INSIDE = {206, 211, 212, 216, 217, 228, 229, 230}
# Buttons with a green ground.
GREEN_BUTTONS = {206, 211, 212, 217, 228, 230}
# Pictures drawn by premultiplying and blending with per-pixel alpha: soft edges wanted.
SOFT = {202, 210, 213, 225, 226}

errors = []


def fail(msg):
    errors.append(msg)


class Png:
    pass


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file (bad signature)")
    pos = 8
    chunks = []
    while pos < len(data):
        if pos + 8 > len(data):
            raise ValueError("truncated chunk header")
        length, ctype = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        crc = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])[0]
        if zlib.crc32(ctype + body) & 0xFFFFFFFF != crc:
            raise ValueError("bad CRC in chunk %r" % ctype)
        chunks.append((ctype.decode("latin-1"), body))
        pos += 12 + length
    if not chunks or chunks[0][0] != "IHDR" or len(chunks[0][1]) != 13:
        raise ValueError("first chunk is not a valid IHDR")
    if chunks[-1][0] != "IEND":
        raise ValueError("no IEND chunk at the end")
    p = Png()
    (p.width, p.height, p.depth, p.ctype, p.comp, p.filt, p.interlace) = struct.unpack(">IIBBBBB", chunks[0][1])
    p.chunks = [c for c, _ in chunks]
    p.plte = b"".join(b for c, b in chunks if c == "PLTE")
    p.trns = b"".join(b for c, b in chunks if c == "tRNS")
    p.idat = b"".join(b for c, b in chunks if c == "IDAT")
    return p


def unfilter(raw, rows, row_bytes, bpp):
    out = bytearray()
    prev = bytearray(row_bytes)
    pos = 0
    for _ in range(rows):
        ftype = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + row_bytes])
        pos += 1 + row_bytes
        if len(line) != row_bytes:
            raise ValueError("image data too short")
        for i in range(row_bytes):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if ftype == 0:
                pr = 0
            elif ftype == 1:
                pr = a
            elif ftype == 2:
                pr = b
            elif ftype == 3:
                pr = (a + b) // 2
            elif ftype == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                pr = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
            else:
                raise ValueError("unknown filter type %d" % ftype)
            line[i] = (line[i] + pr) & 0xFF
        out += line
        prev = line
    return out


def pixels(p):
    """Rows of (r, g, b, a) tuples for the three kinds used by the skin."""
    raw = zlib.decompress(p.idat)
    if p.ctype == 6 and p.depth == 8:
        flat = unfilter(raw, p.height, p.width * 4, 4)
        return [[tuple(flat[(y * p.width + x) * 4:(y * p.width + x) * 4 + 4]) for x in range(p.width)]
                for y in range(p.height)]
    if p.ctype == 2 and p.depth == 8:
        flat = unfilter(raw, p.height, p.width * 3, 3)
        return [[tuple(flat[(y * p.width + x) * 3:(y * p.width + x) * 3 + 3]) + (255,) for x in range(p.width)]
                for y in range(p.height)]
    if p.ctype == 3 and p.depth == 4:
        row_bytes = (p.width + 1) // 2
        flat = unfilter(raw, p.height, row_bytes, 1)
        pal = [tuple(p.plte[i:i + 3]) for i in range(0, len(p.plte), 3)]
        alpha = list(p.trns) + [255] * (len(pal) - len(p.trns))
        rows = []
        for y in range(p.height):
            row = []
            for x in range(p.width):
                byte = flat[y * row_bytes + x // 2]
                idx = (byte >> 4) if x % 2 == 0 else (byte & 0x0F)
                if idx >= len(pal):
                    raise ValueError("palette index %d out of range" % idx)
                row.append(pal[idx] + (alpha[idx],))
            rows.append(row)
        return rows
    raise ValueError("unexpected colour type %d / bit depth %d" % (p.ctype, p.depth))


def frames(px, fw):
    if fw is None:
        return [px]
    return [[row[0:fw] for row in px], [row[fw:2 * fw] for row in px]]


def count(px, pred):
    return sum(1 for row in px for q in row if pred(q))


def keyed_out(q, kind):
    """Whether a pixel composes to the white key: premultiplied (opaque white nudged to 254) and
    blended onto a white frame, as the buttons compose their frames."""
    r, g, b, a = q
    if kind != RGBA:
        return (r, g, b) == (255, 255, 255)
    if a == 255:
        return False
    return all(c * a // 255 + 255 - a == 255 for c in (r, g, b))


def left_behind(fr_from, fr_to, kind):
    """Pixels of frame fr_from that a keyed repaint with fr_to leaves on screen: fr_to is keyed out
    there, so nothing covers them."""
    return [(x, y) for y, row in enumerate(fr_from) for x, q in enumerate(row)
            if not keyed_out(q, kind) and keyed_out(fr_to[y][x], kind)]


def greenish(q):
    r, g, b, a = q
    return a == 255 and g > r + 40 and g > b + 40


checked = 0
for pid in sorted(TABLE):
    kind, w, h, fw = TABLE[pid]
    path = os.path.join(skin_dir, "%d.png" % pid)
    name = "%d.png" % pid
    if not os.path.isfile(path):
        fail("%s: missing" % name)
        continue
    try:
        p = read_png(path)
    except (ValueError, struct.error, OSError) as e:
        fail("%s: %s" % (name, e))
        continue
    if (p.width, p.height) != (w, h):
        fail("%s: size %dx%d, want %dx%d" % (name, p.width, p.height, w, h))
        continue
    if p.interlace != 0:
        fail("%s: interlaced" % name)
        continue
    if "tIME" in p.chunks:
        fail("%s: carries a tIME chunk (not reproducible)" % name)
    if kind == RGBA and (p.ctype, p.depth) != (6, 8):
        fail("%s: colour type %d depth %d, want RGBA (6, 8)" % (name, p.ctype, p.depth))
        continue
    if kind == RGB and (p.ctype, p.depth) != (2, 8):
        fail("%s: colour type %d depth %d, want RGB (2, 8)" % (name, p.ctype, p.depth))
        continue
    if kind == PAL4:
        if (p.ctype, p.depth) != (3, 4):
            fail("%s: colour type %d depth %d, want palette (3) at 4 bits" % (name, p.ctype, p.depth))
            continue
        if not p.trns:
            fail("%s: palette picture without tRNS transparency" % name)
            continue
        if 0 not in p.trns:
            fail("%s: tRNS has no fully transparent entry" % name)
        if len(p.plte) % 3 or not 0 < len(p.plte) // 3 <= 16:
            fail("%s: palette of %d bytes, want 1..16 entries" % (name, len(p.plte)))
            continue
    try:
        px = pixels(p)
    except (ValueError, zlib.error) as e:
        fail("%s: cannot decode: %s" % (name, e))
        continue

    for i, fr in enumerate(frames(px, fw)):
        where = name if fw is None else "%s frame %d" % (name, i)
        if kind == RGBA and (fw is not None or pid in SOFT):
            if count(fr, lambda q: 0 < q[3] < 255) == 0:
                fail("%s: no partially transparent (soft edge) pixel" % where)
            if count(fr, lambda q: q[3] == 0) == 0:
                fail("%s: no fully transparent pixel" % where)
            if count(fr, lambda q: q[3] > 0) == 0:
                fail("%s: nothing visible" % where)
        if pid in WHITE_INSIDE and count(fr, lambda q: q == (255, 255, 255, 255)) == 0:
            fail("%s: no opaque pure-white pixel" % where)
        if pid in GREEN_BUTTONS:
            cx, cy = 3, len(fr) // 2
            if not greenish(fr[cy][cx]):
                fail("%s: ground at (%d, %d) is not opaque green: %r" % (where, cx, cy, fr[cy][cx]))
    if fw is not None and frames(px, fw)[0] == frames(px, fw)[1]:
        fail("%s: left and right frames are identical" % name)
    if fw is not None:
        # Each frame is drawn keyed over the other without erasing: a pixel one frame shows where
        # the other is keyed out would stay on screen after the switch.
        normal, hover = frames(px, fw)  # for a check box: unchecked, checked
        for a, b, what in ((hover, normal, "right"), (normal, hover, "left")):
            stale = left_behind(a, b, kind)
            if stale:
                fail("%s: %d pixels of the %s frame lie where the other frame is transparent "
                     "(they stay on screen after a switch), first %r" % (name, len(stale), what, stale[0]))

    if pid == 201:
        edge = [px[0][x] for x in range(w)] + [px[h - 1][x] for x in range(w)] + \
               [px[y][0] for y in range(h)] + [px[y][w - 1] for y in range(h)]
        if not all(greenish(q) for q in edge):
            fail("%s: border is not a 1-pixel green line all around" % name)
        inner = px[1][1], px[h // 2][w // 2], px[h - 2][w - 2]
        if not all(min(q[:3]) >= 230 for q in inner):
            fail("%s: ground inside the border is not light: %r" % (name, inner))
    if pid in (215, 225):
        # opaque everywhere except the cut corners of the window shape
        bad = [(x, y) for y in range(h) for x in range(w)
               if min(x, w - 1 - x) + min(y, h - 1 - y) >= 4 and px[y][x][3] != 255]
        if bad:
            fail("%s: %d pixels inside the window shape are not opaque, first %r" % (name, len(bad), bad[0]))
        if not greenish(px[h // 2][0]) or not greenish(px[0][w // 2]):
            fail("%s: no green border" % name)
    if pid == 208:
        if px[6][6][:3] == px[6][6 + 13][:3] and px[8][5] == px[8][18]:
            fail("%s: checked and unchecked frames look the same" % name)
        if count([row[13:] for row in px], greenish) == 0:
            fail("%s: checked frame has no green" % name)
    if pid in (218, 219, 220) and not greenish(px[h // 2][w // 2]):
        fail("%s: bar piece is not green in the middle: %r" % (name, px[h // 2][w // 2]))
    if pid in (221, 222, 223) and not greenish(px[h - 2][2]):
        fail("%s: progress head is not green at its left end: %r" % (name, px[h - 2][2]))
    if pid == 227 and count(px, lambda q: q[3] == 255) == 0:
        fail("%s: no opaque text pixel" % name)
    checked += 1

if checked == len(TABLE):
    extra = sorted(f for f in os.listdir(skin_dir) if f.endswith(".png") and f[:-4] not in {str(i) for i in TABLE})
    if extra:
        fail("unexpected pictures in %s: %s" % (skin_dir, ", ".join(extra)))

# ---- program icon
ico_ok = False
try:
    data = open(ico_path, "rb").read()
    reserved, itype, n = struct.unpack("<HHH", data[:6])
    if reserved != 0 or itype != 1:
        fail("vemtar.ico: not an icon file (header %d, %d)" % (reserved, itype))
    else:
        sizes = []
        for i in range(n):
            e = data[6 + 16 * i:22 + 16 * i]
            bw, bh, _, _, _, bpp, size, off = struct.unpack("<BBBBHHII", e)
            bw, bh = bw or 256, bh or 256
            if off + size > len(data):
                fail("vemtar.ico: entry %dx%d runs past the end of the file" % (bw, bh))
            img = data[off:off + size]
            if img[:8] == b"\x89PNG\r\n\x1a\n":
                iw, ih = struct.unpack(">II", img[16:24])
            else:
                iw, ih = struct.unpack("<ii", img[4:12])
                ih //= 2  # colour rows plus mask rows
            if (iw, ih) != (bw, bh):
                fail("vemtar.ico: entry says %dx%d, image is %dx%d" % (bw, bh, iw, ih))
            sizes.append(bw)
        if sorted(sizes) != [16, 32, 48]:
            fail("vemtar.ico: sizes %r, want 16, 32 and 48" % sorted(sizes))
        else:
            ico_ok = True
except (OSError, struct.error) as e:
    fail("vemtar.ico: %s" % e)

if errors:
    for e in errors:
        print("skin check: " + e, file=sys.stderr)
    print("skin check: FAILED (%d problems)" % len(errors), file=sys.stderr)
    sys.exit(1)
print("skin check: %d files ok" % (checked + (1 if ico_ok else 0)))
PY
