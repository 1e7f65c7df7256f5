#!/bin/bash
# The cost of size: the setup program at four payload sizes, each case alternating with the
# others in one run. Per size: the extraction (first payload file created to the last one's last
# write, from the files' times), Wine's xcopy of the same tree into the same prefix (measured the
# same way), their ratio, the silent install's wall time, the wizard's time to its welcome window,
# and the setup process's peak private and file-backed memory.
#   bench/sizes.sh [-r ROUNDS]      default 5 rounds after one warm-up round (not counted)
# Sizes: the sample edition (build/x86_64), 20,000 files of 1-20 KiB, 300 MB in 200 files and one
# file of 1 GiB; the trees (bench/make_size_tree.py) and their editions (x86_64, no tests) are made
# once in build/bench-sizes and reused. BENCH_SIZES picks some, for example "sample large".
# BENCH_BASELINE=path/to/setup.exe adds the sample edition of an earlier build as the case
# "sample-before", alternated with the others in the same rounds, and the ratio of the medians.
# Results: every round and the medians, on stdout and in build/bench-sizes/results.txt.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
rounds=5
if [ "${1:-}" = "-r" ]; then rounds="$2"; shift 2; fi
read -r -a sizes <<<"${BENCH_SIZES:-sample small-files medium large}"
if [ -n "${BENCH_BASELINE:-}" ]; then sizes+=(sample-before); fi
work="$root/build/bench-sizes"
mkdir -p "$work"

# What it needs: the builds, and an edition of each tree.
if [ ! -f build/x86_64/setup.exe ] || [ ! -f build/x86_64/bench/wizard_bench.exe ]; then
    tools/install-deps.sh
    tools/build.sh
fi
edition() {  # kind: the setup.exe that carries it
    case "$1" in
    sample) echo "$root/build/x86_64/setup.exe" ;;
    sample-before) realpath "$BENCH_BASELINE" ;;
    *) echo "$work/$1/setup.exe" ;;
    esac
}
for kind in "${sizes[@]}"; do
    [ "$kind" = sample ] || [ "$kind" = sample-before ] && continue
    python3 bench/make_size_tree.py "$kind" "$work/trees/$kind"
    tests/scripts/plain_edition.sh "$root" "$work/trees/$kind.edition.txt" "$work/trees/$kind"
    cmake --preset x86_64 -B "$work/$kind" -DVEMTAR_TESTS=OFF -DVEMTAR_CUSTOM_TREE="$work/trees/$kind" \
        -DVEMTAR_EDITION="$work/trees/$kind.edition.txt" >/dev/null
    cmake --build "$work/$kind" -j "$(nproc)" --target setup >/dev/null
done
tree_of() {  # kind: its product tree
    case "$1" in
    sample | sample-before) realpath "$root/build/x86_64/sample-tree" ;;
    *) echo "$work/trees/$1" ;;
    esac
}

# A prefix of its own, and a display of its own when there is none.
export VEMTAR_WINEPREFIX="$work/wine/prefix"
export VEMTAR_BUILD_ROOT="$root/build"
source tools/wine-env.sh
xvfb_pid=
cleanup() {
    /usr/lib/wine/wineserver64 -k 2>/dev/null || true
    /usr/lib/wine/wineserver64 -w 2>/dev/null || true
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
    exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null & echo "pid $!")
    read -r _ xvfb_pid <&3
    read -r display <&3
    exec 3<&-
    export DISPLAY=":$display"
fi
tools/wine-prefix.sh "$VEMTAR_WINEPREFIX" >/dev/null
wine=/usr/lib/wine/wine64
drive_c="$WINEPREFIX/drive_c"
targets="$drive_c/bench"
data="$work/samples.txt"
: >"$data"
round=0
record() { [ "$round" -gt 0 ] && echo "$1 $2 $3 $round" >>"$data"; return 0; }   # size case value round

# The writing of a tree's files below a folder: from the first one created to the last write of
# any, in ms, and that last write (s since the epoch), from birth and change times (xcopy gives
# each copy its source's write time, so that one says nothing). Files that are not the tree's
# (the job's own, after the payload) are left out.
write_span() {  # tree folder
    (cd "$2" && find . -type f -exec stat -c '%n	%.9W	%.9Z' {} +) | python3 -c '
import os, sys
tree = sys.argv[1]
names = {os.path.relpath(os.path.join(top, n), tree) for top, _, files in os.walk(tree) for n in files}
first, last = None, 0.0
for line in sys.stdin:
    name, born, changed = line.rstrip("\n").split("\t")
    name = os.path.normpath(name)
    if name not in names:
        continue
    born, changed = float(born), float(changed)
    if born <= 0:
        born = changed   # a file system without birth times
    first = born if first is None else min(first, born)
    last = max(last, changed)
print(round((last - (first or last)) * 1000), f"{last:.6f}")' "$1"
}

