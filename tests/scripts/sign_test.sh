#!/bin/bash
# tools/sign.sh with a throwaway CA and certificates made here (no network): what it refuses, and
# that a signed copy of each build verifies against that CA, fails with one byte changed, and
# still installs silently, also under a name that carries a channel id.
#   sign_test.sh BUILD_DIR     (the x86_64 build; the i686 one beside it)
set -uo pipefail
build="$(cd "$1" && pwd)"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
sign="$root/tools/sign.sh"
work="$build/signing-test"
rm -rf "$work"
mkdir -p "$work/pki"
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
check() {
    if [ "$2" = yes ]; then passed=$((passed + 1)); echo "ok: $1"; else failed=$((failed + 1)); echo "FAIL: $1"; fi
}

# The CA, a code-signing certificate and a server certificate (no code-signing purpose), each
# certificate in a PKCS#12 file under one password.
cd "$work/pki" || exit 1
cat >openssl.cnf <<'CNF'
[ca]
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign
[codesign]
basicConstraints = CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = codeSigning
[server]
basicConstraints = CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = serverAuth
CNF
printf 'correct horse battery' >password
printf 'wrong horse' >wrong-password
openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 30 -subj "/CN=Vemtar Test CA" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
for kind in codesign server; do
    openssl req -newkey rsa:2048 -nodes -keyout $kind.key -out $kind.csr -subj "/CN=Vemtar $kind" 2>/dev/null
    openssl x509 -req -in $kind.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 30 -extfile openssl.cnf \
        -extensions $kind -out $kind.pem 2>/dev/null
    openssl pkcs12 -export -inkey $kind.key -in $kind.pem -passout file:password -out $kind.pfx
done
cd "$build" || exit 1
pki="$work/pki"
[ -f "$pki/codesign.pfx" ] && [ -f "$pki/server.pfx" ] || { echo "FAIL: the test certificates were not made"; exit 1; }

for arch in x86_64 i686; do
    mkdir -p "$work/$arch"
    cp "$build/../$arch/setup.exe" "$work/$arch/setup.exe"
done
exe="$work/x86_64/setup.exe"

# What is refused: exit code 1, one line saying why, the file unchanged.
refused() {  # name expected-text command...
    local name="$1" want="$2" before after code
    shift 2
    before="$(sha256sum <"$exe")"
    "$@" >"$work/out" 2>"$work/err"
    code=$?
    after="$(sha256sum <"$exe")"
    check "refuses $name: exit 1, one line \"$want\", file unchanged ($(head -1 "$work/err"))" \
        "$([ "$code" = 1 ] && [ "$(wc -l <"$work/err")" = 1 ] && grep -q "$want" "$work/err" && [ ! -s "$work/out" ] &&
            [ "$before" = "$after" ] && echo yes)"
}
refused "a missing file" "no such file" "$sign" "$work/x86_64/missing.exe" "$pki/codesign.pfx" "$pki/password"
refused "a missing certificate" "no such certificate" "$sign" "$exe" "$pki/missing.pfx" "$pki/password"
refused "a wrong password (file)" "wrong password" "$sign" "$exe" "$pki/codesign.pfx" "$pki/wrong-password"
refused "a wrong password (variable)" "wrong password" env VEMTAR_SIGN_PASSWORD='wrong horse' "$sign" "$exe" "$pki/codesign.pfx"
refused "a certificate without the code-signing purpose" "not for code signing" "$sign" "$exe" "$pki/server.pfx" "$pki/password"

