#!/usr/bin/python3
"""Lists the resources of a Windows executable: one line per resource, "TYPE ID LANGUAGE SIZE".
Named types and ids are printed as their names, numbered ones as numbers.
  pe_resources.py EXE                 the list
  pe_resources.py EXE TYPE ID         the bytes of that resource (each language), to stdout
Runs with the system's Python, which has Debian's python3-pefile."""
import sys

import pefile


def _key(entry):
    return str(entry.name) if entry.name is not None else entry.id


def read_resources(path, with_data=False):
    try:
        pe = pefile.PE(path, fast_load=True)
    except pefile.PEFormatError as error:
        raise SystemExit(f"{path}: not a PE file ({error})")
    pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
    found = []
    for rtype in getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None) and pe.DIRECTORY_ENTRY_RESOURCE.entries or []:
        for rid in rtype.directory.entries:
            for lang in rid.directory.entries:
                size = lang.data.struct.Size
                row = (_key(rtype), _key(rid), lang.id, size)
                if with_data:
                    row += (pe.get_data(lang.data.struct.OffsetToData, size),)
                found.append(row)
    return found


if __name__ == "__main__":
    if len(sys.argv) == 4:
        for rtype, rid, lang, size, data in read_resources(sys.argv[1], with_data=True):
            if str(rtype) == sys.argv[2] and str(rid) == sys.argv[3]:
                sys.stdout.buffer.write(data)
    else:
        for rtype, rid, lang, size in read_resources(sys.argv[1]):
            print(rtype, rid, lang, size)
