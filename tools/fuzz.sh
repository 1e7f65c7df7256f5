#!/bin/bash
# Builds the native fuzz targets (fuzz/) with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer and runs each one in turn, starting from its seed corpus.
#   tools/fuzz.sh [RUNS | SECONDSs] [TARGET...]
# RUNS executions per target (default 10000000), or SECONDS with an "s" suffix (for example
# 60s). A finding stops the script; the crashing input is left in build/fuzz/findings/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
limit="${1:-10000000}"
shift || true

if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    version="$(apt-cache search --names-only '^libclang-rt-[0-9]+-dev$' | sed 's/^libclang-rt-\([0-9]*\)-dev.*/\1/' | sort -n | tail -1)"
    apt-get install -y -qq "clang-$version" "libclang-rt-$version-dev" cmake make >/dev/null
    ln -sf "/usr/bin/clang++-$version" /usr/local/bin/clang++
fi

# The edition's literals the product's sources include come from the build tool make_edition.
(cd "$root" && cmake --preset host >/dev/null && cmake --build --preset host -j2 >/dev/null)

build="$root/build/fuzz"
cmake -S "$root/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 >/dev/null

case "$limit" in
    *s) budget=(-max_total_time="${limit%s}") ;;
    *) budget=(-runs="$limit") ;;
esac
targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
    targets=($(cd "$root/fuzz/corpus" && ls))
fi

mkdir -p "$build/findings"
for target in "${targets[@]}"; do
    # The committed seeds stay as they are: new inputs go to a working corpus.
    work="$build/corpus/$target"
    mkdir -p "$work"
    log="$build/$target.log"
    if ! "$build/$target" "${budget[@]}" -print_final_stats=1 -artifact_prefix="$build/findings/$target-" \
        "$work" "$root/fuzz/corpus/$target" >"$log" 2>&1; then
        tail -40 "$log"
        echo "$target: FINDING (see $log)"
        exit 1
    fi
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
    speed="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")"
    cov="$(grep -o 'cov: [0-9]*' "$log" | tail -1)"
    features="$(grep -o 'ft: [0-9]*' "$log" | tail -1)"
    echo "$target: $runs runs, $speed exec/s, $cov, $features, corpus $(ls "$work" | wc -l) inputs"
done
