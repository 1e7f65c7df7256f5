#!/bin/bash
# Benchmarks of the setup program, all cases alternating in one run over several rounds:
# extraction alone against a native and a Wine-side copy of the same tree and Wine's own start
# cost, the whole silent install (wall time against its fixed waits, peak memory), the wizard's
# start, and the executables' make-up.
#   bench/run.sh [-r ROUNDS] [X86_64_BUILD [I686_BUILD]]     default: 5, build/x86_64, build/i686
#   bench/run.sh --size [X86_64_BUILD [I686_BUILD]]           only the executables' make-up: both
#                                                             setup targets built, no Wine
#   bench/run.sh --sizes [-r ROUNDS]                          the setup program at four payload
#                                                             sizes (bench/sizes.sh; BENCH_BASELINE
#                                                             adds an earlier build's sample edition)
#   bench/run.sh --compression [-r ROUNDS]                    the compressed payload against the
#                                                             stored one and NSIS's on a
#                                                             product-like tree (bench/compression.sh)
# BENCH_CASES names the cases to run (default: all, see "cases" below).
# BENCH_JOBS sets the build's parallel jobs (default 1).
# The prefix is VEMTAR_WINEPREFIX (default build/bench-wine/prefix), made afresh. Without DISPLAY
# an Xvfb of its own is started. Results go to stdout and to build/bench-wine/results.txt.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

if [ "${1:-}" = "--sizes" ]; then shift; exec bench/sizes.sh "$@"; fi
if [ "${1:-}" = "--compression" ]; then shift; exec bench/compression.sh "$@"; fi
rounds=5
size_only=0
if [ "${1:-}" = "-r" ]; then rounds="$2"; shift 2; fi
if [ "${1:-}" = "--size" ]; then size_only=1; shift; fi
b64="$(realpath -m "${1:-build/x86_64}")"
b32="$(realpath -m "${2:-build/i686}")"
export VEMTAR_WINEPREFIX="${VEMTAR_WINEPREFIX:-$root/build/bench-wine/prefix}"
work="$(dirname "$VEMTAR_WINEPREFIX")"
mkdir -p "$work"