# Signing each build: the password from the file, and from the variable.
"$sign" "$exe" "$pki/codesign.pfx" "$pki/password" >/dev/null 2>"$work/err"
code=$?
check "x86_64 copy signed (password file) $(cat "$work/err")" "$([ "$code" = 0 ] && echo yes)"
VEMTAR_SIGN_PASSWORD='correct horse battery' "$sign" "$work/i686/setup.exe" "$pki/codesign.pfx" >/dev/null 2>"$work/err"
code=$?
check "i686 copy signed (password variable) $(cat "$work/err")" "$([ "$code" = 0 ] && echo yes)"
refused "a file signed already" "already signed" "$sign" "$exe" "$pki/codesign.pfx" "$pki/password"
"$sign" --replace "$exe" "$pki/codesign.pfx" "$pki/password" >/dev/null 2>&1
code=$?
check "--replace signs a signed file again" "$([ "$code" = 0 ] && echo yes)"

description="$("$build/../host/edition_facts" description)"
for arch in x86_64 i686; do
    signed="$work/$arch/setup.exe"
    osslsigncode verify -CAfile "$pki/ca.pem" -in "$signed" >"$work/verify" 2>&1
    code=$?
    check "$arch: verifies against the test CA, one SHA-256 signature with the edition's description and URL" \
        "$([ "$code" = 0 ] && ! grep -q 'Number of verified signatures: [02-9]' "$work/verify" &&
            grep -Eq 'digest algorithm *: SHA256' "$work/verify" &&
            grep -qF "Text description: $description" "$work/verify" &&
            grep -qF 'URL description: https://www.vemtar.com/' "$work/verify" && echo yes)"
    # The signature is all that was added: without it the build's own bytes come back, so a
    # published signed file can be compared with a build of its commit.
    osslsigncode remove-signature -in "$signed" -out "$work/$arch/unsigned.exe" >/dev/null 2>&1
    check "$arch: removing the signature gives back the build's bytes" \
        "$(cmp -s "$work/$arch/unsigned.exe" "$build/../$arch/setup.exe" && echo yes)"
    rm -f "$work/$arch/unsigned.exe"
    # One byte of the payload changed.
    changed="$work/$arch/changed.exe"
    cp "$signed" "$changed"
    offset=$(( $(stat -c %s "$changed") / 2 ))
    byte=$(od -An -tu1 -j"$offset" -N1 "$changed" | tr -d ' ')
    printf "\\$(printf '%03o' $(( byte ^ 1 )))" | dd of="$changed" bs=1 seek="$offset" conv=notrunc status=none
    check "$arch: a copy with one byte changed fails verification" \
        "$(! cmp -s "$signed" "$changed" && ! osslsigncode verify -CAfile "$pki/ca.pem" -in "$changed" >/dev/null 2>&1 && echo yes)"
done

# The signed 64-bit program installs as before: exit 2, every file of the tree; renamed, it
# writes the channel id of its new name.
source "$root/tools/wine-env.sh" || exit 1
drive_c="$WINEPREFIX/drive_c"
install_check() {  # program dir-name: exit code 2 and every file of the sample tree byte for byte
    rm -rf "$drive_c/$2"
    "$root/tools/wine-run.sh" "$1" /verysilent x "C:\\$2" 0 0 >/dev/null 2>&1
    local code=$? missing
    missing=$(cd "$build/sample-tree" && find . -type f | while read -r f; do cmp -s "$f" "$drive_c/$2/$f" || echo "$f"; done | wc -l)
    echo "exit $code, $missing files missing or different"
    [ "$code" = 2 ] && [ "$missing" = 0 ]
}
result="$(install_check "$exe" vt-signed)"
code=$?
check "signed x86_64 setup.exe installs silently ($result)" "$([ "$code" = 0 ] && echo yes)"
channel="$work/x86_64/setup+10086.exe"
mv "$exe" "$channel"
result="$(install_check "$channel" vt-signed-channel)"
code=$?
check "signed, renamed setup+10086.exe installs ($result) and writes channel id 10086" \
    "$([ "$code" = 0 ] && [ "$(cat "$drive_c/vt-signed-channel/config/subSalesID.txt" 2>/dev/null)" = "VT1:6B6A6A626C" ] && echo yes)"
rm -rf "$drive_c/vt-signed" "$drive_c/vt-signed-channel"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
