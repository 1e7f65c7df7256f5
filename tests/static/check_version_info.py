#!/usr/bin/python3
"""The version resource of both builds of the setup program, read back with pefile: every string
of the Chinese (0804, Unicode) block, the translation, and the fixed block's numbers, against the
sample edition's facts and each build's VEMTAR_EDITION_VERSION; and the manifest's assembly
identity, which carries the same version.
  check_version_info.py ROOT_BUILD_DIR     (the folder holding x86_64/ and i686/)"""
import os
import re
import sys
import xml.etree.ElementTree as ElementTree

import pefile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from pe_resources import read_resources  # noqa: E402

ASSEMBLY = "{urn:schemas-microsoft-com:asm.v1}"

EDITION = {
    "ProductName": "Vemtar_zi2专版",
    "CompanyName": "上海维姆塔网络科技有限公司",
    "FileDescription": "Vemtar_zi2专版 安装程序",
    "LegalCopyright": "维姆塔网络",
    "OriginalFilename": "setup.exe",
}


def cached(build, name):
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as cache:
        for line in cache:
            match = re.match(rf"{name}:[A-Z]+=(.*)$", line.rstrip("\n"))
            if match:
                return match.group(1)
    return None


def read(exe):
    pe = pefile.PE(exe, fast_load=True)
    pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
    versions = [(rid.id, lang.id) for rtype in pe.DIRECTORY_ENTRY_RESOURCE.entries
                if rtype.id == pefile.RESOURCE_TYPE["RT_VERSION"]
                for rid in rtype.directory.entries for lang in rid.directory.entries]
    tables, translations = {}, []
    for info in getattr(pe, "FileInfo", [])[0] if getattr(pe, "FileInfo", None) else []:
        for table in getattr(info, "StringTable", []):
            tables[table.LangID.decode().upper()] = {k.decode(): v.decode() for k, v in table.entries.items()}
        for var in getattr(info, "Var", []):
            translations += [value for value in var.entry.values()]
    fixed = pe.VS_FIXEDFILEINFO[0] if getattr(pe, "VS_FIXEDFILEINFO", None) else None
    return versions, tables, translations, fixed


def manifest_identity(exe):
    """The attributes of the manifest's assemblyIdentity, one per manifest resource."""
    identities = []
    for rtype, _, _, _, data in read_resources(exe, with_data=True):
        if rtype == 24:
            identity = ElementTree.fromstring(data).find(f"{ASSEMBLY}assemblyIdentity")
            identities.append(dict(identity.attrib) if identity is not None else None)
    return identities


def main():
    root = sys.argv[1]
    passed = failed = 0
    for arch in ("x86_64", "i686"):
        build = os.path.join(root, arch)
        exe = os.path.join(build, "setup.exe")
        if not os.path.isfile(exe):
            failed += 1
            print(f"FAIL: {arch}: {exe} missing")
            continue
        version = cached(build, "VEMTAR_EDITION_VERSION")
        numbers = [int(n) for n in version.split(".")] if version else [0, 0, 0, 0]
        versions, tables, translations, fixed = read(exe)
        strings = tables.get("080404B0", {})
        expected = dict(EDITION, FileVersion=version, ProductVersion=version)
        ms, ls = (numbers[0] << 16) | numbers[1], (numbers[2] << 16) | numbers[3]
        # One table: what is checked, what was found, what it must be.
        rows = [
            ("one version resource, id 1, language 2052", versions, [(1, 2052)]),
            ("string blocks", sorted(tables), ["080404B0"]),
            ("translation", translations, ["0x0804 0x04b0"]),
            ("string names", sorted(strings), sorted(expected)),
        ] + [(f"string {name}", strings.get(name), value) for name, value in expected.items()] + [
            ("fixed signature", fixed and hex(fixed.Signature), "0xfeef04bd"),
            ("fixed FileVersion", fixed and (fixed.FileVersionMS, fixed.FileVersionLS), (ms, ls)),
            ("fixed ProductVersion", fixed and (fixed.ProductVersionMS, fixed.ProductVersionLS), (ms, ls)),
            ("fixed FileFlags", fixed and fixed.FileFlags, 0),
            ("fixed FileOS (VOS_NT_WINDOWS32)", fixed and hex(fixed.FileOS), "0x40004"),
            ("fixed FileType (VFT_APP)", fixed and fixed.FileType, 1),
            ("manifest assemblyIdentity", manifest_identity(exe),
             [{"type": "win32", "name": "Vemtar.Setup", "version": version}]),
        ]
        for name, found, want in rows:
            if found == want:
                passed += 1
                print(f"ok: {arch}: {name}: {found}")
            else:
                failed += 1
                print(f"FAIL: {arch}: {name}: {found!r}, expected {want!r}")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