# What it needs: GNU time; the builds (tools/build.sh on a fresh machine).
if [ ! -x /usr/bin/time ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends time || {
        DEBIAN_FRONTEND=noninteractive apt-get update -q
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends time
    }
fi
if [ ! -f "$b64/CMakeCache.txt" ] || [ ! -f "$b32/CMakeCache.txt" ]; then
    tools/install-deps.sh
    tools/build.sh
fi
# BENCH_NO_BUILD=1 measures the folders as they are (for example a saved earlier build).
if [ "$size_only" = 1 ]; then
    if [ "${BENCH_NO_BUILD:-0}" != 1 ]; then
        cmake --build "$b64" -j "${BENCH_JOBS:-1}" --target setup
        cmake --build "$b32" -j "${BENCH_JOBS:-1}" --target setup
    fi
    bench/code_overhead.py "x86_64=$b64/setup.exe" "i686=$b32/setup.exe"
    exit
fi
if [ "${BENCH_NO_BUILD:-0}" != 1 ]; then
    jobs="${BENCH_JOBS:-1}"
    cmake -S . -B "$b64" >/dev/null   # a folder configured before bench/ existed learns of it
    cmake --build "$b64" -j "$jobs" --target setup sample_program extract_bench wizard_bench
    cmake --build "$b32" -j "$jobs" --target setup
fi

xvfb_pid=
cleanup() {
    /usr/lib/wine/wineserver64 -k 2>/dev/null || true
    /usr/lib/wine/wineserver64 -w 2>/dev/null || true
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
if [ -z "${DISPLAY:-}" ]; then
    exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null & echo "pid $!")
    read -r _ xvfb_pid <&3
    read -r display <&3
    export DISPLAY=":$display"
fi
# The prefix maps the folder of the builds as a drive of its own (no drive for the machine's root).
export VEMTAR_BUILD_ROOT="${VEMTAR_BUILD_ROOT:-$(dirname "$b64")}"
source tools/wine-env.sh
trap cleanup EXIT
tools/wine-prefix.sh "$VEMTAR_WINEPREFIX" >/dev/null

wine=/usr/lib/wine/wine64
drive_c="$WINEPREFIX/drive_c"
targets="$drive_c/bench"
tree="$b64/sample-tree"
winpath() { vemtar_wine_path "$1"; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
data="$work/samples.txt"
: >"$data"
record() { echo "$1 $2" >>"$data"; }

# Everything the cases read is cached before timing: the tree, the programs, Wine itself.
cat "$tree"/* "$tree"/*/* "$tree"/*/*/* "$b64/setup.exe" "$b64/bench/extract_bench.exe" >/dev/null 2>&1 || true
"$wine" "$b64/sample/vemtar_stand_in.exe" </dev/null >/dev/null 2>&1

timed() {  # name command...: wall milliseconds of the command
    local name="$1"; shift
    sync
    local start end
    start=$(now_ms)
    "$@" </dev/null >"$work/last.out" 2>"$work/last.err"
    end=$(now_ms)
    record "$name" $((end - start))
}

case_cp() { timed copy_native cp -r "$tree" "$targets/cp"; }
case_xcopy() { timed copy_wine "$wine" xcopy /e /i /q "$(winpath "$tree")" 'C:\bench\xcopy'; }
case_empty() { timed wine_empty "$wine" "$b64/sample/vemtar_stand_in.exe"; }
case_extract() {
    timed extract_process "$wine" "$b64/bench/extract_bench.exe" 'C:\bench\extract'
    record extract_self "$(tr -d '\r' <"$work/last.out")"
}
# The ways of overlapping the file system's round trips that were not taken into the program
# (bench/extraction_candidates.h), each alone, against the engine's plain sequence in the same
# rounds: "extract_plain" is the program's ExtractAllPayload again, timed beside them.
extract_variant() {  # name option...
    local name="$1"; shift
    timed "extract_${name}_process" "$wine" "$b64/bench/extract_bench.exe" 'C:\bench\extract' "$@"
    record "extract_$name" "$(tr -d '\r' <"$work/last.out")"
}
case_extract_plain() { extract_variant plain; }
case_extract_close() { extract_variant close close; }
case_extract_prepare() { extract_variant prepare prepare; }
case_extract_prefetch() { extract_variant prefetch prefetch; }
case_extract_touch() { extract_variant touch touch; }
case_wizard() {
    timed wizard_process "$wine" "$b64/bench/wizard_bench.exe" "$(winpath "$b64/setup.exe")"
    read -r window alpha < <(tr -d '\r' <"$work/last.out")
    if [ "$window" != fail ]; then record wizard_window "$window"; record wizard_fade "$alpha"; fi
}
case_silent() {
    local dir="$targets/silent" trace="$targets/trace.txt"
    sync
    local start end
    start=$(date +%s%N)
    VEMTAR_SAMPLE_TRACE='C:\bench\trace.txt' /usr/bin/time -v -o "$work/time.txt" \
        "$wine" "$b64/setup.exe" /verysilent x 'C:\bench\silent' 0 0 </dev/null >/dev/null 2>&1 || true
    end=$(date +%s%N)
    record silent_wall $(( (end - start) / 1000000 ))
    record silent_rss_kb "$(awk -F': ' '/Maximum resident/ {print $2}' "$work/time.txt")"
    # The job's stages from file times (ns): the first and last payload file written, the last
    # file of the job (uninstall data, channel id, install log).
    local first last jobend
    first=$(cd "$dir" && tr -d '\r' <"$b64/generated/payload.lst" | xargs -d '\n' stat -c %.9Y 2>/dev/null | sort -n | head -1)
    last=$(cd "$dir" && tr -d '\r' <"$b64/generated/payload.lst" | xargs -d '\n' stat -c %.9Y 2>/dev/null | sort -n | tail -1)
    jobend=$( (find "$dir" -type f -exec stat -c %.9Y {} +; stat -c %.9Y "$drive_c/windows/install.log") | sort -n | tail -1)
    # The stand-in programs append a line when started: the trace file is born with the start
    # report's line and last written by the install report's.
    local traced
    traced=$(stat -c '%.9W %.9Y' "$trace")
    python3 - "$start" "$end" "$first" "$last" "$jobend" $traced >>"$data" <<'EOF'
import math, sys
start, end = int(sys.argv[1]) / 1e6, int(sys.argv[2]) / 1e6
first, last, jobend, report_start, report_install = (float(x) * 1e3 for x in sys.argv[3:8])
print("silent_start_report_line", round(report_start - start))
print("silent_install_report_line", round(report_install - last))
print("silent_after_install_report", round(jobend - report_install))
sleep = 1000.0                     # after the stale removal, before the payload
after_uninstall_data = 200.0       # after the uninstall data file is written, before the log is closed
job_start = first - sleep          # the stale removal of a fresh folder takes no time
job = jobend - job_start           # the install job thread, its sleeps included
wake = job_start + math.ceil(job / 1000.0) * 1000.0   # the once-a-second poll that sees it done
poll_wait = max(0.0, wake - jobend)
fixed = sleep + after_uninstall_data + poll_wait
print("silent_before_job", round(job_start - start))
print("silent_extract", round(last - first))
print("silent_job_work", round(job - sleep - after_uninstall_data))
print("silent_poll_wait", round(poll_wait))
print("silent_fixed_waits", round(fixed))
print("silent_after_poll", round(end - wake))
print("silent_remainder", round((end - start) - fixed))
EOF
}

# BENCH_CASES picks cases, for example "cp extract extract_plain extract_close".
read -r -a cases <<<"${BENCH_CASES:-cp xcopy extract empty silent wizard extract_plain extract_close extract_prepare extract_prefetch extract_touch}"
for round in $(seq 1 "$rounds"); do
    # Rotate the order each round so no case always follows the same one.
    n=${#cases[@]}
    for k in $(seq 0 $((n - 1))); do
        rm -rf "$targets"
        mkdir -p "$targets"
        "case_${cases[$(( (k + round) % n ))]}"
    done
    echo "round $round of $rounds done" >&2
done
rm -rf "$targets"

sizes() {  # build: one line of the executable's make-up in bytes
    /usr/bin/python3 - "$1/setup.exe" "$root/tools" <<'EOF'
import os, sys
import pefile
sys.path.insert(0, sys.argv[2])
from pe_resources import read_resources
exe = sys.argv[1]
total = os.path.getsize(exe)
by = {"IVT": 0, "PNG": 0, "EXE": 0}
other = 0
for rtype, rid, lang, size in read_resources(exe):
    if rtype in by: by[rtype] += size
    else: other += size
code = total - by["IVT"] - by["PNG"] - by["EXE"]
# File-alignment padding: the part of each section's file space beyond its contents.
sections = pefile.PE(exe, fast_load=True).sections
padding = sum(max(0, s.SizeOfRawData - s.Misc_VirtualSize) for s in sections)
print(total, by["IVT"], by["PNG"], by["EXE"], other, code, padding)
EOF
}
read -r t64 p64 g64 e64 o64 c64 a64 < <(sizes "$b64")
read -r t32 p32 g32 e32 o32 c32 a32 < <(sizes "$b32")

python3 - "$data" "$rounds" "$b64" "$b32" "$t64 $p64 $g64 $e64 $o64 $c64 $a64" "$t32 $p32 $g32 $e32 $o32 $c32 $a32" <<'EOF' | tee "$work/results.txt"
import statistics, sys
samples = {}
for line in open(sys.argv[1]):
    name, value = line.split()
    samples.setdefault(name, []).append(float(value))
med = lambda n: statistics.median(samples[n]) if n in samples else float("nan")
def row(label, name, unit="ms"):
    v = samples.get(name, [])
    if not v:
        print(f"| {label} | - | - | - | {unit} |"); return
    print(f"| {label} | {statistics.median(v):.0f} | {min(v):.0f} | {max(v):.0f} | {unit} |")
print(f"Rounds: {sys.argv[2]}; builds {sys.argv[3]} and {sys.argv[4]}\n")
print("| Case | median | min | max | unit |\n| --- | ---: | ---: | ---: | --- |")
row("Extraction alone (ExtractAllPayload, timed inside)", "extract_self")
row("Extraction bench process (Wine start included)", "extract_process")
row("(a) native cp -r of the tree", "copy_native")
row("(b) Wine xcopy /e /i /q of the tree", "copy_wine")
row("(c) empty Wine process", "wine_empty")
row("Silent install, wall", "silent_wall")
row("  before the job (Wine start, start report)", "silent_before_job")
row("  of it: start report's line written, from process start", "silent_start_report_line")
row("  job's own work (stale removal to last step, its two sleeps excluded)", "silent_job_work")
row("  of it: payload extraction (first to last file)", "silent_extract")
row("  of it: install report's line written, from the last payload file", "silent_install_report_line")
row("  of it: install report's line to the job's last file (the 200 ms sleep included)", "silent_after_install_report")
row("  fixed waits (1000 ms and 200 ms sleeps + polling wait)", "silent_fixed_waits")
row("  of it: polling wait after the job ended", "silent_poll_wait")
row("  after the poll (exit)", "silent_after_poll")
row("  remainder above the fixed waits", "silent_remainder")
row("Silent install peak RSS (wine64 process)", "silent_rss_kb", "KiB")
row("Wizard: welcome window found", "wizard_window")
row("Wizard: first visible fade step (alpha > 0)", "wizard_fade")
print("\n| Extraction alone, each way against the plain sequence (same rounds) | median | min | max | median / plain | median of the rounds' ratios to plain |\n| --- | ---: | ---: | ---: | ---: | ---: |")
plain = samples.get("extract_plain", [])
for label, name in [("plain sequence (ExtractAllPayload)", "extract_plain"), ("(a) files closed on the thread pool", "extract_close"),
                    ("(b) next entry prepared on the thread pool", "extract_prepare"),
                    ("(c) next resource prefetched (PrefetchVirtualMemory)", "extract_prefetch"),
                    ("(c') next resource's pages touched on the thread pool", "extract_touch"),
                    ("ExtractAllPayload in the extraction case above", "extract_self")]:
    v = samples.get(name, [])
    if not v or not plain:
        continue
    paired = [a / b for a, b in zip(v, plain)]
    print(f"| {label} | {statistics.median(v):.0f} | {min(v):.0f} | {max(v):.0f} | "
          f"{statistics.median(v) / statistics.median(plain):.2f} | {statistics.median(paired):.2f} |")
cp = med("copy_native")
print("\n| Ratio to native cp -r (medians) | ratio |\n| --- | ---: |")
for label, name in [("extraction alone", "extract_self"), ("extraction alone, plain sequence", "extract_plain"), ("extraction process incl. Wine start", "extract_process"),
                    ("Wine xcopy (process)", "copy_wine"), ("empty Wine process", "wine_empty")]:
    print(f"| {label} | {med(name) / cp:.2f} |")
print(f"| extraction process minus empty Wine process | {(med('extract_process') - med('wine_empty')) / cp:.2f} |")
print(f"| Wine xcopy minus empty Wine process | {(med('copy_wine') - med('wine_empty')) / cp:.2f} |")
exe64 = [int(x) for x in sys.argv[5].split()]
exe32 = [int(x) for x in sys.argv[6].split()]
rss = med("silent_rss_kb")
print(f"\nSilent install peak RSS {rss / 1024:.1f} MiB; the mapped x86_64 setup.exe is {exe64[0] / 1048576:.1f} MiB of it at most "
      f"(payload pages become resident as they are written), leaving {(rss * 1024 - exe64[0]) / 1048576:.1f} MiB for Wine and the program.")
print("\n| Goal | figure | met |\n| --- | --- | --- |")
r = med("extract_self") / cp
print(f"| extraction within 2x of native cp -r | {r:.2f}x | {'yes' if r <= 2 else 'no'} |")
rem = med("silent_remainder")
print(f"| silent install <= fixed waits + 0.5 s | wall {med('silent_wall'):.0f} ms, fixed waits {med('silent_fixed_waits'):.0f} ms, "
      f"remainder {rem:.0f} ms | {'yes' if rem <= 500 else 'no'} |")
# The job also waits for the two programs it starts (start and install report); each is a stand-in
# that only starts and ends, so its wait is about one empty Wine process.
started = 2 * med("wine_empty")
print(f"| the same, the waits for the two started programs (2 x empty Wine process, {started:.0f} ms) counted as fixed | "
      f"remainder {rem - started:.0f} ms, of it setup.exe's own Wine start about {med('wine_empty'):.0f} ms | {'yes' if rem - started <= 500 else 'no'} |")
EOF
# The executables' make-up: the code overhead of both builds and the sections it is made of.
echo | tee -a "$work/results.txt"
bench/code_overhead.py "x86_64=$b64/setup.exe" "i686=$b32/setup.exe" | tee -a "$work/results.txt"
