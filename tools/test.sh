#!/bin/bash
# Installs what is missing, builds both setup programs and runs every test: unit and end-to-end
# tests under Wine, the shipped 32-bit program's group (label i686) and the static checks of both
# builds. The tests run in parallel lanes (CTest's -j): lane N has its own Wine prefixes
# (build/lanes/N/wine/prefix, build/lanes/N/wine32/prefix), wineservers and Xvfb display, and
# CTest gives each test one lane at a time (tools/wine-env.sh).
#   tools/test.sh [extra ctest arguments, for example -R SilentInstall or -L i686]
#   VEMTAR_TEST_LANES=1 tools/test.sh ...   one lane: the tests one after the other
#   (default: two lanes per processor, at most 16)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
tools/install-deps.sh
tools/build.sh
source tools/wine-env.sh
# Two lanes per processor: most of a test's time is waiting (the wizard's own pace, the job's
# waits, programs starting), so two lanes per processor keep it busy; more only add contention.
lanes="${VEMTAR_TEST_LANES:-$(( 2 * $(nproc) > 16 ? 16 : 2 * $(nproc) ))}"
[[ "$lanes" =~ ^[1-9][0-9]*$ ]] || { echo "test.sh: VEMTAR_TEST_LANES must be a number, not $lanes" >&2; exit 2; }
started=$(date +%s)

xvfb_pids=()
# Ends the Wine servers of every lane's prefixes (and of the prefixes outside the lanes).
stop_wine() {
    local p
    for p in build/lanes/*/wine/prefix build/wine/prefix; do
        [ -d "$p" ] && WINEPREFIX="$(realpath "$p")" /usr/lib/wine/wineserver64 -k 2>/dev/null || true
    done
    for p in build/lanes/*/wine32/prefix build/wine32/prefix; do
        [ -d "$p" ] && (export VEMTAR_WINE32=1; source tools/wine-env.sh
                        [ -n "$VEMTAR_WINE_ROOT" ] || WINEPREFIX="$(realpath "$p")" /usr/lib/wine/wineserver64 -k 2>/dev/null) || true
    done
    # The emulation of 32-bit programs is this run's only: its binfmt entry goes with it.
    if [ -s build/i686-emulation ]; then tools/i686-emulation.sh down || true; fi
}
stop() {
    local p
    stop_wine
    for p in "${xvfb_pids[@]}"; do kill "$p" 2>/dev/null || true; done
}
trap stop EXIT

# The servers of an earlier run's lanes end before their prefixes go; a run that was killed may
# have left the emulation of 32-bit programs set up: this run chooses the way afresh. A killed
# run may also have left prefixes with shared system folders bound, here or in a test's own place.
stop_wine
vemtar_unshare_system_folders build
vemtar_remove_prefix build/lanes

# The disk this run needs, checked before it takes any: each lane's prefixes (both families)
# share the template's system folders where this machine may bind them read-only, and are whole
# copies elsewhere. Sizes measured on this machine kind; the margin covers the prefixes that
# tests make for themselves, a second build of the reproducibility check and the test outputs.
mkdir -p build/lanes
if (mkdir -p build/lanes/mount-probe/a build/lanes/mount-probe/b &&
    mount --bind build/lanes/mount-probe/a build/lanes/mount-probe/b &&
    mount -o remount,bind,ro build/lanes/mount-probe/b) 2>/dev/null; then
    shared=1; lane_mb=400
else
    shared=0; lane_mb=2900
fi
umount build/lanes/mount-probe/b 2>/dev/null || true
rm -rf --one-file-system build/lanes/mount-probe
template_mb=2700 margin_mb=3000
need_mb=$(( lanes * lane_mb + template_mb + margin_mb ))
free_mb=$(( $(df -P -k build | awk 'NR == 2 { print $4 }') / 1024 ))
if [ "$free_mb" -lt "$need_mb" ]; then
    echo "test.sh: $lanes lanes need about $((need_mb / 1024)) GB on the disk of $root/build" \
         "($lanes x $lane_mb MB a lane$([ "$shared" = 1 ] || echo ", whole copies: this machine may not bind folders")," \
         "$template_mb MB of templates, $margin_mb MB margin), but only $((free_mb / 1024)) GB are free;" \
         "free some, or run fewer lanes (VEMTAR_TEST_LANES=N)" >&2
    exit 1
