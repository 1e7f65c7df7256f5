#!/usr/bin/python3
"""Checks that a setup program carries exactly a product tree: payload resource 5000 + i (type IVT,
language 2052) holds the bytes of the i-th file in payload order (the list, or the sorted walk),
and a file of size 0 has no resource. Prints the first difference and exits 1.
  payload_matches_tree.py SETUP.EXE TREE [LIST]"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from pe_resources import read_resources  # noqa: E402


def payload_order(tree, listing):
    if listing:
        with open(listing, encoding="utf-8") as lines:
            return [line.rstrip("\r\n") for line in lines if line.rstrip("\r\n")]
    walked = []
    for folder, _, files in os.walk(tree):
        walked += [os.path.relpath(os.path.join(folder, name), tree).replace(os.sep, "/") for name in files]
    return sorted(walked, key=lambda path: path.encode())


def main():
    exe, tree = sys.argv[1], sys.argv[2]
    entries = payload_order(tree, sys.argv[3] if len(sys.argv) > 3 else None)
    carried = {int(rid): (lang, data) for rtype, rid, lang, _, data in read_resources(exe, with_data=True)
               if rtype == "IVT"}
    expected = set()
    for index, entry in enumerate(entries):
        with open(os.path.join(tree, entry), "rb") as file:
            content = file.read()
        rid = 5000 + index
        if not content:
            continue
        expected.add(rid)
        if rid not in carried:
            sys.exit(f"{entry}: resource {rid} missing")
        if carried[rid] != (2052, content):
            sys.exit(f"{entry}: resource {rid} does not hold the file's bytes")
    if set(carried) != expected:
        sys.exit(f"resources without a file of the tree: {sorted(set(carried) - expected)}")
    print(f"{len(entries)} files, {len(expected)} resources: the payload is the tree")


main()
