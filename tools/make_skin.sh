#!/usr/bin/env bash
# Draws every skin picture of the install wizard and the program icon.
#
#   tools/make_skin.sh [output-root]
#
# Writes <output-root>/resources/skin/<id>.png and <output-root>/resources/vemtar.ico
# (output-root defaults to the repository top). Needs ImageMagick (Debian package
# imagemagick), python3 and the WenQuanYi Micro Hei font (Debian package fonts-wqy-microhei).
# The output is byte-for-byte the same on every run: no dates, times or other
# metadata are written into the files.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="${1:-$(dirname "$here")}"
skin="$root/resources/skin"
icon="$root/resources/vemtar.ico"

FONT="${SKIN_FONT:-/usr/share/fonts/truetype/wqy/wqy-microhei.ttc}"
if [[ -n "${CONVERT:-}" ]]; then
    IM=("$CONVERT")
elif command -v magick >/dev/null 2>&1; then
    IM=(magick)
else
    IM=(convert)
fi

[[ -r "$FONT" ]] || { echo "make_skin: font not found: $FONT (install fonts-wqy-microhei)" >&2; exit 1; }
command -v "${IM[0]}" >/dev/null 2>&1 || { echo "make_skin: ImageMagick not found (install imagemagick)" >&2; exit 1; }

mkdir -p "$skin"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# Same look, same bytes: fixed colour handling, no metadata, no time chunks.
export MAGICK_THREAD_LIMIT=1
# shellcheck disable=SC2054  # the commas belong to one ImageMagick define
FIXED=(-strip +set date:create +set date:modify +set date:timestamp
       -define png:exclude-chunks=date,time,bKGD,gAMA,cHRM,sRGB,iCCP,tEXt,zTXt,iTXt,pHYs,vpAg
       -define png:compression-level=9 -define png:compression-strategy=0 -define png:compression-filter=5)

RND='stroke-linecap round stroke-linejoin round'

im() { "${IM[@]}" "$@"; }

# ---------------------------------------------------------------- palette
GREEN='#2DB84D'        # main accent
GREEN_TOP='#3BC55B'    # button gradient, top
GREEN_BOT='#24A843'    # button gradient, bottom
GREEN_HI_TOP='#55D374' # hover gradient, top
GREEN_HI_BOT='#36BA55' # hover gradient, bottom
GREEN_EDGE='#1F9A3C'   # 1-pixel button outline
GREEN_DARK='#178A33'   # dark green text
GROUND='#F5F9F5'       # window ground
GREY_TEXT='#6E756E'
GREY_LINE='#CDD3CD'
TRACK='#E3E9E3'
TRACK_EDGE='#D4DCD4'

# ---------------------------------------------------------------- helpers

# rounded_fill W H R TOP BOTTOM EDGE OUT
# A rounded rectangle filling the whole W x H frame: vertical gradient TOP->BOTTOM,
# soft (anti-aliased) alpha at the corners, a 1-pixel outline EDGE ("none" for no outline).
rounded_fill() {
    local w=$1 h=$2 r=$3 top=$4 bot=$5 edge=$6 out=$7
    local x1=$((w - 1)) y1=$((h - 1))
    im -size "${w}x${h}" "gradient:${top}-${bot}" \
       \( -size "${w}x${h}" xc:black -fill white -draw "roundrectangle 0,0 ${x1},${y1} ${r},${r}" \) \
       -alpha off -compose CopyOpacity -composite -compose Over \
       "PNG32:$out"
    if [[ "$edge" != none ]]; then
        im "$out" -fill none -stroke "$edge" -strokewidth 1 \
           -draw "roundrectangle 0.5,0.5 $((w - 2)).5,$((h - 2)).5 ${r},${r}" \
           "PNG32:$out"
    fi
}

# caption IN OUT SIZE COLOUR TEXT [DY]
# Writes TEXT centred over IN (DY moves it vertically).
caption() {
    local in=$1 out=$2 size=$3 colour=$4 text=$5 dy=${6:-0}
    local off
    if (( dy < 0 )); then off="+0${dy}"; else off="+0+${dy}"; fi
    im "$in" -font "$FONT" -pointsize "$size" -fill "$colour" -stroke none \
       -gravity center -annotate "$off" "$text" "PNG32:$out"
}

# strip LEFT RIGHT ID : two frames side by side, left normal, right hover.
strip() {
    im "$1" "$2" +append -background none "${FIXED[@]}" "PNG32:$skin/$3.png"
}