fi
if [ "$shared" = 1 ]; then
    echo "lanes: $lanes, sharing the template's system folders read-only: about $((need_mb / 1024)) GB needed, $((free_mb / 1024)) GB free"
else
    echo "lanes: $lanes, whole copies of the template (this machine may not bind folders): about $((need_mb / 1024)) GB needed, $((free_mb / 1024)) GB free"
fi

# Each lane's display: Xvfb picks a free display number itself and tells it once it is ready.
# A caller's own DISPLAY serves lane 1 (and the windows of every lane, with one lane).
for lane in $(seq 1 "$lanes"); do
    mkdir -p "build/lanes/$lane"
    if [ "$lane" = 1 ] && [ -n "${DISPLAY:-}" ]; then
        echo "$DISPLAY" >"build/lanes/$lane/display"
        continue
    fi
    exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null & echo "pid $!")
    read -r _ pid <&3
    read -r display <&3
    exec 3<&-
    xvfb_pids+=("$pid")
    echo ":$display" >"build/lanes/$lane/display"
done
# CTest's view of the lanes: one "lanes" resource with a slot each.
{
    echo '{ "version": { "major": 1, "minor": 0 }, "local": [ { "lanes": ['
    for lane in $(seq 1 "$lanes"); do
        echo "    { \"id\": \"$lane\", \"slots\": 1 }$([ "$lane" = "$lanes" ] || echo ,)"
    done
    echo '] } ] }'
} >build/lanes/resources.json

# Ends the server of a template prefix (its registry on disk) before anything copies it.
#   end_template_server PREFIX [1 for a 32-bit one]
end_template_server() {
    (export VEMTAR_WINEPREFIX="$1" VEMTAR_WINE32="${2:-0}"; source tools/wine-env.sh
     vemtar_wine /usr/lib/wine/wineserver64 -k; vemtar_wine /usr/lib/wine/wineserver64 -w) 2>/dev/null || true
}

# Wine's first boot of a prefix, once: every lane's prefix, and each prefix a test makes for
# itself, is a copy of this one (tools/wine-prefix.sh).
export VEMTAR_PREFIX_TEMPLATE="$root/build/lanes/template/wine/prefix"
VEMTAR_WINEPREFIX="$VEMTAR_PREFIX_TEMPLATE" VEMTAR_PREFIX_TEMPLATE="" tools/wine-prefix.sh \
    >build/lanes/template.log 2>&1 || { cat build/lanes/template.log >&2; exit 1; }
end_template_server "$VEMTAR_PREFIX_TEMPLATE"
# What the lanes share must come out of the run as it went in.
shared_digest() {
    local folder
    for folder in "${VEMTAR_SHARED_SYSTEM_FOLDERS[@]}"; do
        [ -d "$1/$folder" ] || continue
        (cd "$1/$folder" && find . -print0 | sort -z | xargs -0 -r stat -c '%n %s %a' --; \
         find . -type f -print0 | sort -z | xargs -0 -r sha256sum --) | sed "s|^|$folder |"
    done | sha256sum | cut -d' ' -f1
}
shared_digest "$VEMTAR_PREFIX_TEMPLATE" >build/lanes/template/wine.digest
# Every lane's prefix at once; CTest itself (discovering the tests) works in lane 1.
for lane in $(seq 1 "$lanes"); do
    VEMTAR_LANE=$lane tools/wine-prefix.sh >"build/lanes/$lane/prefix.log" 2>&1 &
