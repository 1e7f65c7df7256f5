#!/bin/bash
# The README's release steps, as a publisher follows them, on a product tree of their own that
# changes between two versions: build both programs with the version, copy the shipped file out,
# sign it, verify it, and install it silently under Wine. In a copy of the sources (build folders
# of its own), with a throwaway CA. The second version's build carries its version (version
# resource and manifest) and exactly the changed tree, and installed over the first it writes the
# changed bytes.
#   release_test.sh BUILD_DIR [JOBS]     (the x86_64 build; its Wine prefix is used)
set -uo pipefail
build="$(cd "$1" && pwd)"
export VEMTAR_BUILD_JOBS="${2:-2}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$build/release-test"
src="$work/src"
tree="$work/产品 tree"
rm -rf "$work"
mkdir -p "$src" "$work/pki" "$tree/data" "$tree/文档"
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
check() {
    if [ "$2" = yes ]; then passed=$((passed + 1)); echo "ok: $1"; else failed=$((failed + 1)); echo "FAIL: $1"; fi
}
tar -C "$root" --exclude=./build --exclude=./.git -cf - . | tar -C "$src" -xf -

# The publisher's certificate, from a CA of the test's own.
cd "$work/pki" || exit 1
printf 'release password' >password
openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 30 -subj "/CN=Vemtar Release Test CA" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
printf 'basicConstraints = CA:FALSE\nkeyUsage = critical, digitalSignature\nextendedKeyUsage = codeSigning\n' >codesign.cnf
openssl req -newkey rsa:2048 -nodes -keyout codesign.key -out codesign.csr -subj "/CN=Vemtar publisher" 2>/dev/null
openssl x509 -req -in codesign.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 30 -extfile codesign.cnf \
    -out codesign.pem 2>/dev/null
openssl pkcs12 -export -inkey codesign.key -in codesign.pem -passout file:password -out codesign.pfx
[ -f codesign.pfx ] || { echo "FAIL: the test certificate was not made"; exit 1; }
cd "$src" || exit 1

# One release: build, copy out, sign, verify (the README's steps 2 to 5).
release() {  # version
    local out="$work/release-$1"
    mkdir -p "$out"
    tools/build.sh -DVEMTAR_CUSTOM_TREE="$tree" -DVEMTAR_EDITION="$work/edition.txt" -DVEMTAR_EDITION_VERSION="$1" \
        >"$out/build.log" 2>&1 ||
        { tail -20 "$out/build.log"; return 1; }
    cp build/i686/setup.exe "$out/setup.exe" && cp build/x86_64/setup.exe "$out/setup64.exe" &&
        tools/sign.sh "$out/setup.exe" "$work/pki/codesign.pfx" "$work/pki/password" >/dev/null &&
        tools/sign.sh "$out/setup64.exe" "$work/pki/codesign.pfx" "$work/pki/password" >/dev/null &&
        osslsigncode verify -CAfile "$work/pki/ca.pem" -in "$out/setup.exe" >"$out/verify.log" 2>&1 &&
        osslsigncode verify -CAfile "$work/pki/ca.pem" -in "$out/setup64.exe" >>"$out/verify.log" 2>&1
}
# The check install (step 6): exit code 2, and every file of the tree installed byte for byte.
install_check() {  # program
    local dir="$WINEPREFIX/drive_c/release-check" missing
    "$root/tools/wine-run.sh" "$1" /verysilent x 'C:\release-check' 0 0 >/dev/null 2>&1
    local code=$?
    missing=$(cd "$tree" && find . -type f | while read -r f; do cmp -s "$f" "$dir/$f" || echo "$f"; done | wc -l)
    echo "exit $code, $missing files missing or different"
    [ "$code" = 2 ] && [ "$missing" = 0 ]
}
source "$root/tools/wine-env.sh" || exit 1
rm -rf "$WINEPREFIX/drive_c/release-check"

printf 'version 1\n' >"$tree/readme.txt"
head -c 100000 /dev/urandom >"$tree/data/table.bin"
printf '第一版\n' >"$tree/文档/说明.txt"
printf 'dropped in 3.2.0.18\n' >"$tree/dropped.txt"
# The publisher's edition: the sample's names for a tree of plain files (and its two programs).
"$root/tests/scripts/plain_edition.sh" "$src" "$work/edition.txt" "$tree"
export VEMTAR_EDITION="$work/edition.txt"   # what tools/sign.sh describes the program by
release 3.2.0.17
code=$?
check "3.2.0.17: built, copied, signed and verified against the CA (exit $code)" "$([ "$code" = 0 ] && echo yes)"
result="$(install_check "$work/release-3.2.0.17/setup64.exe")"
code=$?
check "3.2.0.17: the signed program installs the tree ($result)" "$([ "$code" = 0 ] && echo yes)"

# The next version's tree: bytes changed (one file keeps its size), a file added, one dropped.
printf 'version 2\n' >"$tree/readme.txt"
head -c 100000 /dev/urandom >"$tree/data/table.bin"
printf '第二版，更长的说明\n' >"$tree/文档/说明.txt"
printf 'new in 3.2.0.18\n' >"$tree/data/new.txt"
rm "$tree/dropped.txt"
release 3.2.0.18
code=$?
check "3.2.0.18: built, copied, signed and verified against the CA (exit $code)" "$([ "$code" = 0 ] && echo yes)"
versions="$("$root/tests/static/check_version_info.py" "$src/build" 2>&1)"
code=$?
check "3.2.0.18: both builds carry the version in the version resource and the manifest ($(echo "$versions" | tail -1))" \
    "$([ "$code" = 0 ] && echo "$versions" | grep -q "i686: manifest assemblyIdentity: .*'version': '3.2.0.18'" && echo yes)"
for exe in setup.exe setup64.exe; do
    matches="$("$root/tests/scripts/payload_matches_tree.py" "$work/release-3.2.0.18/$exe" "$tree" 2>&1)"
    code=$?
    check "3.2.0.18: the signed $exe carries exactly the changed tree ($matches)" "$([ "$code" = 0 ] && echo yes)"
done
result="$(install_check "$work/release-3.2.0.18/setup64.exe")"
code=$?
check "3.2.0.18 installed over 3.2.0.17 writes the changed bytes ($result)" \
    "$([ "$code" = 0 ] && [ "$(cat "$WINEPREFIX/drive_c/release-check/readme.txt")" = "version 2" ] && echo yes)"
rm -rf "$WINEPREFIX/drive_c/release-check"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