# green_button ID W H R SIZE TEXT : green button with white caption, hover lighter.
green_button() {
    local id=$1 w=$2 h=$3 r=$4 size=$5 text=$6 dy=${7:-0}
    rounded_fill "$w" "$h" "$r" "$GREEN_TOP" "$GREEN_BOT" "$GREEN_EDGE" "$tmp/$id-n0.png"
    rounded_fill "$w" "$h" "$r" "$GREEN_HI_TOP" "$GREEN_HI_BOT" "$GREEN_EDGE" "$tmp/$id-h0.png"
    caption "$tmp/$id-n0.png" "$tmp/$id-n.png" "$size" white "$text" "$dy"
    caption "$tmp/$id-h0.png" "$tmp/$id-h.png" "$size" white "$text" "$dy"
    strip "$tmp/$id-n.png" "$tmp/$id-h.png" "$id"
}

# write_rgb IN ID : opaque 24-bit picture.
write_rgb() {
    im "$1" -background "${3:-white}" -alpha remove -alpha off "${FIXED[@]}" \
       -define png:color-type=2 -define png:bit-depth=8 "PNG24:$skin/$2.png"
}

# ---------------------------------------------------------------- 201 window picture
im -size 550x400 "xc:$GREEN" +antialias -fill "$GROUND" -draw "rectangle 1,1 548,398" \
   "$tmp/201.png"
write_rgb "$tmp/201.png" 201

# ---------------------------------------------------------------- 202 product logo
im -size 220x35 xc:none \
   \( -size 31x31 "gradient:${GREEN_HI_TOP}-${GREEN_BOT}" \
      \( -size 31x31 xc:black -fill white -draw "roundrectangle 0,0 30,30 8,8" \) \
      -alpha off -compose CopyOpacity -composite -compose Over \
      -fill none -stroke white -strokewidth 3.6 \
      -draw "$RND polyline 8.5,9 15.5,23 22.5,9" \) \
   -geometry +2+2 -composite \
   -font "$FONT" -pointsize 24 -fill "$GREEN_DARK" -stroke "$GREEN_DARK" -strokewidth 0.7 \
   -gravity northwest -annotate +40+1 'Vemtar' \
   -stroke none -fill "$GREY_LINE" -draw "rectangle 128,10 128,25" \
   -fill "$GREY_TEXT" -pointsize 12 -annotate +135+10 '网络游戏加速器' \
   "PNG32:$tmp/202.png"
im "$tmp/202.png" "${FIXED[@]}" "PNG32:$skin/202.png"

# ---------------------------------------------------------------- 205 close, 207 minimise
for state in n h; do
    if [[ $state == n ]]; then c='#8C938C'; else c="$GREEN"; fi
    im -size 30x20 xc:none -fill none -stroke "$c" -strokewidth 1.6 \
       -draw "$RND line 11,5.5 19,13.5" -draw "$RND line 19,5.5 11,13.5" "PNG32:$tmp/205-$state.png"
    im -size 30x20 xc:none -fill none -stroke "$c" -strokewidth 1.6 \
       -draw "$RND line 10.5,10.2 19.5,10.2" "PNG32:$tmp/207-$state.png"
done
strip "$tmp/205-n.png" "$tmp/205-h.png" 205
strip "$tmp/207-n.png" "$tmp/207-h.png" 207

# ---------------------------------------------------------------- 206 quick install
green_button 206 204 66 10 26 '一键安装' -1

# ---------------------------------------------------------------- 208 check box
# Both ticks have one shape: the looks are drawn keyed over each other, so a pixel only one of
# them covers would stay on screen after a toggle.
im -size 13x13 xc:white -fill white -stroke '#B9C0B9' -strokewidth 1 \
   -draw "roundrectangle 0.5,0.5 11.5,11.5 2,2" \
   -fill none -stroke '#B4BBB4' -strokewidth 1.8 \
   -draw "$RND polyline 3,6.5 5.3,8.8 9.8,3.8" "PNG32:$tmp/208-0.png"
im -size 13x13 xc:white -fill white -stroke "$GREEN" -strokewidth 1 \
   -draw "roundrectangle 0.5,0.5 11.5,11.5 2,2" \
   -fill none -stroke "$GREEN" -strokewidth 1.8 \
   -draw "$RND polyline 3,6.5 5.3,8.8 9.8,3.8" "PNG32:$tmp/208-1.png"
im "$tmp/208-0.png" "$tmp/208-1.png" +append "$tmp/208.png"
write_rgb "$tmp/208.png" 208