# Runs a Windows program, sampling its process's resident memory every 10 ms: prints the wall
# time in ms and the peak private (RssAnon) and file-backed (RssFile) KiB.
run_sampled() {
    local start end pid anon=0 file=0 a f
    start=$(date +%s%N)
    "$@" </dev/null >/dev/null 2>&1 &
    pid=$!
    while kill -0 "$pid" 2>/dev/null; do
        read -r a f < <(awk '/^RssAnon/ { a = $2 } /^RssFile/ { f = $2 } END { print a + 0, f + 0 }' "/proc/$pid/status" 2>/dev/null || echo "0 0")
        [ "$a" -gt "$anon" ] && anon=$a
        [ "$f" -gt "$file" ] && file=$f
        sleep 0.01
    done
    wait "$pid" || true
    end=$(date +%s%N)
    echo "$(( (end - start) / 1000000 )) $anon $file"
}

case_silent() {  # kind
    local exe
    exe="$(vemtar_wine_path "$(edition "$1")")"
    sync
    read -r wall anon file _ < <(run_sampled "$wine" "$exe" /verysilent x 'C:\bench\silent' 0 0)
    read -r span last < <(write_span "$(tree_of "$1")" "$targets/silent")
    record "$1" silent_wall "$wall"
    record "$1" extraction "$span"
    # After the writing: the job's later steps, to its last file (the install log; the job's end
    # is seen by a once-a-second poll, so the process's end says little).
    local job_end
    job_end=$( (find "$targets/silent" -type f -exec stat -c %.9Z {} +; stat -c %.9Z "$drive_c/windows/install.log") | sort -n | tail -1)
    record "$1" after_writing "$(python3 -c "print(round(($job_end - $last) * 1000))")"
    record "$1" private_kb "$anon"
    record "$1" file_backed_kb "$file"
}
case_xcopy() {  # kind
    local tree
    tree="$(vemtar_wine_path "$(tree_of "$1")")"
    sync
    "$wine" xcopy /e /i /q "$tree" 'C:\bench\xcopy' </dev/null >/dev/null 2>&1
    read -r span _ < <(write_span "$(tree_of "$1")" "$targets/xcopy")
    record "$1" xcopy "$span"
}
case_wizard() {  # kind
    local out
    sync
    out="$("$wine" "$root/build/x86_64/bench/wizard_bench.exe" "$(vemtar_wine_path "$(edition "$1")")" </dev/null 2>/dev/null | tr -d '\r')"
    read -r window _ <<<"$out"
    [ "$window" != fail ] && record "$1" wizard_window "$window"
    return 0
}
# The trees are cached before timing, as a user's download would be.
for kind in "${sizes[@]}"; do cat "$(edition "$kind")" >/dev/null; done

cases=(silent xcopy wizard)
steps=()
for kind in "${sizes[@]}"; do for c in "${cases[@]}"; do steps+=("$c $kind"); done; done
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)" | tee "$work/load.txt"
for round in $(seq 0 "$rounds"); do
    # Rotate the order each round so no case always follows the same one.
    n=${#steps[@]}
    for k in $(seq 0 $((n - 1))); do
        read -r c kind <<<"${steps[$(( (k + round * 5) % n ))]}"
        rm -rf "$targets"
        mkdir -p "$targets"
        "case_$c" "$kind"
    done
    if [ "$round" = 0 ]; then echo "warm-up round done" >&2; else echo "round $round of $rounds done" >&2; fi
done
rm -rf "$targets"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)" | tee -a "$work/load.txt"

python3 - "$data" "$rounds" "$work/load.txt" "${sizes[@]}" <<'PY' | tee "$work/results.txt"
import statistics, sys
data, rounds, load, kinds = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4:]
samples = {}
for line in open(data):
    kind, name, value, rnd = line.split()
    samples.setdefault((kind, name), []).append(float(value))
med = lambda k, n: statistics.median(samples[(k, n)]) if samples.get((k, n)) else float("nan")
print(f"Rounds: {rounds} after one warm-up round; {' '.join(l.strip() for l in open(load))}\n")
print("| Size | case | median | every round | unit |\n| --- | --- | ---: | --- | --- |")
for kind in kinds:
    for name, unit in [("extraction", "ms"), ("xcopy", "ms"), ("silent_wall", "ms"), ("after_writing", "ms"), ("wizard_window", "ms"),
                       ("private_kb", "KiB"), ("file_backed_kb", "KiB")]:
        v = samples.get((kind, name), [])
        if v:
            print(f"| {kind} | {name} | {statistics.median(v):.0f} | {' '.join(f'{x:.0f}' for x in v)} | {unit} |")
print("\n| Size | extraction / xcopy (medians) | slowest extraction / xcopy median | goal (1.15x, 1.3x) |\n| --- | ---: | ---: | --- |")
for kind in kinds:
    x = med(kind, "xcopy")
    e = samples.get((kind, "extraction"), [])
    if not e or x != x:
        continue
    ratio, slowest = statistics.median(e) / x, max(e) / x
    print(f"| {kind} | {ratio:.2f} | {slowest:.2f} | {'met' if ratio <= 1.15 and slowest <= 1.3 else 'not met'} |")
if samples.get(("sample", "extraction")) and samples.get(("sample-before", "extraction")):
    now, before = med("sample", "extraction"), med("sample-before", "extraction")
    print(f"\nSample edition, this build against the earlier one (same rounds): extraction {now:.0f} ms against "
          f"{before:.0f} ms, {now / before:.2f}x; silent install {med('sample', 'silent_wall'):.0f} ms against "
          f"{med('sample-before', 'silent_wall'):.0f} ms")
PY
