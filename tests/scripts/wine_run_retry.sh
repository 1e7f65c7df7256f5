#!/bin/bash
# The test wrapper tries a program again only when its Wine process never started (a failure
# within a second, nothing printed); every other failure counts the first time. A stand-in
# loader plays each kind of run and counts how often it was started.
#   wine_run_retry.sh SOURCE_DIR
set -uo pipefail
root="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export VEMTAR_WINEPREFIX="$work/prefix" VEMTAR_WINE_LOADER="$work/loader"
mkdir -p "$work/prefix/drive_c"   # an existing prefix: the wrapper makes none
# The loader's first argument names the behaviour of its first start; later starts succeed.
cat >"$work/loader" <<'LOADER'
#!/bin/bash
n=$(( $(cat "$WINEPREFIX/starts" 2>/dev/null || echo 0) + 1 ))
echo "$n" >"$WINEPREFIX/starts"
if [ "$n" -gt 1 ]; then echo "[  PASSED  ] 1 test."; exit 0; fi
case "$1" in
unstarted) exit 5 ;;
failed) echo "[  FAILED  ] 1 test"; exit 1 ;;
failed-on-stderr) echo "wine: could not load the program" >&2; exit 53 ;;
slow-silent) sleep 1.2; exit 1 ;;
passed) echo "[  PASSED  ] 1 test."; exit 0 ;;
esac
LOADER
chmod +x "$work/loader"

passed=0 failed=0
# behaviour, option, expected exit code, expected starts, expected retry lines
while read -r behaviour option code starts retries; do
    rm -f "$work/prefix/starts"
    [ "$option" = - ] && option=""
    # shellcheck disable=SC2086
    "$root/tools/wine-run.sh" $option "$behaviour" >"$work/out" 2>"$work/err"
    got_code=$?
    got_starts=$(cat "$work/prefix/starts")
    got_retries=$(grep -c 'did not start' "$work/err")
    if [ "$got_code/$got_starts/$got_retries" = "$code/$starts/$retries" ]; then
        passed=$((passed + 1)); echo "ok: $behaviour ${option:-(no option)}"
    else
        failed=$((failed + 1))
        echo "FAIL: $behaviour ${option:-(no option)}: exit/starts/retry lines $got_code/$got_starts/$got_retries, want $code/$starts/$retries"
    fi
done <<'CASES'
unstarted --retry-unstarted 0 2 1
failed --retry-unstarted 1 1 0
failed-on-stderr --retry-unstarted 53 1 0
slow-silent --retry-unstarted 1 1 0
passed --retry-unstarted 0 1 0
unstarted - 5 1 0
CASES
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