# ---------------------------------------------------------------- 209 custom-install link
# The hover look only darkens the text and arrow: anything it adds where the normal look is
# transparent (an underline) would stay on screen when the pointer leaves.
for state in n h; do
    if [[ $state == n ]]; then c='#4BA35F'; else c="$GREEN_DARK"; fi
    im -size 73x24 xc:none -font "$FONT" -pointsize 12 -fill "$c" -stroke none \
       -gravity west -annotate +1+0 '自定义安装' \
       -fill none -stroke "$c" -strokewidth 1.3 \
       -draw "$RND polyline 65.5,8.5 68.5,11.5 65.5,14.5" "PNG32:$tmp/209-$state.png"
done
strip "$tmp/209-n.png" "$tmp/209-h.png" 209

# ---------------------------------------------------------------- 210 path box frame
im -size 311x32 xc:none -fill white -stroke "$GREY_LINE" -strokewidth 1 \
   -draw "roundrectangle 0.5,0.5 309.5,30.5 4,4" "PNG32:$tmp/210.png"
im "$tmp/210.png" "${FIXED[@]}" "PNG32:$skin/210.png"

# ---------------------------------------------------------------- 211, 212 custom-install buttons
green_button 211 76 32 5 14 '更改路径' -1
green_button 212 144 48 8 19 '下一步' -1

# ---------------------------------------------------------------- 213 progress track, 218..223 bar parts
# The track lies at (25, 340) on the window picture, the bar inside it at (26, 341), 13 rows high.
im -size 500x15 xc:none -fill "$TRACK" -stroke "$TRACK_EDGE" -strokewidth 1 \
   -draw "roundrectangle 0.5,0.5 498.5,13.5 7,7" "PNG32:$tmp/213.png"
im "$tmp/213.png" "${FIXED[@]}" "PNG32:$skin/213.png"

# The empty track as it looks on the window, and the full bar over it.
im "$tmp/201.png" -crop 500x15+25+340 +repage "$tmp/213.png" -compose Over -composite \
   -alpha off "PNG24:$tmp/track-on-ground.png"
im -size 500x15 "gradient:#47CC66-#1E9E3D" \
   \( -size 500x15 xc:black -fill white -draw "roundrectangle 1,1 498,13 6,6" \) \
   -alpha off -compose CopyOpacity -composite -compose Over "PNG32:$tmp/bar.png"
im "$tmp/track-on-ground.png" "$tmp/bar.png" -compose Over -composite \
   -fill '#FFFFFF50' -draw "rectangle 6,3 493,4" -alpha off "PNG24:$tmp/full.png"
im "$tmp/full.png" -crop 5x13+1+1 +repage "$tmp/218.png"
im "$tmp/full.png" -crop 1x13+250+1 +repage "$tmp/219.png"
im "$tmp/full.png" -crop 5x13+494+1 +repage "$tmp/220.png"
write_rgb "$tmp/218.png" 218
write_rgb "$tmp/219.png" 219
write_rgb "$tmp/220.png" 220

# Head: the fill runs into a rounded tip; a soft light spot travels along it, frame by frame.
head_ground="$tmp/head-ground.png"
im "$tmp/track-on-ground.png" -crop 20x13+250+1 +repage "$head_ground"
frame=0
for spot in 4 9 14; do
    im "$head_ground" \
       \( -size 20x13 "gradient:#47CC66-#1E9E3D" \
          \( -size 20x13 xc:black -fill white -draw "rectangle 0,0 12,12" \
             -draw "roundrectangle 0,0 19,12 6,6" \) \
          -alpha off -compose CopyOpacity -composite -compose Over \) \
       -compose Over -composite \
       \( -size 20x13 xc:none -fill '#FFFFFFB0' -draw "ellipse ${spot},6 3,4 0,360" -blur 0x1.2 \) \
       -compose Over -composite -alpha off "PNG24:$tmp/head-$frame.png"
    write_rgb "$tmp/head-$frame.png" $((221 + frame))
    frame=$((frame + 1))
done

# ---------------------------------------------------------------- 214 back link
for state in n h; do
    if [[ $state == n ]]; then c="$GREY_TEXT"; else c="$GREEN"; fi
    im -size 50x25 xc:none \
       -fill none -stroke "$c" -strokewidth 1.4 \
       -draw "$RND polyline 10.5,7.5 6.5,12 10.5,16.5" \
       -font "$FONT" -pointsize 13 -fill "$c" -stroke none -gravity west -annotate +15-1 '返回' \
       "PNG32:$tmp/214-$state.png"
done
strip "$tmp/214-n.png" "$tmp/214-h.png" 214

