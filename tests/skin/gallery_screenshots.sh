#!/bin/bash
# Shows each gallery scene on the current X display, takes a screenshot of it with ImageMagick
# and checks what must be there: the window picture's green border at the window's place, the
# Chinese captions drawn (not an empty ground), the dialogs' cut corners.
#   gallery_screenshots.sh GALLERY_EXE OUTPUT_DIR SOURCE_DIR
set -euo pipefail
gallery="$1"
out="$2"
root="$3"
: "${DISPLAY:?the gallery needs an X display}"
source "$root/tools/wine-env.sh"
mkdir -p "$out"

failed=0
check() {
    if [ "$2" = yes ]; then echo "ok: $1"; else echo "FAIL: $1"; failed=$((failed + 1)); fi
}

# "r,g,b" of one pixel of a picture.
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }
# Number of distinct colours in a region WxH+X+Y.
colours() { convert "$1" -crop "$2" +repage -format "%k" info:; }

border="$(pixel "$root/resources/skin/201.png" 0 0)"

shoot() {
    local scene="$1"
    local log="$out/$scene.log"
    "$root/tools/wine-run.sh" "$gallery" "$scene" 60000 >"$log" 2>&1 &
    local pid=$!
    for _ in $(seq 1 300); do
        grep -q ready "$log" 2>/dev/null && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    sleep 0.5
    import -window root "$out/$scene-full.png"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    grep -q ready "$log"
}

for scene in welcome custom progress dialogs; do
    if ! shoot "$scene"; then
        check "$scene: the gallery showed its windows" no
        continue
    fi
    shot="$out/$scene-full.png"
    case "$scene" in
    welcome | custom | progress)
        convert "$shot" -crop 550x400+20+20 +repage "$out/$scene.png"
        check "$scene: green border at the window's corners" \
            "$([ "$(pixel "$shot" 20 20)" = "$border" ] && [ "$(pixel "$shot" 569 419)" = "$border" ] && echo yes)"
        ;;
    dialogs)
        convert "$shot" -crop 626x265+20+20 +repage "$out/$scene.png"
        ;;
    esac
done

# The Chinese captions are drawn: many colours where the text is, where the ground alone has few.
welcome="$out/welcome-full.png" custom="$out/custom-full.png" progress="$out/progress-full.png"
dialogs="$out/dialogs-full.png"
[ -f "$welcome" ] && check "welcome: consent label drawn" "$([ "$(colours "$welcome" 90x17+197+350)" -gt 8 ] && echo yes)"
[ -f "$welcome" ] && check "welcome: big button caption drawn" \
    "$([ "$(colours "$welcome" 150x40+220+230)" -gt 8 ] && echo yes)"
[ -f "$custom" ] && check "custom: \"安装到:\" label drawn" "$([ "$(colours "$custom" 55x20+70+170)" -gt 8 ] && echo yes)"
[ -f "$progress" ] && check "progress: status line drawn" "$([ "$(colours "$progress" 130x18+45+330)" -gt 5 ] && echo yes)"
[ -f "$progress" ] && check "progress: percentage drawn" "$([ "$(colours "$progress" 60x40+45+282)" -gt 5 ] && echo yes)"
if [ -f "$dialogs" ]; then
    check "dialogs: cancel question drawn" "$([ "$(colours "$dialogs" 200x20+90+60)" -gt 8 ] && echo yes)"
    # Cut corner: the screen (black) shows at the very corner, the dialog's border next to it.
    check "dialogs: top-left corner cut" "$([ "$(pixel "$dialogs" 20 20)" = "0,0,0" ] && echo yes)"
    check "dialogs: border beside the cut" "$([ "$(pixel "$dialogs" 170 20)" != "0,0,0" ] && echo yes)"
fi
echo "screenshots in $out"
[ "$failed" -eq 0 ]
