#!/usr/bin/python3
"""The make-up of setup.exe of each build: the payload, the pictures and the reporter (resources
that are carried, not code), and the code overhead (the rest) by the file sections it is made of.
  code_overhead.py NAME=EXE...        markdown tables on stdout"""
import os
import sys

import pefile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from pe_resources import read_resources  # noqa: E402

CARRIED = ("IVT", "IVZ", "PNG", "EXE")  # IVZ: the compressed payload's blocks


def make_up(exe):
    total = os.path.getsize(exe)
    carried = {t: 0 for t in CARRIED}
    other = 0
    for rtype, _rid, _lang, size in read_resources(exe):
        if rtype in carried:
            carried[rtype] += size
        else:
            other += size
    pe = pefile.PE(exe, fast_load=True)
    # Each section's share of the file; the resource section without the carried resources.
    sections = {"headers": pe.OPTIONAL_HEADER.SizeOfHeaders}
    for s in pe.sections:
        name = s.Name.rstrip(b"\0").decode(errors="replace")
        name = ".eh_frame" if name == ".eh_fram" else name  # names are cut to 8 bytes
        raw = s.SizeOfRawData
        if name == ".rsrc":
            raw -= sum(carried.values())
        sections[name] = sections.get(name, 0) + raw
    end = max(s.PointerToRawData + s.SizeOfRawData for s in pe.sections)
    sections["after the sections (signature)"] = total - end
    code = total - sum(carried.values())
    padding = sum(max(0, s.SizeOfRawData - s.Misc_VirtualSize) for s in pe.sections)
    return total, carried, other, code, padding, sections


def main():
    builds = [arg.split("=", 1) for arg in sys.argv[1:]]
    found = {name: make_up(exe) for name, exe in builds}
    print("| setup.exe | total | payload (IVT or IVZ) | pictures (PNG) | reporter (EXE 3001) | code overhead (rest) "
          "| of it other resources | of it section padding |")
    print("| --- | ---: | ---: | ---: | ---: | ---: | ---: | ---: |")
    for name, (total, carried, other, code, padding, _) in found.items():
        print(f"| {name} | {total:,} | {carried['IVT'] + carried['IVZ']:,} | {carried['PNG']:,} | {carried['EXE']:,} | "
              f"{code:,} ({code / 1024:.0f} KiB) | {other:,} | {padding:,} |")
    names = []
    for *_, sections in found.values():
        names += [n for n in sections if n not in names]
    print("\n| code overhead by file section (bytes, padding included) | " + " | ".join(found) + " |")
    print("| --- |" + " ---: |" * len(found))
    for n in names:
        label = ".rsrc without payload, pictures, reporter" if n == ".rsrc" else n
        print(f"| {label} | " + " | ".join(f"{v[5].get(n, 0):,}" for v in found.values()) + " |")
    print("\n| Goal | figure | met |\n| --- | --- | --- |")
    for name, (_, _, _, code, _, _) in found.items():
        print(f"| code overhead <= 256 KiB ({name}) | {code / 1024:.0f} KiB | {'yes' if code <= 262144 else 'no'} |")


if __name__ == "__main__":
    main()