# ---------------------------------------------------------------- 215 dialog ground
# Opaque; the border follows the cut corners of the dialog's window shape
# (top corners cut by 2 pixels, bottom corners by 3).
im -size 300x150 xc:none -fill "$GREEN" -stroke none \
   -draw "polygon 0,2 2,0 297,0 299,2 299,146 296,149 3,149 0,146" \
   +antialias -fill '#FBFDFB' \
   -draw "polygon 1,2 2,1 297,1 298,2 298,146 296,148 3,148 1,146" \
   "PNG32:$tmp/215.png"
im "$tmp/215.png" "${FIXED[@]}" "PNG32:$skin/215.png"

# ---------------------------------------------------------------- 216, 217 cancel dialog buttons
rounded_fill 72 26 4 '#C6CBC6' '#B3B9B3' '#A7ADA7' "$tmp/216-n0.png"
rounded_fill 72 26 4 '#B6BCB6' '#A2A9A2' '#969D96' "$tmp/216-h0.png"
caption "$tmp/216-n0.png" "$tmp/216-n.png" 13 white '取消安装' -1
caption "$tmp/216-h0.png" "$tmp/216-h.png" 13 white '取消安装' -1
strip "$tmp/216-n.png" "$tmp/216-h.png" 216
green_button 217 72 26 4 13 '继续安装' -1

# ---------------------------------------------------------------- 225 finish message picture
# Opaque inside its window shape (all four corners cut by 2 pixels).
im -size 306x93 xc:none -fill "$GREEN" -stroke none \
   -draw "polygon 0,2 2,0 303,0 305,2 305,90 303,92 2,92 0,90" \
   +antialias -fill '#FBFDFB' \
   -draw "polygon 1,2 2,1 303,1 304,2 304,90 303,91 2,91 1,90" \
   -antialias \
   -fill "$GREEN" -draw "circle 62,46 62,22" \
   -fill none -stroke white -strokewidth 4.5 \
   -draw "$RND polyline 51,47 59,55 74,38" \
   -stroke none -font "$FONT" -gravity northwest \
   -pointsize 28 -fill "$GREEN_DARK" -annotate +100+18 '安装完成' \
   -pointsize 13 -fill "$GREY_TEXT" -annotate +101+56 '感谢您选择 Vemtar' \
   "PNG32:$tmp/225.png"
im "$tmp/225.png" "${FIXED[@]}" "PNG32:$skin/225.png"

# ---------------------------------------------------------------- 226 mascot with slogan
# A round green friend with a speed trail, and the slogan beside it.
im -size 470x170 xc:none \
   -fill none -stroke '#A9DDB5' -strokewidth 5 \
   -draw "$RND line 18,68 48,68" -draw "$RND line 10,88 44,88" -draw "$RND line 20,108 48,108" \
   -stroke none -fill '#D7EFDD' -draw "ellipse 118,150 52,7 0,360" \
   \( -size 140x140 "gradient:${GREEN_HI_TOP}-${GREEN_BOT}" \
      \( -size 140x140 xc:black -fill white -draw "circle 70,70 70,8" \) \
      -alpha off -compose CopyOpacity -composite -compose Over \
      -fill '#FFFFFF40' -draw "ellipse 48,36 22,12 0,360" \
      -fill white -draw "ellipse 50,64 13,16 0,360" -draw "ellipse 92,64 13,16 0,360" \
      -fill '#1D3B26' -draw "circle 54,67 54,59" -draw "circle 96,67 96,59" \
      -fill white -draw "circle 57,63 57,60" -draw "circle 99,63 99,60" \
      -fill '#FFB3B3A0' -draw "ellipse 32,88 9,5 0,360" -draw "ellipse 110,88 9,5 0,360" \
      -fill none -stroke '#1D3B26' -strokewidth 3.5 \
      -draw "$RND arc 56,82 86,102 20,160" \) \
   -geometry +48+6 -compose Over -composite \
   -font "$FONT" -gravity northwest -stroke none \
   -pointsize 38 -fill "$GREEN_DARK" -stroke "$GREEN_DARK" -strokewidth 0.8 \
   -annotate +215+42 '畅快加速' \
   -pointsize 38 -fill "$GREEN" -stroke "$GREEN" -strokewidth 0.8 \
   -annotate +255+92 '畅享游戏' \
   "PNG32:$tmp/226.png"
im "$tmp/226.png" "${FIXED[@]}" "PNG32:$skin/226.png"

# ---------------------------------------------------------------- 236 ground of the progress texts
# A dark green plate at (15, 270) of the progress window, just below the mascot, under the
# percentage, the "%" sign and the status line: their light green (200, 225, 200) reads on it at
# more than 4.5:1.
PLATE='#2A5E38'
im -size 160x62 xc:none -fill "$PLATE" -stroke none \
   -draw "roundrectangle 0,0 159,61 6,6" "PNG32:$tmp/236.png"
