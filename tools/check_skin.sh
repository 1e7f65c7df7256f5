#!/usr/bin/env bash
# Checks the skin pictures of the install wizard and the program icon: exact sizes and PNG kinds,
# soft edges of the strip buttons, opaque white in the buttons that must keep it, strip frames that
# cover each other wherever either is visible, and the icon sizes. The pictures are decoded with
# Debian's python3-pil, so the system's Python runs the check.
#
#   tools/check_skin.sh [output-root]     (output-root defaults to the repository top)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="${1:-$(dirname "$here")}"

exec /usr/bin/python3 - "$root/resources/skin" "$root/resources/vemtar.ico" <<'PY'
import os
import sys

from PIL import Image, ImageFile, PngImagePlugin

skin_dir, ico_path = sys.argv[1], sys.argv[2]

RGBA, RGB, PAL4 = "RGBA", "RGB", "PAL4"
# The PNG kind each picture must have: its colour type and bit depth as the decoder names them.
RAW_MODES = {RGBA: "RGBA", RGB: "RGB", PAL4: "P;4"}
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
    236: (RGBA, 160, 62, None),
}
# Buttons whose caption or ground is opaque pure white, in both frames.
WHITE_INSIDE = {206, 211, 212, 216, 217, 228, 229, 230}
# Buttons with a green ground.
GREEN_BUTTONS = {206, 211, 212, 217, 228, 230}
# Pictures drawn by premultiplying and blending with per-pixel alpha: soft edges wanted.
SOFT = {202, 210, 213, 225, 226, 236}

# The progress window's texts: their colour, where they lie in the window (left, top, right,
# bottom: the percentage's control, the "%" sign, the status line) and the plate under them.
PROGRESS_TEXT = (200, 225, 200)
PROGRESS_TEXT_AREAS = [(25, 270, 82, 310), (85, 275, 110, 302), (25, 310, 170, 328)]
PLATE_ID, PLATE_AT = 236, (15, 270)
MIN_CONTRAST = 4.5

errors = []


def fail(msg):
    errors.append(msg)


class Png:
    pass


def chunk_names(path):
    """The names of the file's chunks in order, each chunk's CRC checked."""
    names = []
    with open(path, "rb") as fp:
        if fp.read(8) != b"\x89PNG\r\n\x1a\n":
            raise ValueError("not a PNG file (bad signature)")
        stream = PngImagePlugin.ChunkStream(fp)
        while not names or names[-1] != "IEND":
            cid, _, length = stream.read()
            stream.crc(cid, ImageFile._safe_read(fp, length))
            names.append(cid.decode("latin-1"))
    return names


def read_png(path):
    p = Png()
    p.chunks = chunk_names(path)
    with Image.open(path) as image:
        p.width, p.height = image.size
        p.interlace = image.info.get("interlace", 0)
        p.raw_mode = image.tile[0][3] if image.tile else image.mode
        p.palette_bytes = len(image.palette.palette) if image.mode == "P" and image.palette else 0
        p.trns = image.info.get("transparency") if image.mode == "P" else None
        image.load()
        p.rgba = image.convert("RGBA")
    return p


def pixels(p):
    """Rows of (r, g, b, a) tuples; pictures without alpha are opaque."""
    flat = list(p.rgba.getdata())
    return [flat[y * p.width:(y + 1) * p.width] for y in range(p.height)]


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
    except (ValueError, SyntaxError, EOFError, OSError) as e:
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
    if p.raw_mode != RAW_MODES[kind]:
        fail("%s: PNG kind %s, want %s" % (name, p.raw_mode, RAW_MODES[kind]))
        continue
    if kind == PAL4:
        if p.trns is None:
            fail("%s: palette picture without tRNS transparency" % name)
            continue
        if not isinstance(p.trns, int) and 0 not in p.trns:
            fail("%s: tRNS has no fully transparent entry" % name)
        if p.palette_bytes % 3 or not 0 < p.palette_bytes // 3 <= 16:
            fail("%s: palette of %d bytes, want 1..16 entries" % (name, p.palette_bytes))
            continue
    try:
        px = pixels(p)
    except (ValueError, OSError) as e:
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

# ---- contrast: the progress texts against what lies behind them, the plate laid on the window
# picture as the window blends it (WCAG relative luminance and contrast ratio).
def luminance(rgb):
    def channel(c):
        c = c / 255.0
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(c) for c in rgb[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def progress_ground():
    window = pixels(read_png(os.path.join(skin_dir, "201.png")))
    plate = pixels(read_png(os.path.join(skin_dir, "%d.png" % PLATE_ID)))
    px, py = PLATE_AT

    def at(x, y):
        under = window[y][x][:3]
        if not (0 <= x - px < len(plate[0]) and 0 <= y - py < len(plate)):
            return under
        r, g, b, a = plate[y - py][x - px]
        return tuple((c * a + u * (255 - a)) // 255 for c, u in zip((r, g, b), under))
    return at


try:
    ground = progress_ground()
    for left, top, right, bottom in PROGRESS_TEXT_AREAS:
        worst = min((contrast(PROGRESS_TEXT, ground(x, y)), x, y)
                    for y in range(top, bottom) for x in range(left, right))
        if worst[0] < MIN_CONTRAST:
            fail("progress texts: contrast %.2f:1 at (%d, %d) of the window, want %.1f:1" %
                 (worst[0], worst[1], worst[2], MIN_CONTRAST))
except (OSError, ValueError, IndexError) as e:
    fail("progress texts: cannot read the pictures behind them: %s" % e)

# ---- program icon
ico_ok = False
try:
    with Image.open(ico_path) as icon:
        if icon.format != "ICO":
            fail("vemtar.ico: not an icon file (%s)" % icon.format)
        else:
            sizes = []
            for entry in sorted(icon.info["sizes"]):
                image = icon.ico.getimage(entry)
                if image.size != entry:
                    fail("vemtar.ico: entry says %dx%d, image is %dx%d" % (entry + image.size))
                sizes.append(entry[0])
            if sizes != [16, 32, 48]:
                fail("vemtar.ico: sizes %r, want 16, 32 and 48" % sizes)
            else:
                ico_ok = True
except (OSError, SyntaxError, ValueError) as e:
    fail("vemtar.ico: %s" % e)

if errors:
    for e in errors:
        print("skin check: " + e, file=sys.stderr)
    print("skin check: FAILED (%d problems)" % len(errors), file=sys.stderr)
    sys.exit(1)
print("skin check: %d files ok" % (checked + (1 if ico_ok else 0)))
PY
