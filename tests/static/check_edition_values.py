#!/usr/bin/env python3
"""No value of the sample edition stands in the program's own sources: every product-specific
name and text comes from the edition file through make_edition. Reads the edition file, takes
every string literal of the program's C++ (app, engine, skin, wizard, winui, base; comments
left out) and fails for each literal that is a value of the edition or holds one.

    check_edition_values.py SOURCE_DIR
"""
import pathlib
import re
import sys

PROGRAM_FOLDERS = ["app", "engine", "skin", "wizard", "winui", "base"]
# A literal holding a value this long is the value written by hand; a shorter value (a stale
# "tmp/", the switch "-s") must be the whole literal to count, as such texts occur on their own.
CONTAINED_LENGTH = 6


# The files of earlier installations are names any program may use for its own files
# (install.log): only a literal that is one of them counts.
WHOLE_ONLY_KEYS = {"stale_files"}


def edition_values(path):
    """Each value of the edition file with whether only a whole literal counts as it."""
    values = {}
    key = None
    for line in path.read_text(encoding="utf-8").splitlines():
        text = line.strip()
        if not text or text.startswith("#"):
            continue
        if text.startswith("- "):
            value = text[2:].strip()
        elif "=" in text:
            key, value = (part.strip() for part in text.split("=", 1))
        else:
            continue
        if len(value) >= 2 and value[0] == value[-1] == '"':
            value = value[1:-1].replace("\\n", "\n").replace('\\"', '"').replace("\\\\", "\\")
        whole = key in WHOLE_ONLY_KEYS
        found = [value]
        # A list item that is a program and its arguments names the program too.
        if " " in value and value.split(" ", 1)[0].lower().endswith(".exe"):
            found.append(value.split(" ", 1)[0])
        for v in found:
            if len(v) >= 3:
                values[v] = values.get(v, True) and whole
    return sorted(values.items(), key=lambda item: len(item[0]), reverse=True)


COMMENT_OR_LITERAL = re.compile(r'//[^\n]*|/\*.*?\*/|(?:L|u8|u|U)?"((?:[^"\\\n]|\\.)*)"|\'(?:[^\'\\\n]|\\.)*\'', re.S)
ESCAPE = re.compile(r'\\(x[0-9A-Fa-f]+|[0-7]{1,3}|u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|.)')


def unescaped(text):
    def one(match):
        e = match.group(1)
        simple = {"n": "\n", "t": "\t", "r": "\r", "0": "\0", "\\": "\\", '"': '"', "'": "'", "?": "?"}
        if e in simple:
            return simple[e]
        if e[0] in "uU":
            return chr(int(e[1:], 16))
        if e[0] == "x":
            return chr(int(e[1:], 16))
        if e[0].isdigit():
            return chr(int(e, 8))
        return e
    return ESCAPE.sub(one, text)


def literals(path):
    source = path.read_text(encoding="utf-8")
    for match in COMMENT_OR_LITERAL.finditer(source):
        if match.group(1) is not None:
            yield source.count("\n", 0, match.start()) + 1, unescaped(match.group(1))


def main():
    root = pathlib.Path(sys.argv[1])
    values = edition_values(root / "resources" / "edition.txt")
    found = 0
    for folder in PROGRAM_FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h"):
                continue
            for line, literal in literals(path):
                for value, whole in values:
                    if literal == value or (not whole and len(value) >= CONTAINED_LENGTH and value in literal):
                        found += 1
                        print(f"FAIL: {path.relative_to(root)}:{line}: the literal {literal!r} is the edition's "
                              f"{value!r}: take it from the edition file (edition_values.h)")
                        break
    print(f"ok: {len(values)} values of the sample edition, none in the program's sources" if not found
          else f"{found} literals hold values of the edition")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
