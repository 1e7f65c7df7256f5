#!/bin/bash
# Signs a setup program in place with Authenticode (osslsigncode): SHA-256, the edition's
# description and web site, and an RFC 3161 time stamp when a time-stamp server is named.
#   tools/sign.sh [--replace] SETUP.EXE CERT.PFX [PASSWORD-FILE] [TIMESTAMP-URL]
# The certificate's password comes from PASSWORD-FILE, else from the variable
# VEMTAR_SIGN_PASSWORD, else it is empty; it is never put on a command line. A file that is
# signed already is refused unless --replace is given (its signature is then replaced).
# Every refusal is exit code 1 and one line saying why; the file is then left as it was. The
# description and web site are the edition's: the file VEMTAR_EDITION names, else the sample
# edition (resources/edition.txt).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
host_tools="${VEMTAR_HOST_TOOLS:-$root/build/host}"

refuse() { echo "sign.sh: $*" >&2; exit 1; }

replace=0
if [ "${1:-}" = --replace ]; then replace=1; shift; fi
[ $# -ge 2 ] && [ $# -le 4 ] || refuse "usage: tools/sign.sh [--replace] SETUP.EXE CERT.PFX [PASSWORD-FILE] [TIMESTAMP-URL]"
exe="$1" pfx="$2" password_file="${3:-}" timestamp_url="${4:-}"

[ -f "$exe" ] || refuse "$exe: no such file"
[ -f "$pfx" ] || refuse "$pfx: no such certificate file"
[ -z "$password_file" ] || [ -f "$password_file" ] || refuse "$password_file: no such password file"
command -v osslsigncode >/dev/null || refuse "osslsigncode is not installed (tools/install-deps.sh installs it)"
[ -x "$host_tools/edition_facts" ] || refuse "$host_tools/edition_facts missing: build first (tools/build.sh)"

work="$(umask 077 && mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The password reaches the tools through a file only this user can read.
if [ -n "$password_file" ]; then
    cp "$password_file" "$work/password"
else
    printf '%s' "${VEMTAR_SIGN_PASSWORD:-}" >"$work/password"
fi

# The certificate: readable with this password (older files need OpenSSL's legacy ciphers).
read_certificate() {
    openssl pkcs12 -in "$pfx" -passin "file:$work/password" -nokeys -clcerts "$@" 2>/dev/null
}
read_certificate -out "$work/cert.pem" || read_certificate -legacy -out "$work/cert.pem" ||
    refuse "$pfx: wrong password, or not a PKCS#12 certificate file"
grep -q 'BEGIN CERTIFICATE' "$work/cert.pem" || refuse "$pfx: holds no certificate"
openssl x509 -in "$work/cert.pem" -noout -ext extendedKeyUsage 2>/dev/null | grep -q 'Code Signing' ||
    refuse "$pfx: the certificate is not for code signing (no code-signing extended key usage)"

# The size of the PE security directory (the Authenticode signature): 0 when unsigned.
signature_size() {
    local pe magic dirs
    pe=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
    magic=$(od -An -tx2 -j$((pe + 24)) -N2 "$1" | tr -d ' ')
    case "$magic" in
    010b) dirs=$((pe + 24 + 96)) ;;
    020b) dirs=$((pe + 24 + 112)) ;;
    *) echo -1; return ;;
    esac
    od -An -tu4 -j$((dirs + 4 * 8 + 4)) -N4 "$1" | tr -d ' '
}
size="$(signature_size "$exe")"
[ "$size" != -1 ] || refuse "$exe: not a Windows program"
source="$exe"
if [ "$size" != 0 ]; then
    [ "$replace" = 1 ] || refuse "$exe: already signed (--replace replaces the signature)"
    osslsigncode remove-signature -in "$exe" -out "$work/unsigned.exe" >/dev/null ||
        refuse "$exe: its signature could not be removed"
    source="$work/unsigned.exe"
fi

description="$("$host_tools/edition_facts" description)"
url="$("$host_tools/edition_facts" url)"
timestamp=()
[ -z "$timestamp_url" ] || timestamp=(-ts "$timestamp_url")
if ! osslsigncode sign -pkcs12 "$pfx" -readpass "$work/password" -h sha256 -n "$description" -i "$url" \
    "${timestamp[@]}" -in "$source" -out "$work/signed.exe" >"$work/log" 2>&1; then
    refuse "signing failed: $(grep -v '^$' "$work/log" | tail -1)"
fi
# In place: the signed bytes replace the file's contents (its name, owner and mode stay).
cat "$work/signed.exe" >"$exe"
echo "signed $exe"
