#!/usr/bin/env bash
# The skin check refuses a strip whose frames do not cover each other (each case copies the
# pictures, draws a few pixels into one frame only, and expects the check to fail naming them),
# and a plate under the progress texts too light for them to be read.
#   check_skin_rejects.sh <source-root>
set -euo pipefail
root="$1"
if command -v magick >/dev/null 2>&1; then IM=(magick); else IM=(convert); fi
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# picture id | pixels drawn (ImageMagick -draw) | frame the message names
cases=(
    "209|rectangle 74,18 133,18|right"   # an underline under the link's hover look
    "205|point 1,1|left"                 # a dot in the close cross's normal look
    "208|point 20,2|right"               # a mark inside the checked box only
)
status=0
for entry in "${cases[@]}"; do
    IFS='|' read -r id draw frame <<<"$entry"
    rm -rf "$tmp/resources" && mkdir -p "$tmp/resources"
    cp -r "$root/resources/skin" "$root/resources/vemtar.ico" "$tmp/resources/"
    if [[ $id == 208 ]]; then kind=PNG24; else kind=PNG32; fi
    "${IM[@]}" "$tmp/resources/skin/$id.png" -fill '#178A33' -stroke none -draw "$draw" \
        -define png:exclude-chunks=date,time "$kind:$tmp/resources/skin/$id.png"
    if out="$("$root/tools/check_skin.sh" "$tmp" 2>&1)"; then
        echo "FAIL: $id with '$draw' passed the check"; status=1
    elif ! grep -q "$id.png: .* of the $frame frame lie where the other frame is transparent" <<<"$out"; then
        echo "FAIL: $id with '$draw' failed for another reason:"; echo "$out"; status=1
    else
        echo "ok: $id with '$draw' refused"
    fi
done
# A plate under the progress texts too light for them to be read is refused.
rm -rf "$tmp/resources" && mkdir -p "$tmp/resources"
cp -r "$root/resources/skin" "$root/resources/vemtar.ico" "$tmp/resources/"
"${IM[@]}" "$tmp/resources/skin/236.png" -fill '#7FA889' -stroke none -draw "rectangle 10,10 60,40" \
    -define png:exclude-chunks=date,time "PNG32:$tmp/resources/skin/236.png"
if out="$("$root/tools/check_skin.sh" "$tmp" 2>&1)"; then
    echo "FAIL: a light plate under the progress texts passed the check"; status=1
elif ! grep -q "progress texts: contrast .* want 4.5:1" <<<"$out"; then
    echo "FAIL: the light plate failed for another reason:"; echo "$out"; status=1
else
    echo "ok: a light plate under the progress texts refused"
fi
# The pictures as committed pass.
"$root/tools/check_skin.sh" "$root" >/dev/null || { echo "FAIL: the committed pictures do not pass"; status=1; }
exit $status
