#!/usr/bin/env python3
"""Lists the resources of a Windows executable: one line per resource, "TYPE ID LANGUAGE SIZE".
Named types and ids are printed as their names, numbered ones as numbers.
  pe_resources.py EXE                 the list
  pe_resources.py EXE TYPE ID         the bytes of that resource (each language), to stdout"""
import struct
import sys


def read_resources(path, with_data=False):
    data = open(path, "rb").read()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise SystemExit(f"{path}: not a PE file")
    sections = struct.unpack_from("<H", data, pe + 6)[0]
    optional_size = struct.unpack_from("<H", data, pe + 20)[0]
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    directories = optional + (96 if magic == 0x10B else 112)
    rsrc_rva, _ = struct.unpack_from("<II", data, directories + 2 * 8)
    table = optional + optional_size
    for i in range(sections):
        virtual_size, va, raw_size, raw_ptr = struct.unpack_from("<IIII", data, table + i * 40 + 8)
        if va <= rsrc_rva < va + max(virtual_size, raw_size):
            base = raw_ptr + (rsrc_rva - va)
            break
    else:
        return []

    def name_at(offset):
        length = struct.unpack_from("<H", data, base + offset)[0]
        return data[base + offset + 2: base + offset + 2 + 2 * length].decode("utf-16-le")

    def entries(offset):
        named, numbered = struct.unpack_from("<HH", data, base + offset + 12)
        for k in range(named + numbered):
            name, target = struct.unpack_from("<II", data, base + offset + 16 + 8 * k)
            key = name_at(name & 0x7FFFFFFF) if name & 0x80000000 else name
            yield key, target

    found = []
    def file_offset(rva):
        for k in range(sections):
            virtual_size, va, raw_size, raw_ptr = struct.unpack_from("<IIII", data, table + k * 40 + 8)
            if va <= rva < va + max(virtual_size, raw_size):
                return raw_ptr + (rva - va)
        raise SystemExit(f"{path}: resource data outside every section")

    for rtype, t in entries(0):
        for rid, i in entries(t & 0x7FFFFFFF):
            for lang, leaf in entries(i & 0x7FFFFFFF):
                rva, size = struct.unpack_from("<II", data, base + leaf)
                if with_data:
                    start = file_offset(rva)
                    found.append((rtype, rid, lang, size, data[start:start + size]))
                else:
                    found.append((rtype, rid, lang, size))
    return found


if __name__ == "__main__":
    if len(sys.argv) == 4:
        for rtype, rid, lang, size, data in read_resources(sys.argv[1], with_data=True):
            if str(rtype) == sys.argv[2] and str(rid) == sys.argv[3]:
                sys.stdout.buffer.write(data)
    else:
        for rtype, rid, lang, size in read_resources(sys.argv[1]):
            print(rtype, rid, lang, size)