done
for job in $(jobs -p); do wait "$job" || { cat build/lanes/*/prefix.log >&2; exit 1; }; done
export VEMTAR_LANE=1 DISPLAY="$(cat build/lanes/1/display)"
# The shipped 32-bit program's way to run here (chosen now, one line on it) when tests of its
# group are among those asked for. Its probe runs in the 32-bit template prefix; each lane's
# 32-bit prefix, made when the lane first needs it, is a copy of that one.
# (grep reads the whole list: with -q it stops early, and ctest's broken pipe fails the condition)
if ctest --preset x86_64 -N "$@" 2>/dev/null | grep ' i686\.' >/dev/null; then
    export VEMTAR_PREFIX32_TEMPLATE="$root/build/lanes/template/wine32/prefix"
    VEMTAR_WINE32_PREFIX="$VEMTAR_PREFIX32_TEMPLATE" VEMTAR_PREFIX32_TEMPLATE="" tools/wine32-prefix.sh
    end_template_server "$VEMTAR_PREFIX32_TEMPLATE" 1
    if [ -d "$VEMTAR_PREFIX32_TEMPLATE/drive_c" ]; then
        # Half of the 32-bit template's system folders are the 64-bit one's files byte for
        # byte: one copy of each on the disk (nothing writes a template once it is booted).
        for folder in "${VEMTAR_SHARED_SYSTEM_FOLDERS[@]}"; do
            [ -d "$VEMTAR_PREFIX32_TEMPLATE/$folder" ] || continue
            (cd "$VEMTAR_PREFIX32_TEMPLATE/$folder" && find . -type f -print0) | while IFS= read -r -d '' file; do
                same="$VEMTAR_PREFIX_TEMPLATE/$folder/$file"
                if [ -f "$same" ] && [ ! -L "$same" ] && cmp -s "$same" "$VEMTAR_PREFIX32_TEMPLATE/$folder/$file"; then
                    ln -f "$same" "$VEMTAR_PREFIX32_TEMPLATE/$folder/$file"
                fi
            done
        done
        shared_digest "$VEMTAR_PREFIX32_TEMPLATE" >build/lanes/template/wine32.digest
    fi
fi
prepared=$(date +%s)

# Under emulation the 32-bit group is slow: its core runs, the whole group only when the
# arguments name it (tools/test.sh -L i686).
selection=()
if [ -s build/i686-emulation ] && [[ "$*" != *i686* ]]; then
    selection=(-LE i686-whole)
    echo "i686 tests: under emulation only the group's core runs here; the whole group: tools/test.sh -L i686"
fi

# A test that fails counts at once; only a Wine process that never started is tried again
# (tools/wine-run.sh logs each such try).
set +e
ctest --preset x86_64 -j "$lanes" --resource-spec-file "$root/build/lanes/resources.json" "${selection[@]}" "$@"
code=$?
set -e
ended=$(date +%s)
# A failed test's own words again at the very end, where a log cut short in the middle still
# shows them: its last lines (the failed checks and what the wrapper said), at most five tests.
if [ "$code" != 0 ] && [ -s build/x86_64/Testing/Temporary/LastTestsFailed.log ]; then
    cut -d: -f2- build/x86_64/Testing/Temporary/LastTestsFailed.log | head -n 5 | while read -r name; do
        echo "--- $name, its last lines:"
        awk -v name="$name" '
            / Testing: / { t = " Testing: " name; take = (substr($0, length($0) - length(t) + 1) == t) }
            take && /^<end of output>/ { take = 0 }
            take == 2 { print }
            take == 1 && /^Output:/ { getline; take = 2 }' \
            build/x86_64/Testing/Temporary/LastTest.log | grep -v '^\s*$' | tail -n 25
    done
fi
echo "tests: $((ended - prepared)) s in $lanes lanes (set-up before them $((prepared - started)) s: displays, prefixes, the 32-bit way)"
# No prefix may have gained a drive for the machine's root while the tests ran.
mapped="$(find build -path '*/dosdevices/z:' 2>/dev/null)"
if [ -n "$mapped" ]; then
    echo "FAIL: a prefix maps the machine's root: $mapped"
    exit 1
fi
# The shared system folders are the templates' bytes still.
for family in wine wine32; do
    [ -s "build/lanes/template/$family.digest" ] || continue
    if [ "$(shared_digest "build/lanes/template/$family/prefix")" != "$(cat "build/lanes/template/$family.digest")" ]; then
        echo "FAIL: the shared system folders of build/lanes/template/$family/prefix changed during the run"
        code=1
    fi
done
# A green run leaves no prefixes behind; a failed one keeps them for a look.
stop_wine
lanes_mb=$(vemtar_disk_mb build/lanes)
if [ "$code" = 0 ]; then
    vemtar_remove_prefix build/lanes
    echo "lanes: every test passed; removed the lanes' prefixes (build/lanes), $lanes_mb MB freed"
else
    echo "lanes: kept for a look at the failures: $root/build/lanes, $lanes_mb MB (tools/test.sh removes them at its next start)"
fi
exit "$code"