im "$tmp/236.png" "${FIXED[@]}" "PNG32:$skin/236.png"

# ---------------------------------------------------------------- 227 welcome text (16-colour palette)
# Drawn anti-aliased, then stored as a 4-bit palette picture: entry 0 transparent,
# 8 alpha steps of the green title colour and 7 of the grey second line, kept in tRNS.
WELCOME_TITLE='#178A33'
WELCOME_LINE='#4E574E'
im -size 240x73 xc:none -font "$FONT" -gravity north \
   -pointsize 34 -fill "$WELCOME_TITLE" -stroke "$WELCOME_TITLE" -strokewidth 0.8 -annotate +0+2 '欢迎安装' \
   -stroke none -pointsize 14 -fill "$WELCOME_LINE" -annotate +0+50 'Vemtar 网络游戏加速器' \
   -depth 8 "RGBA:$tmp/227.rgba"
python3 - "$tmp/227.rgba" 240 73 "$WELCOME_TITLE" "$WELCOME_LINE" "$skin/227.png" <<'PY'
import struct, sys, zlib

raw_path, w, h, title, line, out = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5], sys.argv[6]
rgb = lambda c: tuple(int(c[i:i + 2], 16) for i in (1, 3, 5))
families = [(rgb(title), 8), (rgb(line), 7)]
palette, alphas, index_of = [(0, 0, 0)], [0], []
for colour, steps in families:
    levels = [round(255 * (k + 1) / steps) for k in range(steps)]
    index_of.append([(len(palette) + k, a) for k, a in enumerate(levels)])
    palette += [colour] * steps
    alphas += levels
assert len(palette) == 16

data = open(raw_path, "rb").read()
assert len(data) == w * h * 4
rows = b""
for y in range(h):
    idx = []
    for x in range(w):
        r, g, b, a = data[(y * w + x) * 4:(y * w + x) * 4 + 4]
        if a < 16:
            idx.append(0)
            continue
        fam = min(range(len(families)),
                  key=lambda f: sum((u - v) ** 2 for u, v in zip((r, g, b), families[f][0])))
        idx.append(min(index_of[fam], key=lambda e: abs(e[1] - a))[0])
    idx += [0] * (w % 2)
    rows += b"\0" + bytes((idx[i] << 4) | idx[i + 1] for i in range(0, len(idx), 2))

def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

png = b"\x89PNG\r\n\x1a\n"
png += chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 4, 3, 0, 0, 0))
png += chunk(b"PLTE", b"".join(bytes(c) for c in palette))
png += chunk(b"tRNS", bytes(alphas))
png += chunk(b"IDAT", zlib.compress(rows, 9))
png += chunk(b"IEND", b"")
open(out, "wb").write(png)
PY

# ---------------------------------------------------------------- 228, 229, 230 message dialog buttons
green_button 228 72 26 4 14 '是' -1
rounded_fill 72 26 4 white white '#C4CAC4' "$tmp/229-n0.png"
rounded_fill 72 26 4 white white "$GREEN" "$tmp/229-h0.png"
caption "$tmp/229-n0.png" "$tmp/229-n.png" 14 '#4A514A' '否' -1
caption "$tmp/229-h0.png" "$tmp/229-h.png" 14 "$GREEN_DARK" '否' -1
strip "$tmp/229-n.png" "$tmp/229-h.png" 229
green_button 230 72 26 4 14 '确定' -1

# ---------------------------------------------------------------- program icon (resource 128)
# A green rounded square with a white "V", drawn large and scaled down per size.
im -size 256x256 "gradient:${GREEN_HI_TOP}-${GREEN_BOT}" \
   \( -size 256x256 xc:black -fill white -draw "roundrectangle 8,8 247,247 56,56" \) \
   -alpha off -compose CopyOpacity -composite -compose Over \
   -fill none -stroke white -strokewidth 34 \
   -draw "$RND polyline 72,72 128,188 184,72" \
   "PNG32:$tmp/icon-256.png"
for s in 16 32 48; do
    im "$tmp/icon-256.png" -filter Lanczos -resize "${s}x${s}" "${FIXED[@]}" "PNG32:$tmp/icon-$s.png"
done
im "$tmp/icon-16.png" "$tmp/icon-32.png" "$tmp/icon-48.png" "${FIXED[@]}" "ICO:$icon"

echo "make_skin: wrote $(find "$skin" -maxdepth 1 -name '*.png' | wc -l) pictures to $skin and $icon"
